// Both windows follow the desktop's scaling and fit the monitor they stand on: where a window,
// with its frame, would not fit the monitor's available area, its whole design is drawn
// uniformly smaller, just enough to fit; where it fits, it is exactly the designed pixels.
// A fit settles: it never resizes the window back and forth between two monitors, and leaves it
// wholly inside its monitor. A change of the monitor itself (its resolution, its scaling) fits
// both windows again while they are shown.
// Monitors of several sizes and scalings side by side (Qt's offscreen platform, configured by
// offscreen/screens_of_many_sizes.json, frames 2 pixels wide on every side).

#include "app_fixture.h"
#include "modal_helpers.h"
#include "monitor_changes.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

QScreen* monitorNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Moves a window so that its middle is the middle of `monitor`, as a user drags it there.
void moveOnto(QWidget* window, const QScreen* monitor)
{
    window->move(monitor->geometry().center() - window->rect().center());
}

// Whether a window, with its frame, lies wholly inside its monitor's available area.
bool insideItsMonitor(const QWidget* window)
{
    return window->screen()->availableGeometry().contains(window->windowHandle()->frameGeometry());
}

} // namespace

class TestScreenFit : public fixture::AppSuite {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fitRule_data();
    void fitRule();
    void windowsFitTheirMonitor_data();
    void windowsFitTheirMonitor();
    void theWholeLayoutIsDrawnSmaller();
    void growsBackOnALargerMonitor();
    void fitSettlesOnAMonitorBoundary_data();
    void fitSettlesOnAMonitorBoundary();
    void followsAChangeOfItsMonitor_data();
    void followsAChangeOfItsMonitor();
};

void TestScreenFit::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 7);
    QCOMPARE(monitorNamed(u"laptop at 150 %"_s)->geometry(), QRect(2560, 0, 1280, 720));
}

// The rule alone, on real desktops: the available area is the monitor less its panels, in the
// desktop's scaled pixels, and the frame is the window manager's (here openbox's, scaled alike).
void TestScreenFit::fitRule_data()
{
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("expected");
    const QSize main(714, 760), dialog(339, 403);
    const QMargins frame(1, 20, 1, 5);
    QTest::newRow("a large monitor") << main << frame << QSize(2560, 1400) << QSize(714, 760);
    QTest::newRow("fits exactly") << main << frame << QSize(716, 785) << QSize(714, 760);
    QTest::newRow("one pixel short") << main << frame << QSize(716, 784) << QSize(711, 757);
    // 1920 × 1080 at 150 % with a panel of 32 pixels: 1280 × 699 (1048 / 1.5, rounded), the
    // frame 1, 13, 1, 3.
    QTest::newRow("1920x1080 at 150 % with a panel")
        << main << QMargins(1, 13, 1, 3) << QSize(1280, 699) << QSize(640, 681);
    QTest::newRow("1366x768 with a taskbar of 40") << main << frame << QSize(1366, 728) << QSize(659, 701);
    QTest::newRow("1280x720 with a panel of 32") << main << frame << QSize(1280, 688) << QSize(621, 661);
    QTest::newRow("a narrow monitor") << main << frame << QSize(600, 1024) << QSize(596, 634);
    QTest::newRow("never below half") << main << frame << QSize(400, 300) << QSize(357, 380);
    QTest::newRow("the dialog fits") << dialog << frame << QSize(1280, 688) << QSize(339, 403);
    QTest::newRow("the dialog at 200 % with a panel")
        << dialog << QMargins(1, 10, 1, 3) << QSize(640, 344) << QSize(277, 329);
}

void TestScreenFit::fitRule()
{
    QFETCH(QSize, design);
    QFETCH(QMargins, frame);
    QFETCH(QSize, area);
    QFETCH(QSize, expected);
    const qreal scale = fitScale(design, frame, area);
    QCOMPARE(scaledRect(QRect(QPoint(), design), scale).size(), expected);
}

