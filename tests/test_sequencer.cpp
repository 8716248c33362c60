// The drill's timeline in stepped time: Start, the problems, the answers and the end, with
// every field the sequencer writes, and the settings changed while a drill runs.

#include "app_fixture.h"
#include "platform/runtime/random.h"
#include "texts.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using fixture::App;

namespace {

const QString kStartMessage = u"じかんまでにかんがえて、口でいってね"_s;

// Plays values back as the next draws of the random source, so the first problems of the next
// set are known; the generator draws the rest. Ends when it goes out of scope.
class ScriptedDraws {
public:
    explicit ScriptedDraws(const QList<int>& values)
    {
        script = values;
        played = 0;
        setDrawSource(&next);
    }
    ~ScriptedDraws() { setDrawSource(nullptr); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

private:
    static qint32 next(qint32) { return played < script.size() ? script[played++] : -1; }
    static inline QList<int> script;
    static inline qsizetype played = 0;
};

// Easy addition lists 0+0, 0+1 and so on, each pair to the slot drawn: these draws put the 35th
// pair, 3+4, into slot 1 and the ones before it into slots 2 to 35.
QList<int> threePlusFourFirst()
{
    QList<int> draws;
    for (int slot = 1; slot <= 34; ++slot)
        draws << slot;
    return draws << 0;
}

// Whether a field shows `value` as the drill shows numbers: at most one decimal.
bool showsNumber(const QString& text, double value)
{
    bool ok = false;
    const double shown = text.toDouble(&ok);
    return ok && std::round(shown * 10) == std::round(value * 10);
}

// The fields besides the operands while problem k is up.
void verifyProblemFields(int k)
{
    QCOMPARE(Form1->Edit4.text(), OperatorSign);
    QCOMPARE(Form1->Edit6.text(), QString::number(k));
    QCOMPARE(Form1->Edit3.text(), QString());
    QCOMPARE(DrillPhase, PhaseProblemShown);
}

// The fields while problem k is up, its operands shown as `first` and `second`.
void verifyProblemShown(int k, const QString& first, const QString& second)
{
    QCOMPARE(Form1->Edit1.text(), first);
    QCOMPARE(Form1->Edit2.text(), second);
    verifyProblemFields(k);
}

// The same for a problem whose texts are not stated: the operand fields show its numbers, the
// first in four places.
void verifyProblemShown(int k)
{
    const ProblemRec& p = Problems[k];
    QVERIFY2(showsNumber(Form1->Edit1.text(), p.Left), qPrintable(Form1->Edit1.text()));
    QCOMPARE(Form1->Edit1.text().size(), 4);
    QVERIFY2(showsNumber(Form1->Edit2.text(), p.Right), qPrintable(Form1->Edit2.text()));
    verifyProblemFields(k);
}

} // namespace

class TestSequencer : public fixture::AppSuite {
    Q_OBJECT

private Q_SLOTS:
    void wholeDrill_data();
    void wholeDrill();
    void startWhileAnswerIsUp();
    void startAfterTheEnd();
    void waitingTimeChangedWhileProblemIsUp();
    void countLimitLoweredDuringDrill_data();
    void countLimitLoweredDuringDrill();
    void countRaisedAboveTheSetEndsWithTheSet();
    void kindChangedDuringDrillKeepsTheSetsDisplay();
    void stallNeverShortensAStep_data();
    void stallNeverShortensAStep();
};

void TestSequencer::wholeDrill_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit"); // 0: no count limit
    QTest::addColumn<int>("wait");
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("endSeconds");
    QTest::addColumn<QList<int>>("draws"); // the first draws of the set
    QTest::addColumn<QString>("first");    // problem 1's texts that they give
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("answer");
    const QList<int> threePlusFour = threePlusFourFirst();
    const QList<int> nineMinusEight{1, 0}; // easy subtraction's 9-9 to slot 2, then 9-8 to slot 1
    // clang-format off
    QTest::newRow("defaults")
        << 1 << 0 << 3 << 100 << 498 << threePlusFour << u"   3"_s << u" 4"_s << u" 7"_s;
    QTest::newRow("count limit 1")
        << 1 << 1 << 3 << 1 << 3 << threePlusFour << u"   3"_s << u" 4"_s << u" 7"_s;
    QTest::newRow("count limit 10")
        << 4 << 10 << 3 << 10 << 48 << QList<int>{7, 35} << u"   7"_s << u"35"_s << u"42"_s;
    QTest::newRow("limit above the set")
        << 2 << 60 << 3 << 55 << 273 << nineMinusEight << u"   9"_s << u" 8"_s << u" 1"_s;
    QTest::newRow("easy subtraction")
        << 2 << 0 << 3 << 55 << 273 << nineMinusEight << u"   9"_s << u" 8"_s << u" 1"_s;
    QTest::newRow("waiting time 2") // divisor R(99) + 1, then quotient
        << 7 << 0 << 2 << 100 << 398 << QList<int>{5, 12} << u"  72"_s << u" 6"_s << u"12"_s;
    QTest::newRow("decimal, waiting time 1") // tenths
        << 9 << 20 << 1 << 20 << 58 << QList<int>{120, 45} << u"  12"_s << u"4.5"_s << u"7.5"_s;
    // clang-format on
}

