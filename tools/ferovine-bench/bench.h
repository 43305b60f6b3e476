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

// A figure with a goal, kept for the table printed at the end of the run.
struct Goal {
    QString name;
    double value;
    double limit;
    QString detail; // the absolute times behind a ratio
};

inline std::vector<Goal> &goals()
{
    static std::vector<Goal> all;
    return all;
}

// Prints the figure as a ratio line and keeps it for the goals table.
inline void goal(const QString &name, double value, double limit, const QString &detail)
{
    ratio(name, value, limit);
    goals().push_back({name, value, limit, detail});
}

// The table of goals: one line each, with OK or OVER.
inline void printGoals()
{
    if (goals().empty())
        return;
    std::printf("\n%-66s %9s %9s  %s\n", "goal", "value", "limit", "");
    for (const Goal &g : goals())
        std::printf("%-66s %9.3f %9.3f  %-4s  %s\n", qPrintable(g.name), g.value, g.limit,
                    g.value <= g.limit ? "OK" : "OVER", qPrintable(g.detail));
    std::fflush(stdout);
}

// The median of `times`.
inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Groups of figures; each lives in a file of its own.
void cardFigures();
void storeFigures();
void doorFigures();
void cardsPageFigures();
void drawFigures();
void windowFigures();
void phoneFigures();

} // namespace bench