// The main window dragged from the large monitor onto each other one, and the number dialog
// opened there.
void TestScreenFit::windowsFitTheirMonitor_data()
{
    QTest::addColumn<QString>("monitor");
    QTest::addColumn<QSize>("mainWindow");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::newRow("large") << u"large"_s << QSize(714, 760) << QSize(339, 403) << 1.0;
    QTest::newRow("1366x768") << u"wide"_s << QSize(714, 760) << QSize(339, 403) << 1.0;
    // Exactly twice the designed pixels.
    QTest::newRow("large at 200 %") << u"large at 200 %"_s << QSize(714, 760) << QSize(339, 403) << 2.0;
    // 1280 × 720 less a frame of 1 (2 pixels at 150 %) and 2 to spare: 716 / 760 of the design.
    QTest::newRow("laptop at 150 %") << u"laptop at 150 %"_s << QSize(673, 716) << QSize(339, 403) << 1.5;
    QTest::newRow("1280x720") << u"small"_s << QSize(671, 714) << QSize(339, 403) << 1.0;
    QTest::newRow("1024x600") << u"netbook"_s << QSize(558, 594) << QSize(339, 403) << 1.0;
    // 640 × 360: the main window at half its design, the dialog fitted.
    QTest::newRow("small at 200 %") << u"small at 200 %"_s << QSize(357, 380) << QSize(299, 356) << 2.0;
}

void TestScreenFit::windowsFitTheirMonitor()
{
    QFETCH(QString, monitor);
    QFETCH(QSize, mainWindow);
    QFETCH(QSize, dialog);
    QFETCH(qreal, pixelRatio);
    QScreen* target = monitorNamed(monitor);
    QVERIFY(target);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->size(), QSize(714, 760));
    moveOnto(Form1, target);
    QTRY_COMPARE(Form1->size(), mainWindow);
    QCOMPARE(Form1->screen(), target);
    QCOMPARE(Form1->windowHandle()->devicePixelRatio(), pixelRatio);
    openDialog([&](TForm2* form) {
        QTRY_COMPARE(form->size(), dialog);
        QCOMPARE(form->screen(), target);
    });
}

// Positions, sizes and fonts alike, on 1280 × 720 (714 / 760 of the design).
void TestScreenFit::theWholeLayoutIsDrawnSmaller()
{
    Form1->Show();
    moveOnto(Form1, monitorNamed(u"small"_s));
    QTRY_COMPARE(Form1->size(), QSize(671, 714));
    QCOMPARE(Form1->Panel1.geometry(), QRect(30, 248, 602, 264));
    QCOMPARE(Form1->Edit3.geometry(), QRect(263, 105, 287, 65));
    QCOMPARE(Form1->Edit3.font().pixelSize(), 57);
    QCOMPARE(Form1->Label2.pos(), QPoint(111, 23));
    QCOMPARE(Form1->Label2.font().pixelSize(), 25);
    QCOMPARE(Form1->Button2.geometry(), QRect(436, 608, 121, 68));
    QCOMPARE(Form1->Button2.font().pixelSize(), 11);
    QCOMPARE(Form1->RadioGroup1.font().pixelSize(), 15);
}

// A teacher drags the main window from a small monitor onto a large one: it is its designed
// size again, and so are its fonts.
void TestScreenFit::growsBackOnALargerMonitor()
{
    Form1->Show();
    moveOnto(Form1, monitorNamed(u"netbook"_s));
    QTRY_COMPARE(Form1->size(), QSize(558, 594));
    moveOnto(Form1, monitorNamed(u"large"_s));
    QTRY_COMPARE(Form1->size(), QSize(714, 760));
    QCOMPARE(Form1->Edit3.geometry(), QRect(280, 112, 305, 69));
    QCOMPARE(Form1->Edit3.font().pixelSize(), 61);
    QCOMPARE(Form1->Button1.font().pixelSize(), 12);
}

