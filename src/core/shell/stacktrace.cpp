/*
 * Walks up to 64 stack frames through <execinfo.h> where it exists, numbering the caller as #0.
 */
#include "stacktrace.h"

#include <QStringList>
#include <cstdlib>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define FEROVINE_HAS_EXECINFO 1
#endif

namespace ferovine {

QString currentStackTrace()
{
#ifdef FEROVINE_HAS_EXECINFO
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    // backtrace_symbols() returns the array and its strings as one block, so this single call
    // releases everything.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}

} // namespace ferovine