// Every tick of a whole drill: problem k at (k-1)(W+2) s, its answer W s later, the end with
// the answer of the last problem and no tick after it.
void TestSequencer::wholeDrill()
{
    QFETCH(int, kind);
    QFETCH(int, limit);
    QFETCH(int, wait);
    QFETCH(int, problems);
    QFETCH(int, endSeconds);
    QFETCH(QList<int>, draws);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, answer);
    const ScriptedDraws scripted(draws);
    Form1->RadioGroup1.setItemIndex(kind - 1);
    QCOMPARE(ProblemKind, kind);
    if (limit > 0) {
        CountLimitOn = FlagOn;
        CountLimit = limit;
    }
    WaitSeconds = wait;

    const qint64 start = App::nowMs();
    Form1->Button1.click();
    QCOMPARE(Form1->Edit8.text(), kStartMessage);
    QCOMPARE(Form1->Edit5.text(), QString::number(problems));
    QCOMPARE(SetSize, problems);
    verifyProblemShown(1, first, second);

    for (int k = 1; k <= problems; ++k) {
        QVERIFY(App::stepTick());
        QCOMPARE(App::nowMs() - start, qint64(k - 1) * (wait + 2) * 1000 + wait * 1000);
        if (k == 1)
            QCOMPARE(Form1->Edit3.text(), answer);
        else
            QVERIFY2(showsNumber(Form1->Edit3.text(), Problems[k].Answer), qPrintable(Form1->Edit3.text()));
        QCOMPARE(Form1->Edit6.text(), QString::number(k)); // the problem stays with its answer
        if (k == problems)
            break;
        QCOMPARE(DrillPhase, PhaseAnswerShown);
        QCOMPARE(Form1->Edit8.text(), kStartMessage);
        QVERIFY(App::stepTick());
        QCOMPARE(App::nowMs() - start, qint64(k) * (wait + 2) * 1000);
        verifyProblemShown(k + 1);
    }
    QCOMPARE(App::nowMs() - start, qint64(endSeconds) * 1000);
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
    QCOMPARE(DrillPhase, PhaseIdle);
    QCOMPARE(ProblemNo, problems + 1);
    QVERIFY(!Form1->Timer1.enabled());
    QVERIFY(!App::stepTick());
    Form1->Timer1.fireDueTick(); // a stray tick does nothing either
    QCOMPARE(Form1->Edit6.text(), QString::number(problems));
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
}

