#pragma once

#include <QString>
#include <stdexcept>

namespace ferovine {

// The one exception type of the core. Its message is the text meant for the
// page that catches it (French for user-facing errors).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace ferovine
