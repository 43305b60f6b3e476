#pragma once

#include <QString>
#include <chrono>

namespace ferovine {

// The start-up log: a text file in the documents folder to which the start-up
// sequence and the migration append one time-stamped line per event.

// The log file's name, appended to the documents folder's path.
inline const QString kLogFileName = QStringLiteral("/ferovine.log");

// Sets the file that logToFile() appends to; an empty path unsets it.
void setLogFile(const QString &path);
// The current log file; empty while unset.
QString logFile();

// The local date and time as written in a log line: YYYY-MM-DD HH:MM:SS.mmm,
// followed by three more digits for the microseconds within the millisecond
// only when these are not zero.
QString formatLogTimestamp(std::chrono::system_clock::time_point time);

// One complete log line: "[" + time stamp + "] " + message + line feed.
QString formatLogLine(std::chrono::system_clock::time_point time, const QString &message);

// Appends one line for the current time to the log file (opened in append
// mode and closed again for each line; created when absent). Never fails:
// any trouble, an unset log file included, prints
// "Erreur d'écriture du log: " and the reason on standard output instead.
// Safe to call from any thread; lines keep the order of the calls.
void logToFile(const QString &message);

} // namespace ferovine
