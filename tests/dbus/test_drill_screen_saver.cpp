// The screen stays awake while a drill runs: against a stand-in for the desktop's screen-saver
// service or for the desktop portal on a private session bus, a Start inhibits once, a new Start
// keeps that one inhibition, and the end of the drill and the end of the program release it. A
// service that restarts during the drill is asked again. Without either service a drill runs as
// ever.

#include "app_fixture.h"
#include "fake_desktop_services.h"

#include <QTest>

#include <memory>
#include <optional>

using fixture::App;
using Kind = FakeInhibitService::Kind;

namespace {

void addServiceRows()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("screen saver") << Kind::ScreenSaver;
    QTest::newRow("portal") << Kind::Portal;
}

} // namespace

class TestDrillScreenSaver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drillHoldsOneInhibition_data() { addServiceRows(); }
    void drillHoldsOneInhibition();
    void programEndReleases_data() { addServiceRows(); }
    void programEndReleases();
    void serviceRestartsMidDrill_data() { addServiceRows(); }
    void serviceRestartsMidDrill();
    void withoutTheServiceTheDrillRunsAsEver();
};

void TestDrillScreenSaver::drillHoldsOneInhibition()
{
    QFETCH(Kind, kind);
    const auto fake = makeFakeService(kind);
    FakeInhibitService& service = *fake;
    QVERIFY(service.start());
    App app;
    CountLimitOn = FlagOn;
    CountLimit = 2;
    Form1->Button1.click();
    QTRY_COMPARE(service.liveInhibitions(), 1);
    QCOMPARE(service.lastReason(), QStringLiteral("ドリルの れんしゅうちゅう"));
    App::stepTick();
    Form1->Button1.click(); // a new Start during the drill
    service.sync(QDBusConnection::sessionBus());
    QCOMPARE(service.inhibitCalls(), 1);
    QCOMPARE(service.liveInhibitions(), 1);
    while (App::stepTick()) {
    }
    QCOMPARE(DrillPhase, PhaseIdle);
    QTRY_COMPARE(service.liveInhibitions(), 0);
    QCOMPARE(service.releaseCalls(), 1);
    Form1->Button1.click(); // the next drill asks again
    QTRY_COMPARE(service.liveInhibitions(), 1);
    QCOMPARE(service.inhibitCalls(), 2);
    QCOMPARE(service.unknownReleases(), 0);
}

void TestDrillScreenSaver::programEndReleases()
{
    QFETCH(Kind, kind);
    const auto fake = makeFakeService(kind);
    FakeInhibitService& service = *fake;
    QVERIFY(service.start());
    {
        App app;
        Form1->Button1.click();
        QTRY_COMPARE(service.liveInhibitions(), 1);
    } // the windows go, as at the end of the program, in the middle of the drill
    QCOMPARE(service.liveInhibitions(), 0);
    QCOMPARE(service.unknownReleases(), 0);
}

// The service restarts in the middle of a drill (the desktop's session crashed, or was updated):
// the inhibition went with the old one, so the screen counts as not held until the service is
// back, which is then asked again. The drill's end gives the new one its own inhibition back,
// and never the old one's.
void TestDrillScreenSaver::serviceRestartsMidDrill()
{
    QFETCH(Kind, kind);
    auto service = makeFakeService(kind);
    QVERIFY(service->start());
    App app;
    CountLimitOn = FlagOn;
    CountLimit = 3;
    Form1->Button1.click();
    QTRY_COMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Held);
    App::stepTick();

    service.reset();
    QTRY_COMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Unavailable);
    service = makeFakeService(kind);
    QVERIFY(service->start());
    QTRY_COMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Held);
    QCOMPARE(service->liveInhibitions(), 1);
    QCOMPARE(service->lastReason(), QStringLiteral("ドリルの れんしゅうちゅう"));

    while (App::stepTick()) {
    }
    QCOMPARE(DrillPhase, PhaseIdle);
    QTRY_VERIFY(!Form1->screenSaver().busy());
    service->sync(QDBusConnection::sessionBus());
    QCOMPARE(service->liveInhibitions(), 0);
    QCOMPARE(service->inhibitCalls(), 1);
    QCOMPARE(service->releaseCalls(), 1);
    QCOMPARE(service->unknownReleases(), 0);
}

void TestDrillScreenSaver::withoutTheServiceTheDrillRunsAsEver()
{
    App app;
    CountLimitOn = FlagOn;
    CountLimit = 3;
    Form1->Button1.click();
    int ticks = 0;
    while (App::stepTick())
        ++ticks;
    QCOMPARE(ticks, 5);
    QCOMPARE(Form1->Edit6.text(), QStringLiteral("3"));
    QVERIFY(Form1->screenSaver().state() != ScreenSaverInhibitor::State::Held);
}

QTEST_MAIN(TestDrillScreenSaver)
#include "test_drill_screen_saver.moc"
