// What keeping the screen on costs a Start click on an X server with no desktop services: the
// first suspension of the server's screen saver (which asks the server for the extension once)
// and then each suspension and resumption. Run on a virtual display with no session bus, from a
// Release build (bench/startup/run.sh).

#include "platform/desktop/screen_saver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

class BenchScreenSaver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "run it on an X display");
    }

    void firstInhibit()
    {
        // Once per process: timed by hand, in nanoseconds.
        ScreenSaverInhibitor inhibitor;
        QElapsedTimer timer;
        timer.start();
        inhibitor.inhibit(QStringLiteral("drill"));
        QTest::setBenchmarkResult(qreal(timer.nsecsElapsed()), QTest::WalltimeNanoseconds);
        QCOMPARE(inhibitor.state(), ScreenSaverInhibitor::State::Held);
    }

    void inhibitAndRelease()
    {
        ScreenSaverInhibitor inhibitor;
        QBENCHMARK
        {
            inhibitor.inhibit(QStringLiteral("drill"));
            inhibitor.release();
        }
    }
};

QTEST_MAIN(BenchScreenSaver)
#include "bench_screen_saver.moc"
