// The settings: the problem kind, the count limit and the waiting time, with their clamps, the
// dialog closed without a number, and their effect on a drill that runs behind the dialog.

#include "app_fixture.h"
#include "modal_helpers.h"
#include "texts.h"

#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <optional>

using namespace Qt::StringLiterals;
using fixture::App;

class TestSettings : public fixture::AppSuite {
    Q_OBJECT

    void setUp() override { Form1->Show(); }

private Q_SLOTS:
    void countLimit_data();
    void countLimit();
    void countLimitOffKeepsTheCount();
    void countAskedAgainWithItsProposal();
    void waitingTime_data();
    void waitingTime();
    void waitingTimeUntickedIsThree();
    void drillGoesOnBehindTheDialog();
    void limitSwitchedOnDuringDrillEndsIt();
    void limitSwitchedOffDuringDrillDoesNotLengthenIt();
    void mainWindowRefusesInputWhileAsking();
    void limitAtStart_data();
    void limitAtStart();

private:
    void answerNextDialog(std::optional<QString> typed, QString* proposalSeen = nullptr);
};

// Queues an answer for the next opening of the dialog: a text typed and Enter, or, with no
// text, the close box.
void TestSettings::answerNextDialog(std::optional<QString> typed, QString* proposalSeen)
{
    modals.whenUp<TForm2>([typed, proposalSeen](TForm2* d) {
        if (proposalSeen)
            *proposalSeen = d->Edit2.text();
        if (!typed) {
            d->windowHandle()->close(); // the close box
            return;
        }
        d->Edit2.assignText(*typed);
        QTest::keyClick(&d->Edit2, Qt::Key_Return);
    });
}

void TestSettings::countLimit_data()
{
    QTest::addColumn<int>("inputBefore"); // InputValue left from earlier
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<int>("limit");
    QTest::newRow("20") << 0 << std::optional(u"20"_s) << 20;
    QTest::newRow("150 gives 100") << 0 << std::optional(u"150"_s) << 100;
    QTest::newRow("0 gives 1") << 0 << std::optional(u"0"_s) << 1;
    QTest::newRow("closed before any entry gives 10") << 0 << std::optional<QString>() << 10;
    QTest::newRow("closed: a waiting time of 7 left") << 7 << std::optional<QString>() << 7;
    QTest::newRow("closed: 500 left gives 100") << 500 << std::optional<QString>() << 100;
}

void TestSettings::countLimit()
{
    QFETCH(int, inputBefore);
    QFETCH(std::optional<QString>, typed);
    QFETCH(int, limit);
    InputValue = inputBefore;
    answerNextDialog(typed);
    Form1->CheckBox1.click();
    QCOMPARE(InputMode, 1);
    QCOMPARE(CountLimit, limit);
    QCOMPARE(SetSize, limit);
    QCOMPARE(Form1->Edit5.text(), QString::number(limit));
    QCOMPARE(CountLimitOn, -1);
    QVERIFY(Form1->CheckBox1.isChecked());
}

void TestSettings::countLimitOffKeepsTheCount()
{
    answerNextDialog(u"20"_s);
    Form1->CheckBox1.click();
    Form1->Button1.click();
    QCOMPARE(Form1->Edit5.text(), u"20"_s);
    Form1->CheckBox1.click(); // off: nothing asked, nothing shown changes
    QCOMPARE(CountLimitOn, 0);
    QCOMPARE(Form1->Edit5.text(), u"20"_s);
    QCOMPARE(CountLimit, 20);
    Form1->Button1.click();
    QCOMPARE(Form1->Edit5.text(), u"100"_s);
    Form1->RadioGroup1.setItemIndex(1);
    Form1->Button1.click();
    QCOMPARE(Form1->Edit5.text(), u"55"_s);
}

void TestSettings::countAskedAgainWithItsProposal()
{
    answerNextDialog(u"25"_s);
    Form1->CheckBox1.click();
    Form1->CheckBox1.click();
    QString proposal;
    answerNextDialog(u"30"_s, &proposal);
    Form1->CheckBox1.click();
    QCOMPARE(proposal, u"10"_s);
    QCOMPARE(CountLimit, 30);
}

void TestSettings::waitingTime_data()
{
    QTest::addColumn<int>("inputBefore");
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<int>("seconds");
    QTest::newRow("5") << 0 << std::optional(u"5"_s) << 5;
    QTest::newRow("999") << 0 << std::optional(u"999"_s) << 999;
    QTest::newRow("-3 gives 1") << 0 << std::optional(u"-3"_s) << 1;
    QTest::newRow("closed before any entry gives 1") << 0 << std::optional<QString>() << 1;
    QTest::newRow("closed: a count of 40 left") << 40 << std::optional<QString>() << 40;
    // The longest wait whose milliseconds fit the timer; beyond it the bound applies.
    QTest::newRow("2147483") << 0 << std::optional(u"2147483"_s) << 2147483;
    QTest::newRow("2147484 is bounded") << 0 << std::optional(u"2147484"_s) << 2147483;
    QTest::newRow("2147483647 is bounded") << 0 << std::optional(u"2147483647"_s) << 2147483;
}

