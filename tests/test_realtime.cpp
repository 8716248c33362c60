// A short drill in real time: its ticks come from the real timer, also while the number entry
// dialog waits for a number in its own event loop.

#include "app_fixture.h"
#include "modal_helpers.h"
#include "texts.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRealTime : public fixture::AppSuite {
    Q_OBJECT

public:
    TestRealTime()
        : AppSuite(fixture::Time::Real)
    {}

private:
    void setUp() override { Form1->Show(); }

private Q_SLOTS:
    void shortDrillRunsOnTheRealTimer();
};

void TestRealTime::shortDrillRunsOnTheRealTimer()
{
    WaitSeconds = 1;
    CountLimitOn = FlagOn;
    CountLimit = 2;
    QStringList problemsSeen;
    Form1->Button1.click();
    problemsSeen << Form1->Edit6.text();
    // Ask for the waiting time while problem 1 waits; answer 1 and problem 2 come behind the
    // dialog, which is then closed without a number (the 1 s left from before stays).
    modals.whenUp<TForm2>([&](TForm2* d) {
        QTRY_COMPARE_WITH_TIMEOUT(Form1->Edit6.text(), u"2"_s, 10000);
        problemsSeen << Form1->Edit6.text();
        d->Close();
    });
    InputValue = 1;
    Form1->CheckBox2.click();
    QTRY_COMPARE_WITH_TIMEOUT(DrillPhase, PhaseIdle, 10000);
    QCOMPARE(problemsSeen, QStringList({u"1"_s, u"2"_s}));
    QCOMPARE(Form1->Edit6.text(), u"2"_s);
    QVERIFY(!Form1->Edit3.text().isEmpty());
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
}

QTEST_MAIN(TestRealTime)
#include "test_realtime.moc"
