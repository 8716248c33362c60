#pragma once

#include <QtGlobal>

#include <array>

// The nine kinds of problem, in the order of the main window's radio items: kind = item index + 1.
struct ProblemKindInfo {
    qint32 kind;
    const char16_t* caption; // the radio item's text
    char16_t sign;           // OperatorSign of a set of this kind
    qint32 setSize;          // SetSize after a set of this kind is built
    bool decimal;            // shown with one decimal
};

// clang-format off
inline constexpr std::array<ProblemKindInfo, 9> kProblemKinds{{
    {1, u"やさしいたしざん", u'＋', 100, false},
    {2, u"やさしいひきざん", u'－', 55, false},
    {3, u"九九", u'×', 100, false},
    {4, u"むずかしいたしざん", u'＋', 100, false},
    {5, u"むずかしいひきざん", u'－', 100, false},
    {6, u"かけざん", u'×', 100, false},
    {7, u"わりざん", u'÷', 100, false},
    {8, u"小数のたしざん", u'＋', 100, true},
    {9, u"小数のひきざん", u'－', 100, true},
}};
// clang-format on

// The entry of a kind, 1..9.
constexpr const ProblemKindInfo& problemKind(qint32 kind)
{
    return kProblemKinds[static_cast<std::size_t>(kind - 1)];
}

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
