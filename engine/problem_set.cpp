#include "engine/problem_set.h"

#include "engine/drill_state.h"
#include "engine/problem_kinds.h"
#include "platform/runtime/random.h"

#include <unordered_set>

namespace {

// Kinds 1 and 2 take every pair of a fixed list and put each into a random empty slot among
// the first `slotCount`, so the set is the whole list in random order.
template <typename PairList> void scatterList(qint32 slotCount, PairList forEachPair)
{
    forEachPair([slotCount](double left, double right, double answer) {
        qint32 slot = randomBelow(slotCount) + 1;
        while (!Problems[slot].isEmpty())
            slot = randomBelow(slotCount) + 1;
        Problems[slot] = {left, right, answer};
    });
}

void buildEasyAddition(qint32 setSize)
{
    scatterList(setSize, [](auto store) {
        for (int i = 0; i <= 9; ++i)
            for (int j = 0; j <= 9; ++j)
                store(i, j, i + j);
    });
}

void buildEasySubtraction(qint32 setSize)
{
    scatterList(setSize, [](auto store) {
        for (int i = 9; i >= 0; --i)
            for (int j = i; j >= 0; --j)
                store(i, j, i - j);
    });
}

// One drawn problem of kinds 3 to 9, as it would be stored, with the draws it came from.
struct Draw {
    double left;
    double right;
    double answer;
    quint32 key; // the two numbers the duplicate test compares, as their draws
};

double drawDecimal(qint32& drawn)
{
    // R(500) / 10, held as the double nearest to the decimal value; IEEE division rounds so.
    drawn = randomBelow(500);
    return drawn / 10.0;
}

quint32 pairKey(qint32 first, qint32 second)
{
    return static_cast<quint32>(first) * 1000u + static_cast<quint32>(second);
}

// Draws one pair of `kind` and tells whether the kind's rejection rule keeps it.
bool drawPair(qint32 kind, Draw& d)
{
    switch (kind) {
    case 3: {
        const qint32 a = randomBelow(10), b = randomBelow(10);
        d = {double(a), double(b), double(a * b), pairKey(a, b)};
        return true;
    }
    case 4: {
        const qint32 a = randomBelow(100), b = randomBelow(100);
        d = {double(a), double(b), double(a + b), pairKey(a, b)};
        return a + b <= 100;
    }
    case 5: {
        const qint32 a = randomBelow(100), b = randomBelow(100);
        d = {double(a), double(b), double(a - b), pairKey(a, b)};
        return a - b >= 0;
    }
    case 6: {
        const qint32 a = randomBelow(100), b = randomBelow(100);
        d = {double(a), double(b), double(a * b), pairKey(a, b)};
        return a * b <= 100;
    }
    case 7: {
        const qint32 divisor = randomBelow(99) + 1;
        const qint32 quotient = randomBelow(100);
        d = {double(divisor * quotient), double(divisor), double(quotient), pairKey(divisor, quotient)};
        return divisor * quotient <= 100;
    }
    case 8: {
        qint32 i = 0, j = 0;
        const double a = drawDecimal(i), b = drawDecimal(j);
        d = {a, b, a + b, pairKey(i, j)};
        return true;
    }
    default: { // 9
        qint32 i = 0, j = 0;
        const double a = drawDecimal(i), b = drawDecimal(j);
        d = {a, b, a - b, pairKey(i, j)};
        return a - b >= 0;
    }
    }
}

// Kinds 3 to 9 fill their slots from 1 in order, drawing until the pair passes the kind's bound
// and stands in no earlier slot.
void buildDrawnSet(qint32 kind, qint32 setSize)
{
    // The pairs already in the set. Distinct draws give distinct stored numbers, so looking the
    // draws up here answers exactly what a scan of the earlier slots would, without the scan that
    // makes the times table, where most late draws are repeats, the slowest kind.
    std::unordered_set<quint32> seen;
    seen.reserve(static_cast<std::size_t>(setSize));
    for (qint32 n = 1; n <= setSize; ++n) {
        Draw d{};
        while (!drawPair(kind, d) || !seen.insert(d.key).second) {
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
    if (kind < 1 || kind > static_cast<qint32>(kProblemKinds.size()))
        return;
    const ProblemKindInfo& info = problemKind(kind);
    switch (kind) {
    case 1:
        buildEasyAddition(info.setSize);
        break;
    case 2:
        buildEasySubtraction(info.setSize);
        break;
    default:
        buildDrawnSet(kind, info.setSize);
        break;
    }
    OperatorSign = QString(QChar(info.sign));
    SetSize = info.setSize;
}
