#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The run-time library's conversions between numbers and texts.

// Fixed-point text of a number: rounded to `decimals` digits after the point, an exact half
// rounding away from zero; "-" in front of a value below zero (never for zero or negative zero);
// blanks on the left up to `width` characters, never shortened. The point is always ".".
QString FixedText(double value, int width, int decimals);

// Decimal text of a whole number, without blanks: 1, 55, 100, -7.
QString IntToStr(qint32 value);

// The strict text-to-integer conversion: leading blanks (U+0020), an optional sign, then either
// decimal digits or a hexadecimal number after "$", "x", "X", "0x" or "0X"; nothing may follow,
// and the value must fit a signed 32-bit integer. Raises EConvertError with the message
// "'<text>' は整数ではありません" for anything else.
qint32 StrToInt(const QString& text);

// The same conversion without the error: the value, or nothing.
std::optional<qint32> tryStrToInt(QStringView text);

// The conversion error's message for a text.
QString notAnIntegerMessage(const QString& text);
