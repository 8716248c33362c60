// Problem sets of every kind, checked over many generated sets against the rules of each kind.

#include "engine/drill_state.h"
#include "engine/problem_set.h"
#include "platform/runtime/random.h"
#include "texts.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The sets are random, so a rule broken only now and then needs many rounds to show up.
constexpr int kSetsPerKind = 300;

// The operator signs besides the plus: a full-width minus, and the Latin-1 times and
// division signs.
const QString kMinus = u"－"_s;
const QString kTimes = u"×"_s;
const QString kDivide = u"÷"_s;

// True when x is the very double that n / 10.0 gives for a whole n, within inclusive bounds.
// 0.30000000000000004 rounds to 3 tenths, but 3 / 10.0 is a different double, so it is refused.
bool isTenth(double x, double lo, double hi)
{
    const double tenths = std::round(x * 10);
    return x >= lo && x <= hi && x == tenths / 10.0;
}

bool isWhole(double x, double lo, double hi)
{
    return x >= lo && x <= hi && x == std::floor(x);
}

// The rules of one kind, written from the kind table independently of the generator.
bool problemFitsKind(int kind, const ProblemRec& p)
{
    const double l = p.Left, r = p.Right, a = p.Answer;
    // clang-format off
    switch (kind) {
    case 1: return isWhole(l, 0, 9) && isWhole(r, 0, 9) && a == l + r;
    // Limiting the right operand to the left one keeps the answer from going below 0.
    case 2: return isWhole(l, 0, 9) && isWhole(r, 0, l) && a == l - r;
    case 3: return isWhole(l, 0, 9) && isWhole(r, 0, 9) && a == l * r;
    case 4: return isWhole(l, 0, 99) && isWhole(r, 0, 99) && l + r <= 100 && a == l + r;
    case 5: return isWhole(l, 0, 99) && isWhole(r, 0, l) && a == l - r;
    case 6: return isWhole(l, 0, 99) && isWhole(r, 0, 99) && l * r <= 100 && a == l * r;
    // The dividend is checked as divisor times quotient, which rules out a remainder without
    // dividing. The divisor starts at 1, while the quotient and dividend may be 0.
    case 7: return isWhole(r, 1, 99) && isWhole(a, 0, 99) && isWhole(l, 0, 100) && l == r * a;
    // The answer must equal the double sum itself, not a value rounded to tenths: 0.1 and 0.2 go
    // with 0.30000000000000004. Only the display text hides the difference.
    case 8: return isTenth(l, 0, 49.9) && isTenth(r, 0, 49.9) && a == l + r;
    case 9: return isTenth(l, 0, 49.9) && isTenth(r, 0, l) && a == l - r;
    }
    // clang-format on
    return false;
}

// The two fields whose pair must not repeat within a set.
std::pair<double, double> duplicateKey(int kind, const ProblemRec& p)
{
    // Pairs are ordered, so 3 + 4 and 4 + 3 count as different problems. In kind 7 the divisor and
    // quotient determine the dividend.
    return kind == 7 ? std::pair{p.Right, p.Answer} : std::pair{p.Left, p.Right};
}

} // namespace

class TestProblemSet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetDrillState();
        assignDrillDefaults();
    }

    void everySetFitsItsKind_data();
    void everySetFitsItsKind();
    void fixedListsAreComplete_data();
    void fixedListsAreComplete();
    void extremesOccur();
    void kindsOutsideRangeLeaveEmptySet_data();
    void kindsOutsideRangeLeaveEmptySet();
    void everyCallReseeds();
    void recordedDrawsMakeTheSet_data();
    void recordedDrawsMakeTheSet();
};

