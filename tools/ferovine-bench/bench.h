#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Median wall time of `runs` calls of `work`, in seconds.
inline double medianSeconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One line per figure: "<name>: <value> <unit>".
inline void figure(const QString &name, double value, const QString &unit)
{
    std::printf("%s: %.6g %s\n", qPrintable(name), value, qPrintable(unit));
    std::fflush(stdout);
}

// A ratio against a bar: "<name>: <ratio> (bar <= <limit>) OK|OVER".
inline void ratio(const QString &name, double value, double limit)
{
    std::printf("%s: %.3f (bar <= %.3f) %s\n", qPrintable(name), value, limit,
                value <= limit ? "OK" : "OVER");
    std::fflush(stdout);
}

// Groups of figures; each lives in a file of its own.
void cardFigures();
void storeFigures();
void cardsPageFigures();
void drawFigures();

} // namespace bench
