#include "engine/problem_set.h"

#include "engine/drill_state.h"
#include "engine/problem_kinds.h"
#include "platform/runtime/random.h"

#include <variant>
#include <vector>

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

qint32 span(DrawRange range)
{
    return range.high - range.low + 1;
}

qint32 draw(DrawRange range)
{
    return range.low + randomBelow(span(range));
}

void buildSet(const DrawnPairs& rule, const ProblemKindInfo& info)
{
    // The pairs already in the set, one flag for each pair the two draws can give. Distinct
    // draws give distinct stored numbers, so the flag answers exactly what a scan of the earlier
    // slots would, without the scan that makes the times table, where most late draws are
    // repeats, the slowest kind.
    const DrawRange first = rule.first, second = rule.second, result = rule.result;
    std::vector<bool> seen(static_cast<std::size_t>(span(first)) * static_cast<std::size_t>(span(second)));
    const Operation operation = info.sign;
    // Tenths are held as the double nearest to the decimal value; IEEE division rounds so.
    const double unit = info.decimal ? 10.0 : 1.0;
    for (qint32 n = 1; n <= rule.count; ++n) {
        qint32 a = 0, b = 0, r = 0;
        std::size_t pair = 0;
        do {
            a = draw(first);
            b = draw(second);
            r = resultOf(operation, a, b);
            pair = static_cast<std::size_t>((a - first.low) * span(second) + (b - second.low));
            Q_ASSERT(pair < seen.size()); // draws stay within their ranges
        } while (r < result.low || r > result.high || seen[pair]);
        seen[pair] = true;
        Problems[n] = problemOf(operation, a / unit, b / unit);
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
