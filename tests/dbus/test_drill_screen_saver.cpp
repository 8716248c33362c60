// The screen stays awake while a drill runs: against a stand-in screen-saver service on a
// private session bus, a Start inhibits once, a new Start keeps that one inhibition, and the end
// of the drill and the end of the program release it. Without the service a drill runs as ever.

#include "app_fixture.h"
#include "fake_screen_saver.h"

#include <QTest>

#include <optional>

using fixture::App;

class TestDrillScreenSaver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drillHoldsOneInhibition();
    void programEndReleases();
    void withoutTheServiceTheDrillRunsAsEver();
};

void TestDrillScreenSaver::drillHoldsOneInhibition()
{
    FakeScreenSaver service;
    QVERIFY(service.start());
    App app;
    CountLimitOn = FlagOn;
    CountLimit = 2;
    Form1->Button1.click();
    QTRY_COMPARE(service.liveCookies(), 1);
    QCOMPARE(service.lastApplicationName(), QStringLiteral("Zelvorin"));
    App::stepTick();
    Form1->Button1.click(); // a new Start during the drill
    service.sync(QDBusConnection::sessionBus());
    QCOMPARE(service.inhibitCalls(), 1);
    QCOMPARE(service.liveCookies(), 1);
    while (App::stepTick()) {
    }
    QCOMPARE(DrillPhase, PhaseIdle);
    QTRY_COMPARE(service.liveCookies(), 0);
    QCOMPARE(service.unInhibitCalls(), 1);
    Form1->Button1.click(); // the next drill asks again
    QTRY_COMPARE(service.liveCookies(), 1);
    QCOMPARE(service.inhibitCalls(), 2);
    QCOMPARE(service.unknownCookies(), 0);
}

void TestDrillScreenSaver::programEndReleases()
{
    FakeScreenSaver service;
    QVERIFY(service.start());
    {
        App app;
        Form1->Button1.click();
        QTRY_COMPARE(service.liveCookies(), 1);
    } // the windows go, as at the end of the program, in the middle of the drill
    QCOMPARE(service.liveCookies(), 0);
    QCOMPARE(service.unknownCookies(), 0);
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
