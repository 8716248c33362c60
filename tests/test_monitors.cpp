// Two monitors side by side, a large one on the left and a smaller projector on the right (Qt's
// offscreen platform, configured by offscreen/two_monitors.json). The number dialog opens on the
// main window's monitor, also when the window system placed it on the other one or when the
// main window moved there since the last opening, and never stands partly off a monitor: not
// even when the monitor it was left on has changed since.

#include "app_fixture.h"
#include "modal_helpers.h"
#include "monitor_changes.h"
#include "platform/widgets/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString monitorName(const QWidget* window)
{
    QScreen* screen = monitorOf(window);
    return screen ? screen->name() : QString();
}

} // namespace

class TestMonitors : public fixture::AppSuite {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sameOffset_data();
    void sameOffset();
    void firstPlaceOnAnotherMonitor();
    void reopensWhereItWasLeft();
    void followsTheMainWindowToAnotherMonitor_data();
    void followsTheMainWindowToAnotherMonitor();
    void placeOnNoMonitorIsNoPlace();
    void keptPlaceAfterAChangeOfItsMonitor_data();
    void keptPlaceAfterAChangeOfItsMonitor();
};

void TestMonitors::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::screens().at(1)->geometry(), QRect(1280, 0, 1024, 768));
}

// A client rectangle with its frame (1 pixel at the sides and bottom, 20 above), moved from the
// left monitor to the right one.
void TestMonitors::sameOffset_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    const QRect right(1280, 0, 1024, 768);
    QTest::newRow("fits") << QRect(101, 120, 339, 403) << right << QRect(1381, 120, 339, 403);
    QTest::newRow("top-left corner") << QRect(1, 20, 339, 403) << right << QRect(1281, 20, 339, 403);
    QTest::newRow("out at the right") << QRect(1101, 120, 339, 403) << right << QRect(1964, 120, 339, 403);
    QTest::newRow("out at the bottom") << QRect(101, 600, 339, 403) << right << QRect(1381, 364, 339, 403);
    QTest::newRow("out at both") << QRect(1101, 900, 339, 403) << right << QRect(1964, 364, 339, 403);
    // A panel along the top of the projector leaves 740 pixels.
    QTest::newRow("below a panel") << QRect(101, 20, 339, 403) << QRect(1280, 28, 1024, 740)
                                   << QRect(1381, 48, 339, 403);
    QTest::newRow("larger than the monitor")
        << QRect(1, 20, 1100, 800) << right << QRect(1281, 20, 1100, 800);
}

void TestMonitors::sameOffset()
{
    QFETCH(QRect, place);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    const QRect frame = place.adjusted(-1, -20, 1, 1);
    QCOMPARE(sameOffsetOn(place, frame, QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768), area), expected);
}

// The offscreen platform places a new window at the top-left corner of the left monitor, as a
// window manager might put it on whichever monitor it likes.
void TestMonitors::firstPlaceOnAnotherMonitor()
{
    Form1->move(1400, 100);
    Form1->Show();
    QCOMPARE(monitorName(Form1), u"right"_s);
    openDialog([](TForm2* dialog) {
        QTRY_COMPARE(dialog->pos(), QPoint(1280, 0));
        QCOMPARE(monitorName(dialog), u"right"_s);
    });
}

// Dragged elsewhere on the main window's monitor, closed and opened again: it is where it was.
void TestMonitors::reopensWhereItWasLeft()
{
    Form1->move(100, 100);
    Form1->Show();
    openDialog([](TForm2* dialog) {
        QCOMPARE(dialog->pos(), QPoint(0, 0)); // the window system's place, on the same monitor
        dialog->move(640, 300);
    });
    openDialog([](TForm2* dialog) { QCOMPARE(dialog->pos(), QPoint(640, 300)); });
    openDialog([](TForm2* dialog) { QCOMPARE(dialog->pos(), QPoint(640, 300)); });
}

// A teacher drags the main window onto the projector between two openings: the dialog comes
// up there at the offset it had, pushed in where the projector is smaller.
void TestMonitors::followsTheMainWindowToAnotherMonitor_data()
{
    QTest::addColumn<QPoint>("left");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("same offset") << QPoint(300, 200) << QPoint(1580, 200);
    QTest::newRow("pushed in") << QPoint(1000, 600) << QPoint(1961, 361); // a frame of 343 × 407
}

void TestMonitors::followsTheMainWindowToAnotherMonitor()
{
    QFETCH(QPoint, left);
    QFETCH(QPoint, expected);
    Form1->move(100, 100);
    Form1->Show();
    openDialog([&](TForm2* dialog) { dialog->move(left); });
    Form1->move(1400, 100);
    QTRY_COMPARE(monitorName(Form1), u"right"_s);
    openDialog([&](TForm2* dialog) {
        QCOMPARE(dialog->pos(), expected);
        QCOMPARE(monitorName(dialog), u"right"_s);
    });
    // And back, when the main window returns.
    Form1->move(100, 100);
    openDialog([&](TForm2* dialog) { QCOMPARE(monitorName(dialog), u"left"_s); });
}

// The monitor the dialog was left on is switched off or unplugged between two openings, so its
// place lies on no monitor: it opens as at its first opening, on the main window's monitor, not
// out of sight behind the desk's edge.
void TestMonitors::placeOnNoMonitorIsNoPlace()
{
    Form1->move(100, 100);
    Form1->Show();
    openDialog([](TForm2* dialog) { dialog->move(2400, 300); }); // right of the right monitor
    QCOMPARE(QGuiApplication::screenAt(QPoint(2400 + 170, 300 + 200)), nullptr);
    openDialog([](TForm2* dialog) {
        QTRY_COMPARE(dialog->pos(), QPoint(0, 0));
        QCOMPARE(monitorName(dialog), u"left"_s);
    });
}

// The dialog left on the left monitor, whose resolution then drops while the dialog is closed: it
// opens where it was left, moved (not resized) just enough to lie inside the monitor. A place the
// user left partly off a monitor that has not changed is the user's.
void TestMonitors::keptPlaceAfterAChangeOfItsMonitor_data()
{
    QTest::addColumn<QPoint>("left");
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<QPoint>("expected");
    // The places of the frames, of 343 × 407.
    QTest::newRow("1280x720: the keypad's lower rows below the edge")
        << QPoint(640, 500) << QSize(1280, 720) << QPoint(640, 313);
    QTest::newRow("1024x768: its right part past the edge")
        << QPoint(800, 300) << QSize(1024, 768) << QPoint(681, 300);
    QTest::newRow("1024x768: past both") << QPoint(800, 500) << QSize(1024, 768) << QPoint(681, 361);
    QTest::newRow("unchanged, left partly off by the user")
        << QPoint(1000, 800) << QSize(1280, 1024) << QPoint(1000, 800);
}

void TestMonitors::keptPlaceAfterAChangeOfItsMonitor()
{
    QFETCH(QPoint, left);
    QFETCH(QSize, resolution);
    QFETCH(QPoint, expected);
    MonitorChanges monitors;
    QVERIFY(monitors.available());
    Form1->move(100, 100);
    Form1->Show();
    openDialog([&](TForm2* dialog) { dialog->move(left); });
    monitors.change(u"left"_s, resolution, 96);
    QCOMPARE(QGuiApplication::screens().at(0)->geometry().size(), resolution);
    openDialog([&](TForm2* dialog) {
        QCOMPARE(dialog->pos(), expected);
        QCOMPARE(dialog->size(), QSize(339, 403));
        QCOMPARE(monitorName(dialog), u"left"_s);
    });
}

QTEST_MAIN(TestMonitors)
#include "test_monitors.moc"
