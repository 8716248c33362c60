// On Windows the screen stays on through the GUI thread's execution state: a Start asks for the
// display once, however often it is pressed, and the drill's end and the program's end give it
// back. Wine takes the call without acting on it, so the calls are recorded in its place.

#include "app_fixture.h"

#include <QTest>

#include <vector>

using fixture::App;

namespace {

constexpr unsigned long kDisplayRequired = 0x80000002; // ES_CONTINUOUS | ES_DISPLAY_REQUIRED
constexpr unsigned long kReleased = 0x80000000;        // ES_CONTINUOUS alone

std::vector<unsigned long> calls;
unsigned long answer = kReleased; // what the system answers: the previous state, 0 on failure

unsigned long recordCall(unsigned long state)
{
    calls.push_back(state);
    return answer;
}

} // namespace

class TestExecutionState : public fixture::AppSuite {
    Q_OBJECT

    void setUp() override
    {
        calls.clear();
        answer = kReleased;
        CountLimitOn = FlagOn;
        CountLimit = 2;
    }

private Q_SLOTS:
    void initTestCase() { ScreenSaverInhibitor::setExecutionStateCall(&recordCall); }
    void cleanupTestCase() { ScreenSaverInhibitor::setExecutionStateCall(nullptr); }

    void drillHoldsTheDisplayOnce()
    {
        Form1->Button1.click();
        QCOMPARE(calls, std::vector<unsigned long>{kDisplayRequired});
        QCOMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Held);
        App::stepTick();
        Form1->Button1.click(); // a new Start during the drill
        QCOMPARE(calls.size(), std::size_t{1});
        while (App::stepTick()) {
        }
        QCOMPARE(calls, (std::vector<unsigned long>{kDisplayRequired, kReleased}));
        QCOMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Released);
    }

    void programEndReleases()
    {
        Form1->Button1.click();
        app.reset(); // the program ends in the middle of the drill
        QCOMPARE(calls, (std::vector<unsigned long>{kDisplayRequired, kReleased}));
    }

    void refusalIsNotHeld()
    {
        answer = 0;
        Form1->Button1.click();
        QCOMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Unavailable);
        while (App::stepTick()) {
        }
        QCOMPARE(calls, std::vector<unsigned long>{kDisplayRequired}); // nothing to give back
    }
};

QTEST_MAIN(TestExecutionState)
#include "test_execution_state.moc"
