#pragma once

// Shared set-up of the fuzz targets: quiet logging, and a private temporary
// folder that lives as long as the process.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>

namespace ferovine::fuzz {

inline void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // A fatal message is a fault like any other crash.
    if (type == QtFatalMsg) {
        fprintf(stderr, "fatal: %s\n", qPrintable(text));
        abort();
    }
}

// Silences the console and turns every Q_ASSERT-style fatal message into an abort.
inline void quietLogging() { qInstallMessageHandler(dropMessage); }

// A temporary folder for the whole run.
inline const QTemporaryDir &scratchDir()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        abort();
    return dir;
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Stops the run with a message: a property the code must keep was broken.
[[noreturn]] inline void broken(const char *what)
{
    fprintf(stderr, "broken: %s\n", what);
    abort();
}

} // namespace ferovine::fuzz