void TestProblemSet::everySetFitsItsKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<int>("size");
    QTest::newRow("1 easy addition") << 1 << texts::kPlus << 100;
    // The right operand runs from 0 to the left one, giving 1 + 2 + ... + 10 = 55 pairs. This is
    // the one kind that leaves some of the 100 slots empty.
    QTest::newRow("2 easy subtraction") << 2 << kMinus << 55;
    QTest::newRow("3 times table") << 3 << kTimes << 100;
    QTest::newRow("4 hard addition") << 4 << texts::kPlus << 100;
    QTest::newRow("5 hard subtraction") << 5 << kMinus << 100;
    QTest::newRow("6 multiplication") << 6 << kTimes << 100;
    QTest::newRow("7 division") << 7 << kDivide << 100;
    QTest::newRow("8 decimal addition") << 8 << texts::kPlus << 100;
    QTest::newRow("9 decimal subtraction") << 9 << kMinus << 100;
}

void TestProblemSet::everySetFitsItsKind()
{
    QFETCH(int, kind);
    QFETCH(QString, sign);
    QFETCH(int, size);
    for (int round = 0; round < kSetsPerKind; ++round) {
        // A value other than 1, so that the check below proves MakeProblemSet resets it.
        ProblemNo = 42;
        MakeProblemSet(kind);
        QCOMPARE(ProblemNo, 1);
        QCOMPARE(SetSize, size);
        QCOMPARE(OperatorSign, sign);
        // Created anew each round, because a pair may come back in another set but not within the
        // same one.
        QSet<std::pair<double, double>> seen;
        // Slots count from 1. The loop runs on past size to check that unused slots hold -1 in all
        // three fields, a value no operand or answer can have.
        for (int n = 1; n <= 100; ++n) {
            const ProblemRec& p = Problems[n];
            if (n > size) {
                QVERIFY2(p.Left == -1.0 && p.Right == -1.0 && p.Answer == -1.0,
                         qPrintable(u"slot %1 should be empty"_s.arg(n)));
                continue;
            }
            QVERIFY2(problemFitsKind(kind, p),
                     qPrintable(u"slot %1: %2 %3 %4"_s.arg(n).arg(p.Left).arg(p.Right).arg(p.Answer)));
            const auto key = duplicateKey(kind, p);
            QVERIFY2(!seen.contains(key), qPrintable(u"slot %1 repeats a pair"_s.arg(n)));
            seen.insert(key);
        }
    }
}

void TestProblemSet::fixedListsAreComplete_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pairs");
    QTest::newRow("easy addition: 0..9 + 0..9") << 1 << 100;
    QTest::newRow("easy subtraction: 0 <= right <= left <= 9") << 2 << 55;
    QTest::newRow("times table: 0..9 x 0..9, zeros included") << 3 << 100;
}

void TestProblemSet::fixedListsAreComplete()
{
    QFETCH(int, kind);
    QFETCH(int, pairs);
    for (int round = 0; round < 20; ++round) {
        MakeProblemSet(kind);
        QSet<std::pair<double, double>> seen;
        for (int n = 1; n <= pairs; ++n)
            seen.insert({Problems[n].Left, Problems[n].Right});
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= (kind == 2 ? i : 9); ++j)
                QVERIFY2(seen.contains({double(i), double(j)}), qPrintable(u"%1,%2"_s.arg(i).arg(j)));
        // Together with the loop above this proves the set is exactly the list: every pair is
        // present, and the count leaves no room for another.
        QCOMPARE(seen.size(), pairs);
    }
}

