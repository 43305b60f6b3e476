#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

namespace bench {

// A child process run to its end: its exit code, what it printed and the
// most memory it held (maximum resident set size).
struct ChildRun {
    int exitCode = -1;
    QByteArray output;
    double maxRssMegabytes = 0;
};

// Runs `program` with `args` in `environment` and waits for it.
ChildRun runChild(const QString &program, const QStringList &args,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

} // namespace bench

namespace bench {

// The physical floor of a durable write: appends blocks of `sizes` bytes,
// one write and one fdatasync each, to a file of `dir` that grows as a box
// file does. Returns the seconds taken.
double appendAndSync(const QString &dir, const std::vector<qint64> &sizes);

} // namespace bench