void TestSequencer::startWhileAnswerIsUp()
{
    Form1->Button1.click();
    App::stepTick(); // answer 1 at 3 s
    QVERIFY(!Form1->Edit3.text().isEmpty());
    App::advance(1000);
    const qint64 restart = App::nowMs();
    const ScriptedDraws scripted(threePlusFourFirst());
    Form1->Button1.click();
    verifyProblemShown(1, u"   3"_s, u" 4"_s);
    App::stepTick();
    QCOMPARE(App::nowMs() - restart, 3000); // a full waiting time, not the 2 s of the answer
    QCOMPARE(DrillPhase, PhaseAnswerShown);
}

void TestSequencer::startAfterTheEnd()
{
    CountLimitOn = FlagOn;
    CountLimit = 2;
    for (int round = 0; round < 2; ++round) {
        const qint64 start = App::nowMs();
        const ScriptedDraws scripted(threePlusFourFirst());
        Form1->Button1.click();
        verifyProblemShown(1, u"   3"_s, u" 4"_s);
        int ticks = 0;
        while (App::stepTick())
            ++ticks;
        QCOMPARE(ticks, 3);
        QCOMPARE(App::nowMs() - start, 8000);
        QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
        App::advance(60'000);
    }
}

void TestSequencer::waitingTimeChangedWhileProblemIsUp()
{
    const qint64 start = App::nowMs();
    Form1->Button1.click();
    App::advance(1000);
    WaitSeconds = 7;
    App::stepTick();
    QCOMPARE(App::nowMs() - start, 3000); // the problem up keeps its time
    App::stepTick();
    QCOMPARE(App::nowMs() - start, 5000);
    App::stepTick();
    QCOMPARE(App::nowMs() - start, 12000); // the next one waits the new time
}

void TestSequencer::countLimitLoweredDuringDrill_data()
{
    QTest::addColumn<bool>("whileAnswerIsUp");
    QTest::addColumn<int>("lastProblem");
    QTest::newRow("problem 3 waiting: ends with its answer") << false << 3;
    QTest::newRow("answer 3 up: problem 4 still comes") << true << 4;
}

void TestSequencer::countLimitLoweredDuringDrill()
{
    QFETCH(bool, whileAnswerIsUp);
    QFETCH(int, lastProblem);
    Form1->Button1.click();
    for (int i = 0; i < (whileAnswerIsUp ? 5 : 4); ++i) // to problem 3, or to its answer
        App::stepTick();
    SetSize = 2; // as the count setting writes it
    int answers = whileAnswerIsUp ? 3 : 2;
    while (App::stepTick()) {
        if (DrillPhase != PhaseProblemShown)
            ++answers;
    }
    QCOMPARE(answers, lastProblem);
    QCOMPARE(Form1->Edit6.text(), QString::number(lastProblem));
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
}

// A count raised above an easy-subtraction set during its drill never shows an empty slot.
void TestSequencer::countRaisedAboveTheSetEndsWithTheSet()
{
    Form1->RadioGroup1.setItemIndex(1);
    Form1->Button1.click();
    QCOMPARE(SetSize, 55);
    SetSize = 80;
    Form1->Edit5.assignText(u"80"_s);
    int ticks = 0;
    while (App::stepTick()) {
        ++ticks;
        QVERIFY(!Form1->Edit3.text().startsWith(u'-'));
        QVERIFY(!Form1->Edit1.text().contains(u'-'));
    }
    QCOMPARE(ticks, 2 * 55 - 1);
    QCOMPARE(Form1->Edit6.text(), u"55"_s);
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
    QCOMPARE(Form1->Edit5.text(), u"80"_s);
    QCOMPARE(SetSize, 80);
    Form1->Button1.click(); // the next Start shows the set's own size
    QCOMPARE(Form1->Edit5.text(), u"55"_s);
}

// Decimal answers stay decimal when another kind is chosen during the drill; the new kind
// applies from the next Start.
void TestSequencer::kindChangedDuringDrillKeepsTheSetsDisplay()
{
    struct Shown {
        QString first, second, answer;
    };
    // Six problems of decimal addition, drawn as tenths, and what they show.
    const ScriptedDraws scripted({100, 5, 123, 45, 0, 0, 499, 1, 250, 250, 7, 93});
    const Shown shown[] = {
        {u"  10"_s, u"0.5"_s, u"10.5"_s}, {u"12.3"_s, u"4.5"_s, u"16.8"_s}, {u"   0"_s, u"0"_s, u"0"_s},
        {u"49.9"_s, u"0.1"_s, u"50"_s},   {u"  25"_s, u"25"_s, u"50"_s},    {u" 0.7"_s, u"9.3"_s, {}},
    };
    Form1->RadioGroup1.setItemIndex(7);
    Form1->Button1.click();
    Form1->RadioGroup1.setItemIndex(0);
    QCOMPARE(ProblemKind, 1);
    verifyProblemShown(1, shown[0].first, shown[0].second);
    for (int k = 1; k <= 5; ++k) {
        App::stepTick();
        QCOMPARE(Form1->Edit3.text(), shown[k - 1].answer);
        App::stepTick();
        verifyProblemShown(k + 1, shown[k].first, shown[k].second);
    }
    Form1->Button1.click();
    QCOMPARE(Form1->Edit4.text(), texts::kPlus);
    for (int k = 1; k <= 100; ++k)
        QCOMPARE(Problems[k].Left, std::floor(Problems[k].Left)); // a set of easy addition
}

void TestSequencer::stallNeverShortensAStep_data()
{
    // After Start: problem 2 is up from 5 s and answered at 8 s, then problem 3 comes at 10 s.
    QTest::addColumn<int>("stallStartMs");
    QTest::addColumn<int>("stallMs");
    for (const int stallMs : {500, 1500, 2500, 3700, 10'000}) {
        QTest::addRow("in a problem's wait, %d ms", stallMs) << 7700 << stallMs;
        QTest::addRow("in an answer's time, %d ms", stallMs) << 9700 << stallMs;
    }
}

// The machine freezes: no tick runs for a while, then the one that fell due runs late. Each
// problem still waits its whole time for its answer and each answer stays its whole 2 s; the
// drill then goes on at its own pace from the late tick.
void TestSequencer::stallNeverShortensAStep()
{
    QFETCH(int, stallStartMs);
    QFETCH(int, stallMs);
    CountLimitOn = FlagOn;
    CountLimit = 4;
    const qint64 start = App::nowMs();
    Form1->Button1.click();
    struct Step {
        qint64 atMs;
        int phaseAfter; // a problem or an answer left on screen
        bool late;
    };
    std::vector<Step> steps{{0, PhaseProblemShown, false}};
    bool stalled = false;
    while (Form1->Timer1.enabled()) {
        const qint64 stallEndMs = start + stallStartMs + stallMs;
        const bool late = !stalled && Form1->Timer1.dueTime() < stallEndMs * 1'000'000
                          && Form1->Timer1.dueTime() > (start + stallStartMs) * 1'000'000;
        if (late) { // the tick that fell due in the stall runs when it is over
            stalled = true;
            App::advance(stallEndMs - App::nowMs());
            Form1->Timer1.fireDueTick();
        } else {
            QVERIFY(App::stepTick());
        }
        steps.push_back({App::nowMs() - start, DrillPhase, late});
    }
    QCOMPARE(steps.size(), std::size_t{8}); // four problems, four answers
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const qint64 shown = steps[i].atMs - steps[i - 1].atMs;
        const qint64 itsTime = steps[i - 1].phaseAfter == PhaseAnswerShown ? 2000 : 3000;
        if (steps[i].late)
            QVERIFY2(shown >= itsTime, qPrintable(u"step %1 after %2 ms"_s.arg(i).arg(shown)));
        else
            QCOMPARE(shown, itsTime);
    }
}

QTEST_MAIN(TestSequencer)
#include "test_sequencer.moc"
