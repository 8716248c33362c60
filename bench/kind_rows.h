#pragma once

#include <QTest>

// One benchmark row per kind of problem, named after it, with its number in the column "kind".
inline void addKindRows()
{
    QTest::addColumn<int>("kind");
    const char* names[] = {"1 easy addition", "2 easy subtraction", "3 times table",
                           "4 hard addition", "5 hard subtraction", "6 multiplication",
                           "7 division",      "8 decimal addition", "9 decimal subtraction"};
    for (int kind = 1; kind <= 9; ++kind)
        QTest::newRow(names[kind - 1]) << kind;
}
