#pragma once
// Runs ferovine-cli as a real process, for the command-line tests. The test
// target defines FEROVINE_CLI, the tool's path (tests/tools/CMakeLists.txt).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace ferovine::test {

// What one run of the tool gave: its exit code (-1 when it crashed or did not
// end in time) and its two outputs as written.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// One time limit for every command: generous, for a slow machine under the
// sanitizers, yet far below ctest's own.
inline constexpr int CliTimeoutMs = 120000;

// `inChild` runs in the child between fork and exec (a resource limit...).
inline CliRun runCli(const QStringList &args, const std::function<void()> &inChild = {})
{
    QProcess p;
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(FEROVINE_CLI), args);
    if (!p.waitForFinished(CliTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace ferovine::test
