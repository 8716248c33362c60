#include "engine/problem_set.h"

#include "engine/drill_state.h"
#include "engine/problem_kinds.h"
#include "platform/runtime/random.h"

#include <unordered_set>
#include <variant>

namespace {

// The problem that `operation` makes of two numbers as drawn: a division takes them as the
// divisor and the quotient.
ProblemRec problemOf(Operation operation, double first, double second)
{
    switch (operation) {
    case Operation::Add:
        return {first, second, first + second};
    case Operation::Subtract:
        return {first, second, first - second};
    case Operation::Multiply:
        return {first, second, first * second};
    case Operation::Divide:
        return {first * second, first, second};
    }
    return {};
}

void buildSet(const ScatteredList& rule, const ProblemKindInfo& info)
{
    const qint32 slotCount = rule.setSize();
    for (const OperandPair& pair : rule.pairs) {
        qint32 slot = randomBelow(slotCount) + 1;
        while (!Problems[slot].isEmpty())
            slot = randomBelow(slotCount) + 1;
        Problems[slot] = problemOf(info.sign, pair.left, pair.right);
    }
}

qint32 draw(DrawRange range)
{
    return range.low + randomBelow(range.high - range.low + 1);
}

quint32 pairKey(qint32 first, qint32 second)
{
    return static_cast<quint32>(first) * 1000u + static_cast<quint32>(second);
}

// The draw loop, made once for each operation so that no draw asks which one it is.
template <Operation operation> void fillDrawn(const DrawnPairs& rule, double unit)
{
    // The pairs already in the set, as their draws. Distinct draws give distinct stored numbers,
    // so looking the draws up here answers exactly what a scan of the earlier slots would, without
    // the scan that makes the times table, where most late draws are repeats, the slowest kind.
    std::unordered_set<quint32> seen;
    seen.reserve(static_cast<std::size_t>(rule.count));
    // Copies that stay in registers across the calls to the random source.
    const DrawRange first = rule.first, second = rule.second, result = rule.result;
    for (qint32 n = 1; n <= rule.count; ++n) {
        qint32 a = 0, b = 0, r = 0;
        do {
            a = draw(first);
            b = draw(second);
            r = resultOf(operation, a, b);
        } while (r < result.low || r > result.high || !seen.insert(pairKey(a, b)).second);
        Problems[n] = problemOf(operation, a / unit, b / unit);
    }
}

void buildSet(const DrawnPairs& rule, const ProblemKindInfo& info)
{
    // Tenths are held as the double nearest to the decimal value; IEEE division rounds so.
    const double unit = info.decimal ? 10.0 : 1.0;
    switch (info.sign) {
    case Operation::Add:
        return fillDrawn<Operation::Add>(rule, unit);
    case Operation::Subtract:
        return fillDrawn<Operation::Subtract>(rule, unit);
    case Operation::Multiply:
        return fillDrawn<Operation::Multiply>(rule, unit);
    case Operation::Divide:
        return fillDrawn<Operation::Divide>(rule, unit);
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
    std::visit([&info](const auto& rule) { buildSet(rule, info); }, info.rule);
    OperatorSign = QString(QChar(static_cast<char16_t>(info.sign)));
    SetSize = info.setSize();
}
