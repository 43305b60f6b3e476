#pragma once

#include <QString>
#include <stdexcept>

namespace ferovine {

// The one exception type of the core. Its message is the text meant for the
// page that catches it (French for user-facing errors). A failure of the
// operating system also carries its errno value, so that pages can name the
// reason in French ("disque plein").
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int systemError = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_systemError(systemError) {}
    QString message() const { return m_message; }
    // The errno value of a failed system call; 0 for any other failure.
    int systemError() const { return m_systemError; }

private:
    QString m_message;
    int m_systemError = 0;
};

} // namespace ferovine
