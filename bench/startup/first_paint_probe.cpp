// Linked into both start-up benchmark programs: once the first paint of a top-level window
// has been handled and flushed, writes the CLOCK_MONOTONIC time in nanoseconds as one line to
// the file named by ZELVORIN_FIRST_PAINT_OUT (stdout when unset) and ends the event loop, so
// the program exits as it normally does. Both programs detect the moment the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void reportAndQuit()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    const char* path = std::getenv("ZELVORIN_FIRST_PAINT_OUT");
    std::FILE* out = path && *path ? std::fopen(path, "w") : stdout;
    if (out) {
        std::fprintf(out, "%lld\n", ns);
        if (out == stdout)
            std::fflush(out);
        else
            std::fclose(out);
    }
    QCoreApplication::exit(0);
}

class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // The paint is handled and the backing store flushed before a zero timer runs.
            QTimer::singleShot(0, qApp, &reportAndQuit);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