// The bounds are inclusive: the largest allowed problems turn up over many sets.
void TestProblemSet::extremesOccur()
{
    struct Wanted {
        int kind;
        double left, right;
    };
    const Wanted wanted[] = {
        {4, 99, 1}, {4, 50, 50}, {4, 0, 0},   {5, 7, 7}, {5, 99, 0}, {6, 10, 10},
        {6, 2, 50}, {6, 0, 99},  {7, 100, 2}, {7, 0, 7}, {7, 99, 1},
    };
    // Searching stops at the first hit. For kind 4 there are 5149 allowed pairs and 100 slots, so
    // with even draws a given pair turns up in about one set in 51, and missing it in 3000 sets is
    // practically impossible.
    for (const Wanted& w : wanted) {
        bool found = false;
        for (int round = 0; round < 3000 && !found; ++round) {
            MakeProblemSet(w.kind);
            for (int n = 1; n <= 100 && !found; ++n)
                found = Problems[n].Left == w.left && Problems[n].Right == w.right;
        }
        QVERIFY2(found, qPrintable(u"kind %1: %2, %3 never drawn"_s.arg(w.kind).arg(w.left).arg(w.right)));
    }
    // Decimal operands reach both ends of 0.0..49.9, and equal operands give 0 in kind 9.
    bool low = false, high = false, equal = false;
    // Each flag stays true once set. The 200 sets of kind 8 hold 40,000 operands drawn from 500
    // values, so each end is expected about 80 times.
    for (int round = 0; round < 200; ++round) {
        MakeProblemSet(8);
        for (int n = 1; n <= 100; ++n) {
            low = low || Problems[n].Left == 0.0 || Problems[n].Right == 0.0;
            high = high || Problems[n].Left == 49.9 || Problems[n].Right == 49.9;
        }
        MakeProblemSet(9);
        for (int n = 1; n <= 100; ++n)
            equal = equal || (Problems[n].Left == Problems[n].Right && Problems[n].Answer == 0.0);
    }
    QVERIFY(low && high && equal);
}

void TestProblemSet::kindsOutsideRangeLeaveEmptySet_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("0") << 0;
    QTest::newRow("10") << 10;
    QTest::newRow("-1") << -1;
}

void TestProblemSet::kindsOutsideRangeLeaveEmptySet()
{
    QFETCH(int, kind);
    // A full set goes first, so the -1 checks at the end prove that old problems were cleared and
    // not just never written.
    MakeProblemSet(7);
    // 37 and "?" belong to no kind. Both must survive the call, so SetSize does not tell that a
    // set is empty, although ProblemNo is reset and every slot is cleared.
    SetSize = 37;
    OperatorSign = u"?"_s;
    MakeProblemSet(kind);
    QCOMPARE(ProblemNo, 1);
    QCOMPARE(SetSize, 37);
    QCOMPARE(OperatorSign, u"?"_s);
    for (int n = 1; n <= 100; ++n)
        QVERIFY(Problems[n].Left == -1.0 && Problems[n].Right == -1.0 && Problems[n].Answer == -1.0);
}

void TestProblemSet::everyCallReseeds()
{
    // Kind 1 holds the same 100 pairs every time, so two sets can differ only in their order. An
    // equal order by chance is out of the question with 100! arrangements.
    MakeProblemSet(1);
    const quint64 firstSeed = lastRandomSeed();
    const ProblemSlots first = Problems;
    MakeProblemSet(1);
    QVERIFY(lastRandomSeed() != firstSeed);
    bool sameOrder = true;
    for (int n = 1; n <= 100; ++n)
        sameOrder = sameOrder && Problems[n].Left == first[n].Left && Problems[n].Right == first[n].Right;
    QVERIFY(!sameOrder);
}

namespace {

// Draws played back in order, each with the bound it must be asked with; once they are used up
// the generator takes over, so a set can complete.
struct Recorded {
    qint32 bound;
    qint32 value;
};
std::vector<Recorded> recorded;
std::size_t played = 0;
bool boundsMatched = true;

// Installed as a plain function pointer, so its state lives in the variables above. A wrong bound
// is only noted here, since QVERIFY returns without a value and cannot be used in a function that
// must return one.
qint32 playBack(qint32 bound)
{
    if (played == recorded.size())
        return -1;
    const Recorded draw = recorded[played++];
    boundsMatched = boundsMatched && draw.bound == bound;
    return draw.value;
}

} // namespace

using Draws = std::vector<std::pair<qint32, qint32>>;
using Slots = std::vector<std::pair<int, ProblemRec>>;
// The test table stores these types as meta types. The aliases are needed because a comma inside
// template arguments would split the macro's argument.
Q_DECLARE_METATYPE(Draws)
Q_DECLARE_METATYPE(Slots)

