#include "engine/problem_set.h"

#include "engine/drill_state.h"
#include "engine/problem_kinds.h"
#include "platform/random.h"

namespace {

// Kinds 1 and 2 take every pair of a fixed list and put each into a random empty slot among
// the first `slotCount`, so the set is the whole list in random order.
template <typename PairList>
void scatterList(qint32 slotCount, PairList forEachPair)
{
    forEachPair([slotCount](double left, double right, double answer) {
        qint32 slot = randomBelow(slotCount) + 1;
        while (!Problems[slot].isEmpty())
            slot = randomBelow(slotCount) + 1;
        Problems[slot] = {left, right, answer};
    });
}

void buildEasyAddition()
{
    scatterList(100, [](auto store) {
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j)
                store(i, j, i + j);
    });
}

void buildEasySubtraction()
{
    scatterList(55, [](auto store) {
        for (int i = 9; i >= 0; --i)
            for (int j = i; j >= 0; --j)
                store(i, j, i - j);
    });
}

// One drawn problem of kinds 3 to 9, as it would be stored.
struct Draw {
    double left;
    double right;
    double answer;
};

double drawDecimal()
{
    // R(500) / 10, held as the double nearest to the decimal value; IEEE division rounds so.
    return randomBelow(500) / 10.0;
}

// Draws one pair of `kind` and tells whether the kind's rejection rule keeps it.
bool drawPair(qint32 kind, Draw& d)
{
    switch (kind) {
    case 3: {
        const double a = randomBelow(10), b = randomBelow(10);
        d = {a, b, a * b};
        return true;
    }
    case 4: {
        const double a = randomBelow(100), b = randomBelow(100);
        d = {a, b, a + b};
        return a + b <= 100;
    }
    case 5: {
        const double a = randomBelow(100), b = randomBelow(100);
        d = {a, b, a - b};
        return a - b >= 0;
    }
    case 6: {
        const double a = randomBelow(100), b = randomBelow(100);
        d = {a, b, a * b};
        return a * b <= 100;
    }
    case 7: {
        const double divisor = randomBelow(99) + 1;
        const double quotient = randomBelow(100);
        d = {divisor * quotient, divisor, quotient};
        return divisor * quotient <= 100;
    }
    case 8: {
        const double a = drawDecimal(), b = drawDecimal();
        d = {a, b, a + b};
        return true;
    }
    default: { // 9
        const double a = drawDecimal(), b = drawDecimal();
        d = {a, b, a - b};
        return a - b >= 0;
    }
    }
}

// The duplicate test: division compares divisor and quotient, every other kind both operands.
bool isDuplicate(qint32 kind, const Draw& d, qint32 filledSlots)
{
    for (qint32 n = 1; n <= filledSlots; ++n) {
        const ProblemRec& p = Problems[n];
        if (kind == 7 ? (p.Right == d.right && p.Answer == d.answer)
                      : (p.Left == d.left && p.Right == d.right))
            return true;
    }
    return false;
}

// Kinds 3 to 9 fill slots 1 to 100 in order, drawing until the pair passes the kind's bound
// and stands in no earlier slot.
void buildDrawnSet(qint32 kind)
{
    for (qint32 n = 1; n <= ProblemSlots::kCount; ++n) {
        Draw d{};
        while (!drawPair(kind, d) || isDuplicate(kind, d, n - 1)) {
        }
        Problems[n] = {d.left, d.right, d.answer};
    }
}

} // namespace

void MakeProblemSet(qint32 kind)
{
    ProblemNo = 1;
    randomize();
    Problems.clear();
    if (kind < 1 || kind > 9)
        return;
    switch (kind) {
    case 1:
        buildEasyAddition();
        break;
    case 2:
        buildEasySubtraction();
        break;
    default:
        buildDrawnSet(kind);
        break;
    }
    const ProblemKindInfo& info = kProblemKinds[static_cast<std::size_t>(kind - 1)];
    OperatorSign = QString(QChar(info.sign));
    SetSize = info.setSize;
}
