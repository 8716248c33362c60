// Holds the strict text-to-integer conversion to a reference written another way: the text is
// taken apart with std::string_view, the count of significant digits settles the range before
// any arithmetic, and std::from_chars does the arithmetic. The input's bytes are read as UTF-8,
// as Latin-1 and as raw UTF-16 code units, so that full-width digits, odd spaces, lone
// surrogates and NULs occur as well as plain ASCII.

#include "platform/runtime/exception.h"
#include "platform/runtime/number_conversion.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

std::optional<std::int64_t> reference(QStringView text)
{
    // Every character of an accepted text is ASCII.
    std::string ascii;
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii += char(c.unicode());
    }
    std::string_view rest = ascii;
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

    bool negative = false;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (rest.starts_with(prefix)) {
            base = 16;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    const std::string_view digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(digits) != std::string_view::npos)
        return std::nullopt;

    // Leading zeros count for nothing; one zero stays for the number zero.
    rest.remove_prefix(std::min(rest.find_first_not_of('0'), rest.size() - 1));
    // 2^31 has 10 decimal and 8 hexadecimal digits: anything longer is out of range.
    if (rest.size() > (base == 10 ? 10u : 8u))
        return std::nullopt;
    std::int64_t magnitude = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return value;
}

[[noreturn]] void fail(const char* what, const QString& text)
{
    std::string units;
    for (const QChar c : text)
        units += ' ' + std::to_string(c.unicode());
    std::fprintf(stderr, "%s for the text of %lld UTF-16 units:%s\n", what,
                 static_cast<long long>(text.size()), units.c_str());
    std::abort();
}

void check(const QString& text)
{
    const std::optional<std::int64_t> expected = reference(text);

    // An exactly sized copy, so that reading past the view's end is a heap overflow.
    const qsizetype size = text.size();
    const auto exact = std::make_unique<char16_t[]>(std::size_t(size));
    std::copy_n(text.utf16(), size, exact.get());
    const std::optional<qint32> got = tryStrToInt(QStringView(exact.get(), size));
    if (got.has_value() != expected.has_value())
        fail(got ? "tryStrToInt accepts a wrong text" : "tryStrToInt refuses a good text", text);
    if (got && *got != *expected)
        fail("tryStrToInt gives a wrong value", text);

    try {
        const qint32 value = StrToInt(text);
        if (!expected)
            fail("StrToInt accepts a wrong text", text);
        if (value != *expected)
            fail("StrToInt gives a wrong value", text);
    } catch (const EConvertError& error) {
        if (expected)
            fail("StrToInt refuses a good text", text);
        if (error.message() != u"'"_s + text + u"' は整数ではありません"_s)
            fail("StrToInt's message is wrong", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    check(QString::fromUtf8(bytes, qsizetype(size)));
    check(QString::fromLatin1(bytes, qsizetype(size)));
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    if (!units.isEmpty())
        std::memcpy(units.data(), data, std::size_t(units.size()) * sizeof(char16_t));
    check(units);
    return 0;
}
