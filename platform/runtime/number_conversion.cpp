#include "platform/runtime/number_conversion.h"

#include "platform/runtime/exception.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// True when the exact value of a finite, non-negative double lies exactly halfway between two
// multiples of 10^-decimals. Written as odd × 2^e, such a value has e = -(decimals + 1): only
// then is value × 2 × 10^decimals an odd whole number.
bool isExactHalf(double magnitude, int decimals)
{
    if (magnitude == 0.0)
        return false;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction × 2^exponent
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    exponent += std::countr_zero(mantissa);
    return exponent == -(decimals + 1);
}

// Adds one unit in the last place to a text of decimal digits with an optional point.
void incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The digits of a finite, non-negative double with `decimals` digits after the point, rounded
// correctly from its exact binary value (a value that is not an exact half has only one nearest
// result). std::to_chars does that; a standard library without it for doubles (the browser
// build's libc++) has a printf that does the same.
std::string printFixed(double magnitude, int decimals)
{
    // 309 digits before the point, the point and the decimals fit with room to spare.
    char buffer[400];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    return std::string(buffer, static_cast<std::size_t>(length));
#endif
}

std::string fixedDigits(double magnitude, int decimals)
{
    if (!isExactHalf(magnitude, decimals))
        return printFixed(magnitude, decimals);
    // An exact half has exactly decimals + 1 digits after the point, the last a 5: print them
    // exactly, drop the 5 and round the magnitude up.
    std::string digits = printFixed(magnitude, decimals + 1);
    digits.pop_back();
    if (!digits.empty() && digits.back() == '.')
        digits.pop_back();
    incrementDigits(digits);
    return digits;
}

} // namespace

QString FixedText(double value, int width, int decimals)
{
    decimals = std::clamp(decimals, 0, 18);
    QString text;
    if (std::isnan(value)) {
        text = u"NAN"_s;
    } else if (std::isinf(value)) {
        text = value < 0 ? u"-INF"_s : u"INF"_s;
    } else {
        const std::string digits = fixedDigits(std::fabs(value), decimals);
        if (value < 0)
            text += u'-';
        text += QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
    }
    if (text.size() < width)
        text.prepend(QString(width - text.size(), u' '));
    return text;
}

QString IntToStr(qint32 value)
{
    return QString::number(value);
}

std::optional<qint32> tryStrToInt(QStringView text)
{
    qsizetype pos = 0;
    const qsizetype end = text.size();
    while (pos < end && text[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos < end && (text[pos] == u'$' || text[pos] == u'x' || text[pos] == u'X')) {
        base = 16;
        ++pos;
    } else if (pos + 1 < end && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    if (pos == end)
        return std::nullopt; // nothing, blanks alone, a sign or a prefix without digits

    // The magnitude may reach 2^31 for a negative number; anything larger is out of range.
    constexpr std::uint64_t limit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    for (; pos < end; ++pos) {
        const char16_t c = text[pos].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    if (negative)
        return static_cast<qint32>(-static_cast<std::int64_t>(magnitude));
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(magnitude);
}

QString notAnIntegerMessage(const QString& text)
{
    return u"'"_s + text + u"' は整数ではありません"_s;
}

qint32 StrToInt(const QString& text)
{
    if (const auto value = tryStrToInt(text))
        return *value;
    throw EConvertError(notAnIntegerMessage(text));
}
