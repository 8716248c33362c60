// The drill's timetable on the real timer: a drill of 20 problems with a waiting time of 1 s,
// the main window shown offscreen. Records when each problem and each answer appeared (the
// moment its field got its text) against the ideal timeline from the Start click (problem k at
// (k - 1) * 3 s, answer k 1 s later), and the CPU time the drill used per timer tick. Takes
// about a minute. Run from a Release build (bench/startup/run.sh).

#include "engine/drill_state.h"
#include "platform/runtime/clock.h"
#include "platform/widgets/application.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kProblems = 20;
constexpr qint64 kNsPerMs = 1'000'000;

// User + system time of the process, in seconds.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argv[0]);
    createProgramForms();
    Form1->Show();
    QCoreApplication::processEvents();

    WaitSeconds = 1;
    CountLimitOn = FlagOn;
    CountLimit = kProblems;

    // Appearance times by number, 1..20; index 0 unused.
    std::array<qint64, kProblems + 1> problemAt{}, answerAt{};
    QObject recorder; // ends the recording before the arrays go
    QObject::connect(&Form1->Edit6, &QLineEdit::textChanged, &recorder, [&](const QString& text) {
        const int k = text.toInt();
        if (k >= 1 && k <= kProblems)
            problemAt[static_cast<std::size_t>(k)] = Clock::now();
    });
    QObject::connect(&Form1->Edit3, &QLineEdit::textChanged, &recorder, [&](const QString& text) {
        if (!text.isEmpty() && ProblemNo >= 1 && ProblemNo <= kProblems)
            answerAt[static_cast<std::size_t>(ProblemNo)] = Clock::now();
    });

    QEventLoop loop;
    int ticks = 0;
    const TNotifyEvent tick = Form1->Timer1.OnTimer;
    Form1->Timer1.OnTimer = [&](TObject* sender) {
        tick(sender);
        ++ticks;
        if (DrillPhase == PhaseIdle)
            loop.quit();
    };
    QTimer::singleShot(3 * kProblems * 1000 + 30'000, &loop, &QEventLoop::quit); // should it never end

    const double cpuBefore = cpuSeconds();
    const qint64 start = Clock::now();
    Form1->Button1.click();
    loop.exec();
    const double cpu = cpuSeconds() - cpuBefore;

    if (DrillPhase != PhaseIdle || ticks != 2 * kProblems - 1) {
        std::fprintf(stderr, "bench_timetable: the drill did not end as expected (%d ticks)\n", ticks);
        return 1;
    }

    std::printf("Drill of %d problems, waiting time 1 s, on the real timer (offscreen)\n", kProblems);
    std::printf("deviation from the ideal timeline, ms (late > 0)\n");
    std::printf("problem   problem shown   answer shown\n");
    double sum = 0, worst = 0, sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    int n = 0;
    const auto note = [&](qint64 at, qint64 idealMs) {
        const double deviation = static_cast<double>(at - start - idealMs * kNsPerMs) / 1e6;
        sum += deviation;
        worst = std::max(worst, std::abs(deviation));
        const double x = static_cast<double>(idealMs) / 1000.0;
        sumX += x;
        sumY += deviation;
        sumXY += x * deviation;
        sumXX += x * x;
        ++n;
        return deviation;
    };
    for (int k = 1; k <= kProblems; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const qint64 problemIdeal = (k - 1) * 3000;
        const double p = note(problemAt[i], problemIdeal);
        const double a = note(answerAt[i], problemIdeal + 1000);
        std::printf("%7d   %13.3f   %12.3f\n", k, p, a);
    }
    const double slope = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX); // ms per second
    const double mean = sum / n;
    const double perTickMs = cpu * 1000.0 / ticks;
    std::printf("\nmax |deviation|: %.3f ms, mean deviation: %.3f ms (target under 5 ms: %s)\n", worst, mean,
                worst < 5.0 ? "met" : "missed");
    std::printf("growth of the deviation (least squares): %+.2f us per problem\n", slope * 3.0 * 1000.0);
    std::printf("CPU time of the drill (user + system): %.1f ms over %d ticks, %.3f ms a tick "
                "(target at most 1.5 ms: %s)\n",
                cpu * 1000.0, ticks, perTickMs, perTickMs <= 1.5 ? "met" : "missed");
    return 0;
}
