/*
 * Runs a program with fork and execve, gathers its standard output through a pipe, and takes its
 * exit code and peak memory from wait4. The output is read to its end before the wait, so a child
 * that prints more than the pipe holds cannot block both sides. Separately, times plain file
 * appends, each followed by fdatasync.
 */
#include "child.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

ChildRun runChild(const QString &program, const QStringList &args, const QProcessEnvironment &environment)
{
    // Everything the child needs is prepared before fork: only exec calls follow it.
    std::vector<QByteArray> argStore{QFile::encodeName(program)};
    for (const QString &arg : args)
        argStore.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    // These pointers lead into argStore, which must stay alive and unchanged until execve; the
    // null added below ends the list.
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (const QString &entry : environment.toStringList())
        envStore.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ChildRun run;
    char buffer[4096];
    // read returns 0 once no write end is left open, which is why the parent closes its own copy
    // first.
    for (;;) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got > 0)
            run.output.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    struct rusage usage {};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::runtime_error("wait4");
    // A child ended by a signal gives -1, and a failed execve gives 127.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

double appendAndSync(const QString &dir, const std::vector<qint64> &sizes)
{
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(QStringLiteral("bare-append.bin")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("open bare-append.bin");
    qint64 largest = 0;
    for (qint64 size : sizes)
        largest = std::max(largest, size);
    // One buffer serves every write and is filled before the clock starts: sizes 100 and 4096
    // allocate 4096 bytes once.
    const QByteArray bytes(largest, 'x');
    QElapsedTimer timer;
    timer.start();
    for (qint64 size : sizes) {
        // A short write counts as a failure, like a failed sync.
        if (::write(fd, bytes.constData(), size_t(size)) != ssize_t(size) || ::fdatasync(fd) != 0) {
            ::close(fd);
            throw std::runtime_error("bare append");
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    ::close(fd);
    return seconds;
}

} // namespace bench
