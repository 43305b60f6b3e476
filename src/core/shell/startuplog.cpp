/*
 * Appends time-stamped lines to a log file whose path is shared by the whole process and guarded
 * by one mutex. logToFile() formats the line, hands it to appendLine(), and turns a returned
 * reason or an exception into a console line. The path has to be set first; until then each
 * message only produces a console error.
 */
#include "startuplog.h"

#include "logging.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <cstdio>
#include <exception>

namespace ferovine {

Q_LOGGING_CATEGORY(lcShell, "ferovine.shell")

namespace {

QMutex &logMutex()
{
    // A local static is built on first use, so logging also works while other files' static
    // objects are being constructed.
    static QMutex mutex;
    return mutex;
}

QString &logFilePath()
{
    static QString path;
    return path;
}

void printConsoleLine(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Appends the line; returns an empty text on success, else the reason.
QString appendLine(const QString &path, const QString &line)
{
    if (path.isEmpty())
        return QStringLiteral("le fichier de log n'est pas défini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    const QByteArray bytes = line.toUtf8();
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    file.close();
    // QFile buffers what is written, so a full disk may show only when close() flushes.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return {};
}

} // namespace

void setLogFile(const QString &path)
{
    QMutexLocker lock(&logMutex());
    logFilePath() = path;
}

QString logFile()
{
    QMutexLocker lock(&logMutex());
    return logFilePath();
}

QString formatLogTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto micros = floor<microseconds>(time).time_since_epoch().count();
    // Division truncates toward zero, so times before 1970 need the shift to round down: -1 µs
    // gives millisecond -1 and 999 extra microseconds, never a negative remainder. For 1500 µs it
    // is 1 and 500.
    const qint64 millis = micros >= 0 ? micros / 1000 : (micros - 999) / 1000;
    const qint64 extraMicros = micros - millis * 1000;
    QString text = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime)
                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (extraMicros != 0)
        text += QStringLiteral("%1").arg(extraMicros, 3, 10, QLatin1Char('0'));
    return text;
}

QString formatLogLine(std::chrono::system_clock::time_point time, const QString &message)
{
    return QLatin1Char('[') + formatLogTimestamp(time) + QStringLiteral("] ") + message
        + QLatin1Char('\n');
}

void logToFile(const QString &message)
{
    try {
        // Locked before the clock is read, so that time stamps are taken in the order the lines
        // are written. The path is then read directly, as logFile() would lock the same mutex
        // again and deadlock.
        QMutexLocker lock(&logMutex());
        const QString line = formatLogLine(std::chrono::system_clock::now(), message);
        const QString failure = appendLine(logFilePath(), line);
        if (!failure.isEmpty())
            printConsoleLine(QStringLiteral("Erreur d'écriture du log: ") + failure);
    } catch (const std::exception &e) {
        printConsoleLine(QStringLiteral("Erreur d'écriture du log: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        printConsoleLine(QStringLiteral("Erreur d'écriture du log: erreur inconnue"));
    }
}

} // namespace ferovine