void TestSettings::waitingTime()
{
    QFETCH(int, inputBefore);
    QFETCH(std::optional<QString>, typed);
    QFETCH(int, seconds);
    InputValue = inputBefore;
    answerNextDialog(typed);
    Form1->CheckBox2.click();
    QCOMPARE(InputMode, 3);
    QCOMPARE(WaitSeconds, seconds);
    QCOMPARE(Form1->Edit7.text(), QString::number(seconds));
    QVERIFY(Form1->CheckBox2.isChecked());
    // A drill then waits that long, and the interval never overflows.
    Form1->Button1.click();
    QCOMPARE(qint64(Form1->Timer1.interval()), qint64(seconds) * 1000);
    QVERIFY(App::stepTick());
    QVERIFY(!Form1->Edit3.text().isEmpty());
}

void TestSettings::waitingTimeUntickedIsThree()
{
    answerNextDialog(u"9"_s);
    Form1->CheckBox2.click();
    QCOMPARE(WaitSeconds, 9);
    Form1->CheckBox2.click();
    QCOMPARE(WaitSeconds, 3);
    QCOMPARE(Form1->Edit7.text(), u"3"_s);
}

// Ticks go on while a setting waits for the dialog; the setting writes its value after the
// dialog has closed, and a new waiting time applies from the next problem.
void TestSettings::drillGoesOnBehindTheDialog()
{
    Form1->Button1.click();
    QStringList seenWhileOpen;
    modals.whenUp<TForm2>([&](TForm2* d) {
        for (int i = 0; i < 3; ++i) {
            QVERIFY(App::stepTick());
            seenWhileOpen << Form1->Edit6.text() + u'/' + Form1->Edit3.text();
        }
        QCOMPARE(WaitSeconds, 3);
        d->Edit2.assignText(u"6"_s);
        QTest::keyClick(&d->Edit2, Qt::Key_Return);
    });
    Form1->CheckBox2.click();
    QCOMPARE(seenWhileOpen.size(), 3);
    QVERIFY(seenWhileOpen[0].startsWith(u"1/"_s) && seenWhileOpen[0].size() > 2);  // answer 1
    QVERIFY(seenWhileOpen[1].startsWith(u"2/"_s) && seenWhileOpen[1].size() == 2); // problem 2
    QCOMPARE(DrillPhase, PhaseAnswerShown); // answer 2 is up, its 2 s run
    QCOMPARE(WaitSeconds, 6);
    const qint64 before = App::nowMs();
    App::stepTick(); // problem 3
    App::stepTick();
    QCOMPARE(App::nowMs() - before, 2000 + 6000);
}

// Switched on during a drill with a count below the problem on screen: the drill ends with the
// next answer.
void TestSettings::limitSwitchedOnDuringDrillEndsIt()
{
    Form1->Button1.click();
    for (int i = 0; i < 8; ++i) // problem 5 is up
        App::stepTick();
    QCOMPARE(Form1->Edit6.text(), u"5"_s);
    answerNextDialog(u"3"_s);
    Form1->CheckBox1.click();
    QCOMPARE(Form1->Edit5.text(), u"3"_s);
    QVERIFY(App::stepTick());
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
    QCOMPARE(Form1->Edit6.text(), u"5"_s);
    QVERIFY(!App::stepTick());
}

void TestSettings::limitSwitchedOffDuringDrillDoesNotLengthenIt()
{
    answerNextDialog(u"3"_s);
    Form1->CheckBox1.click();
    Form1->Button1.click();
    App::stepTick();
    Form1->CheckBox1.click(); // off, while answer 1 is up
    QCOMPARE(CountLimitOn, 0);
    int answers = 1;
    while (App::stepTick()) {
        if (DrillPhase != PhaseProblemShown)
            ++answers;
    }
    QCOMPARE(answers, 3);
    QCOMPARE(Form1->Edit5.text(), u"3"_s);
}

// While the dialog asks, clicks on the main window do nothing. The clicks go in through the
// window system, where the modal block applies, as a real mouse's do.
void TestSettings::mainWindowRefusesInputWhileAsking()
{
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const auto clickAt = [](QWidget* w) {
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, w->mapTo(Form1, w->rect().center()));
    };
    bool drillStarted = true, boxTicked = true;
    qint32 kind = 0;
    modals.whenUp<TForm2>([&](TForm2* d) {
        clickAt(&Form1->Button1);
        clickAt(&Form1->CheckBox2);
        clickAt(Form1->RadioGroup1.button(3));
        drillStarted = DrillPhase != PhaseIdle;
        boxTicked = Form1->CheckBox2.isChecked();
        kind = ProblemKind;
        d->Close();
    });
    Form1->CheckBox1.click();
    QVERIFY(!Form2->isVisible());
    QVERIFY(!drillStarted);
    QVERIFY(!boxTicked);
    QCOMPARE(kind, 1);
    clickAt(&Form1->Button1); // and it takes input again afterwards
    QCOMPARE(DrillPhase, PhaseProblemShown);
}

void TestSettings::limitAtStart_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("20 with easy addition") << 0 << u"20"_s << u"20"_s;
    QTest::newRow("100 with easy subtraction") << 1 << u"100"_s << u"55"_s;
    QTest::newRow("60 with easy subtraction") << 1 << u"60"_s << u"55"_s;
}

void TestSettings::limitAtStart()
{
    QFETCH(int, item);
    QFETCH(QString, count);
    QFETCH(QString, shown);
    Form1->RadioGroup1.setItemIndex(item);
    answerNextDialog(count);
    Form1->CheckBox1.click();
    Form1->Button1.click();
    QCOMPARE(Form1->Edit5.text(), shown);
    int answers = 0;
    while (App::stepTick()) {
        if (DrillPhase != PhaseProblemShown)
            ++answers;
    }
    QCOMPARE(QString::number(answers), shown);
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
