#pragma once

#include "engine/problem_kinds.h"

#include <QTest>

#include <array>

// One benchmark row per kind of problem, named after it, with its number in the column "kind".
inline void addKindRows()
{
    QTest::addColumn<int>("kind");
    static constexpr auto kNames = std::to_array<const char*>(
        {"1 easy addition", "2 easy subtraction", "3 times table", "4 hard addition", "5 hard subtraction",
         "6 multiplication", "7 division", "8 decimal addition", "9 decimal subtraction"});
    static_assert(kNames.size() == kProblemKinds.size(), "a row for every kind");
    for (const ProblemKindInfo& info : kProblemKinds)
        QTest::newRow(kNames[static_cast<std::size_t>(info.kind - 1)]) << info.kind;
}