// The main window dropped where its middle lies on one monitor and, at the size it is fitted to
// there, on the other: "wide" is 1366 × 768, the 1024 × 600 "netbook" on its right from x = 7126.
// It fits the monitor under its middle once, moved onto it as it is resized, and stays.
// `from` is the window's monitor before it is dropped, at its fitted size there.
void TestScreenFit::fitSettlesOnAMonitorBoundary_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QPoint>("dropped");
    QTest::addColumn<QRect>("expected");
    // 714 wide its middle is on the netbook, 558 wide on "wide".
    QTest::newRow("onto the smaller monitor") << u"wide"_s << QPoint(6800, 100) << QRect(7128, 4, 558, 594);
    QTest::newRow("its middle still on the larger")
        << u"wide"_s << QPoint(6300, 2) << QRect(6300, 2, 714, 760);
    // Grown back with its top-left corner where it was dropped, its lower part would hang below
    // the monitor, "スタート" and "おしまい" with it.
    QTest::newRow("grows back near the bottom edge")
        << u"netbook"_s << QPoint(100, 900) << QRect(100, 678, 714, 760);
    QTest::newRow("grows back near the right edge")
        << u"netbook"_s << QPoint(1900, 200) << QRect(1844, 200, 714, 760);
}

void TestScreenFit::fitSettlesOnAMonitorBoundary()
{
    QFETCH(QString, from);
    QFETCH(QPoint, dropped);
    QFETCH(QRect, expected);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->move(monitorNamed(from)->geometry().topLeft());
    QTRY_COMPARE(Form1->screen(), monitorNamed(from));
    QTRY_VERIFY(insideItsMonitor(Form1));
    QSignalSpy monitorChanges(Form1->windowHandle(), &QWindow::screenChanged);
    const auto where = [&] {
        QString text;
        QDebug(&text) << Form1->windowHandle()->geometry() << "after" << monitorChanges.size()
                      << "changes of monitor";
        return text;
    };
    Form1->setGeometry(QRect(dropped, Form1->size()));
    QTRY_VERIFY2(Form1->windowHandle()->geometry() == expected, qPrintable(where()));
    // A resize that moved the window back across the boundary would go on and on.
    QTest::qWait(100);
    QVERIFY2(Form1->windowHandle()->geometry() == expected && monitorChanges.size() <= 1,
             qPrintable(where()));
    QVERIFY(insideItsMonitor(Form1));
}

// The large monitor changes under both windows while they are shown: a projector plugged in
// switches its resolution, or the desktop's scaling is changed. Both are fitted again, lie inside
// the monitor, and grow back when the monitor does.
void TestScreenFit::followsAChangeOfItsMonitor_data()
{
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("mainWindow");
    QTest::addColumn<QSize>("dialog");
    QTest::newRow("1280x720") << QSize(1280, 720) << 96 << QPoint(2, 2) << QSize(671, 714) << QSize(339, 403);
    // 1280 × 720 in the desktop's pixels, with a frame of 1.
    QTest::newRow("the scaling to 200 %")
        << QSize(2560, 1440) << 192 << QPoint(2, 2) << QSize(673, 716) << QSize(339, 403);
    QTest::newRow("1366x768 at 200 %")
        << QSize(1366, 768) << 192 << QPoint(2, 2) << QSize(357, 380) << QSize(320, 380);
    // The main window still fits as designed, but would now reach past the right edge.
    QTest::newRow("1920x1080, the window at the right")
        << QSize(1920, 1080) << 96 << QPoint(1500, 300) << QSize(714, 760) << QSize(339, 403);
}

void TestScreenFit::followsAChangeOfItsMonitor()
{
    QFETCH(QSize, resolution);
    QFETCH(int, dpi);
    QFETCH(QPoint, place);
    QFETCH(QSize, mainWindow);
    QFETCH(QSize, dialog);
    MonitorChanges monitors;
    QVERIFY(monitors.available());
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->setGeometry(QRect(place, Form1->size()));
    QTRY_COMPARE(Form1->windowHandle()->geometry(), QRect(place, QSize(714, 760)));
    openDialog([&](TForm2* form) {
        QCOMPARE(form->size(), QSize(339, 403));
        monitors.change(u"large"_s, resolution, dpi);
        QTRY_COMPARE(Form1->size(), mainWindow);
        QTRY_COMPARE(form->size(), dialog);
        QTRY_VERIFY(insideItsMonitor(Form1));
        QTRY_VERIFY(insideItsMonitor(form));
        monitors.undo();
        QTRY_COMPARE(Form1->size(), QSize(714, 760));
        QTRY_COMPARE(form->size(), QSize(339, 403));
    });
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
