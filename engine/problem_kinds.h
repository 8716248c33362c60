#pragma once

#include "engine/drill_state.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <variant>

// The four operations, each held as the operator sign it is shown with.
enum class Operation : char16_t {
    Add = u'＋',
    Subtract = u'－',
    Multiply = u'×',
    Divide = u'÷',
};

// What an operation makes of two drawn numbers: the answer, or for a division, which draws the
// divisor and the quotient, the dividend.
constexpr qint32 resultOf(Operation operation, qint32 first, qint32 second)
{
    switch (operation) {
    case Operation::Add:
        return first + second;
    case Operation::Subtract:
        return first - second;
    case Operation::Multiply:
    case Operation::Divide:
        return first * second;
    }
    return 0;
}

// One pair of a fixed list: the two operands.
struct OperandPair {
    qint32 left;
    qint32 right;
};

// Every pair of digits that `Keep` lets through, the left digit in the outer loop; counting up
// from 0 or down from 9. The list is exactly as long as the pairs kept.
enum class DigitOrder { Up, Down };
template <bool (*Keep)(qint32 left, qint32 right)> constexpr auto digitPairs(DigitOrder order)
{
    constexpr std::size_t size = [] {
        std::size_t kept = 0;
        for (qint32 left = 0; left <= 9; ++left)
            for (qint32 right = 0; right <= 9; ++right)
                kept += Keep(left, right) ? 1 : 0;
        return kept;
    }();
    std::array<OperandPair, size> pairs{};
    std::size_t next = 0;
    for (qint32 i = 0; i <= 9; ++i) {
        for (qint32 j = 0; j <= 9; ++j) {
            const qint32 left = order == DigitOrder::Up ? i : 9 - i;
            const qint32 right = order == DigitOrder::Up ? j : 9 - j;
            if (Keep(left, right))
                pairs[next++] = {left, right};
        }
    }
    return pairs;
}

constexpr bool anyPair(qint32, qint32)
{
    return true;
}

constexpr bool rightAtMostLeft(qint32 left, qint32 right)
{
    return right <= left;
}

inline constexpr auto kDigitSums = digitPairs<anyPair>(DigitOrder::Up);                  // 0+0, 0+1 .. 9+9
inline constexpr auto kDigitDifferences = digitPairs<rightAtMostLeft>(DigitOrder::Down); // 9-9, 9-8 .. 0-0

// A set that is a whole fixed list: each pair in the list's order goes to a random empty slot
// among the first `setSize()`, so the set is the list shuffled.
struct ScatteredList {
    std::span<const OperandPair> pairs;

    constexpr qint32 setSize() const { return static_cast<qint32>(pairs.size()); }
};

// The numbers one draw may give, both ends included.
struct DrawRange {
    qint32 low;
    qint32 high;
};

// A set of drawn pairs: the slots fill from 1 in order, each with a pair drawn first then second
// and drawn again while its result (resultOf) falls outside `result` or the pair is already in
// the set. A decimal kind draws tenths.
struct DrawnPairs {
    DrawRange first;
    DrawRange second;
    DrawRange result{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    qint32 count; // the set size

    constexpr qint32 setSize() const { return count; }
};

// How a set of a kind is built: every row names one rule, and each rule has its builder.
using SetRule = std::variant<ScatteredList, DrawnPairs>;

// The nine kinds of problem, in the order of the main window's radio items: kind = item index + 1.
struct ProblemKindInfo {
    qint32 kind;
    const char16_t* caption; // the radio item's text
    Operation sign;          // OperatorSign of a set of this kind
    bool decimal;            // works in tenths: drawn so and shown with one decimal
    SetRule rule;

    // SetSize after a set of this kind is built.
    constexpr qint32 setSize() const
    {
        return std::visit([](const auto& r) { return r.setSize(); }, rule);
    }
};

// clang-format off
inline constexpr auto kProblemKinds = std::to_array<ProblemKindInfo>({
    {1, u"やさしいたしざん", Operation::Add, false, ScatteredList{kDigitSums}},
    {2, u"やさしいひきざん", Operation::Subtract, false, ScatteredList{kDigitDifferences}},
    {3, u"九九", Operation::Multiply, false,
     DrawnPairs{.first = {0, 9}, .second = {0, 9}, .count = 100}},
    {4, u"むずかしいたしざん", Operation::Add, false,
     DrawnPairs{.first = {0, 99}, .second = {0, 99}, .result = {0, 100}, .count = 100}},
    {5, u"むずかしいひきざん", Operation::Subtract, false,
     DrawnPairs{.first = {0, 99}, .second = {0, 99}, .result = {0, 99}, .count = 100}},
    {6, u"かけざん", Operation::Multiply, false,
     DrawnPairs{.first = {0, 99}, .second = {0, 99}, .result = {0, 100}, .count = 100}},
    {7, u"わりざん", Operation::Divide, false, // divisor, quotient; the dividend is bounded
     DrawnPairs{.first = {1, 99}, .second = {0, 99}, .result = {0, 100}, .count = 100}},
    {8, u"小数のたしざん", Operation::Add, true,
     DrawnPairs{.first = {0, 499}, .second = {0, 499}, .count = 100}},
    {9, u"小数のひきざん", Operation::Subtract, true,
     DrawnPairs{.first = {0, 499}, .second = {0, 499}, .result = {0, 499}, .count = 100}},
});
// clang-format on

// The entry of a kind, 1..9.
constexpr const ProblemKindInfo& problemKind(qint32 kind)
{
    return kProblemKinds[static_cast<std::size_t>(kind - 1)];
}

// A rule that can fill its set: a drawn set needs as many distinct pairs within its bounds as
// it has slots, or its draws would never end.
constexpr bool canFill(const ScatteredList&, Operation)
{
    return true;
}
constexpr bool canFill(const DrawnPairs& rule, Operation operation)
{
    qint32 fitting = 0;
    for (qint32 a = rule.first.low; a <= rule.first.high && fitting < rule.count; ++a) {
        for (qint32 b = rule.second.low; b <= rule.second.high && fitting < rule.count; ++b) {
            const qint32 result = resultOf(operation, a, b);
            fitting += result >= rule.result.low && result <= rule.result.high ? 1 : 0;
        }
    }
    return fitting >= rule.count;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kProblemKinds.size(); ++i) {
            const ProblemKindInfo& info = kProblemKinds[i];
            const bool fills =
                std::visit([&](const auto& rule) { return canFill(rule, info.sign); }, info.rule);
            if (info.kind != static_cast<qint32>(i) + 1 || info.setSize() < 1 || info.setSize() > kMaxProblems
                || !fills)
                return false;
        }
        return true;
    }(),
    "kinds are numbered from 1 in order, and each fills a set of 1 to 100 problems");

// The decimal kinds close the table, so the one-decimal display applies from the first of them
// on, to any higher kind as well; every lower kind shows whole numbers.
inline constexpr qint32 kFirstDecimalKind = [] {
    qint32 first = 0;
    for (const ProblemKindInfo& info : kProblemKinds)
        if (info.decimal && first == 0)
            first = info.kind;
    return first;
}();
static_assert(kFirstDecimalKind > 0, "some kind is shown with decimals");
static_assert(
    [] {
        for (const ProblemKindInfo& info : kProblemKinds)
            if (info.decimal != (info.kind >= kFirstDecimalKind))
                return false;
        return true;
    }(),
    "the decimal kinds close the table");

constexpr bool isDecimalKind(qint32 kind)
{
    return kind >= kFirstDecimalKind;
}
