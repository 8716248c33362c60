#pragma once

#include <QString>

// The texts of the three large number fields. TrimZeros and AlignRight4 work on their own copy
// of the argument and leave their result in DisplayText, so AlignRight4(DisplayText) is safe.

// Drops the zeros at the end of the decimals, then a bare point: "10.0" gives "10", "0.0" "0".
// A text without a point leaves DisplayText as it was.
void TrimZeros(QString text);

// Right-aligns a text in exactly four characters: leading blanks go (a last single character
// stays), four blanks go in front, and the last four characters remain.
void AlignRight4(QString text);

// The display rules, chosen by kind: one decimal from kind 8 on, whole numbers below. Each
// leaves DisplayText as its rule says and returns the field's text.
QString firstOperandText(double left, qint32 kind);
QString secondOperandText(double right, qint32 kind);
QString answerText(double answer, qint32 kind);