void TestProblemSet::recordedDrawsMakeTheSet_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Draws>("draws"); // bound, value
    // Only slots settled by the recorded draws are listed. In kinds 1 and 2 a drawn value v means
    // slot v + 1: the first row draws 41 twice, finds slot 42 taken the second time, and moves on
    // to 7, slot 8.
    QTest::addColumn<Slots>("expected");

    // The fixed lists go in their order, each pair to the slot drawn, drawn again while taken.
    QTest::newRow("1: 0+0 to slot 42, 0+1 past it to 8")
        << 1 << Draws{{100, 41}, {100, 41}, {100, 7}} << Slots{{42, {0, 0, 0}}, {8, {0, 1, 1}}};
    QTest::newRow("2: 9-9 to slot 55, 9-8 to 1")
        << 2 << Draws{{55, 54}, {55, 0}} << Slots{{55, {9, 9, 0}}, {1, {9, 8, 1}}};
    // Drawn kinds fill slots in order; a pair out of bounds or already in the set is drawn again.
    QTest::newRow("3: a repeat is drawn again")
        << 3 << Draws{{10, 2}, {10, 3}, {10, 2}, {10, 3}, {10, 4}, {10, 5}}
        << Slots{{1, {2, 3, 6}}, {2, {4, 5, 20}}};
    // 60 + 50 is 110, so both operands are drawn anew, not just the second, and 30 + 40 fills slot
    // 1.
    QTest::newRow("4: a sum over 100 is drawn again")
        << 4 << Draws{{100, 60}, {100, 50}, {100, 30}, {100, 40}} << Slots{{1, {30, 40, 70}}};
    QTest::newRow("5: a difference below 0 is drawn again")
        << 5 << Draws{{100, 3}, {100, 5}, {100, 5}, {100, 3}} << Slots{{1, {5, 3, 2}}};
    QTest::newRow("6: a product over 100 is drawn again")
        << 6 << Draws{{100, 20}, {100, 10}, {100, 5}, {100, 4}} << Slots{{1, {5, 4, 20}}};
    // The added 1 keeps the divisor off zero. 49 and 3 make 50 * 3 = 150, which is refused; 4 and
    // 7 make 5 * 7 = 35.
    QTest::newRow("7: divisor R(99)+1, quotient R(100); a dividend over 100 is drawn again")
        << 7 << Draws{{99, 49}, {100, 3}, {99, 4}, {100, 7}} << Slots{{1, {35, 5, 7}}};
    QTest::newRow("8: tenths of R(500)")
        << 8 << Draws{{500, 123}, {500, 45}} << Slots{{1, {12.3, 4.5, 12.3 + 4.5}}};
    QTest::newRow("9: a difference below 0 is drawn again")
        << 9 << Draws{{500, 45}, {500, 123}, {500, 123}, {500, 45}} << Slots{{1, {12.3, 4.5, 12.3 - 4.5}}};
}

void TestProblemSet::recordedDrawsMakeTheSet()
{
    QFETCH(int, kind);
    QFETCH(Draws, draws);
    QFETCH(Slots, expected);
    recorded.clear();
    for (const auto& [bound, value] : draws)
        recorded.push_back({bound, value});
    // The playback state is shared by all rows, so it has to be reset before the source is
    // installed.
    played = 0;
    boundsMatched = true;
    setDrawSource(&playBack);
    MakeProblemSet(kind);
    // Removed before the checks, because a failing QCOMPARE leaves the function at once and
    // playBack would stay installed for later tests.
    setDrawSource(nullptr);

    // A draw left over would mean that a retry the row expects did not take place.
    QCOMPARE(played, recorded.size());
    QVERIFY(boundsMatched);
    for (const auto& [slot, problem] : expected) {
        QCOMPARE(Problems[slot].Left, problem.Left);
        QCOMPARE(Problems[slot].Right, problem.Right);
        QCOMPARE(Problems[slot].Answer, problem.Answer);
    }
}

QTEST_GUILESS_MAIN(TestProblemSet)
#include "test_problem_set.moc"
