// The texts of the number fields: FixedText, TrimZeros, AlignRight4 and the display rules.

#include "engine/drill_state.h"
#include "engine/number_text.h"
#include "platform/runtime/number_conversion.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// FixedText(value, 3, 1) computed from the exact binary value with integer arithmetic, halves
// away from zero: an independent reference for the decimal kinds.
QString exactOneDecimal(double value)
{
    // The test value < 0 is false for -0.0, so negative zero gets no sign here, which is also what
    // the negative zero rows expect of FixedText.
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    int exponent = 0;
    // frexp splits the magnitude into a fraction in [0.5, 1) and a power of two. A double carries
    // 53 significant bits, so scaling the fraction by 2^53 gives an integer and the cast loses
    // nothing. For 0.25 the fraction is 0.5 and the exponent -1, hence mantissa 2^52 and shift 54.
    // Zero gives 0 for both parts and passes through unharmed.
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent; // magnitude = mantissa / 2^shift
    using u128 = unsigned __int128;
    u128 tenths;
    // No fractional bits are left at this size, so a left shift gives the exact whole number. The
    // shifts in both branches must stay within 128 bits; the smallest nonzero magnitude the tests
    // pass, about 0.1, needs a shift of 56.
    if (shift <= 0) {
        tenths = (u128(mantissa) << -shift) * 10;
    } else {
        const u128 scaled = u128(mantissa) * 10;
        const u128 denominator = u128(1) << shift;
        tenths = scaled / denominator;
        // Comparing twice the remainder with the denominator finds the half without any rounding.
        // For 0.25 the quotient is 2 and the doubled remainder equals the denominator, so it
        // becomes 3 tenths; 0.35 is stored just below the half and stays at 3.
        if ((scaled % denominator) * 2 >= denominator)
            ++tenths;
    }
    const auto whole = static_cast<std::uint64_t>(tenths / 10);
    const auto tenth = static_cast<std::uint64_t>(tenths % 10);
    QString text = (negative ? u"-"_s : QString()) + QString::number(whole) + u'.' + QString::number(tenth);
    return text.rightJustified(3, u' ');
}

// The decimal text of a whole number of tenths, trailing zero and bare point dropped.
QString tenthsText(int tenths)
{
    // The sign is taken before abs() because integer division would lose it: -5 / 10 is 0, yet the
    // text must be "-0.5".
    const QString sign = tenths < 0 ? u"-"_s : QString();
    tenths = std::abs(tenths);
    return tenths % 10 == 0 ? sign + QString::number(tenths / 10)
                            : sign + QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
}

} // namespace

// Each _data slot fills the table for the slot it is named after, which runs once per row. Several
// of the functions tested deliver their text through the global DisplayText, so the tests check
// that variable as well as return values.
class TestNumberText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init() { resetDrillState(); }

    void fixedText_data();
    void fixedText();
    void wholeNumberRule_data();
    void wholeNumberRule();
    void decimalRule_data();
    void decimalRule();
    void trimZerosWithoutPointKeepsDisplayText();
    void alignRight4_data();
    void alignRight4();
    void alignRight4OfDisplayTextItself();
    void everyDecimalSetValue();
};

void TestNumberText::fixedText_data()
{
    // Column names and types must agree with the QFETCH lines of fixedText(), and each row streams
    // its values in this column order.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("width is a minimum") << 100.0 << 2 << 0 << u"100"_s;
    QTest::newRow("zero, one decimal") << 0.0 << 3 << 1 << u"0.0"_s;
    // 2.5, 0.5 and 12.5 are exact in binary and tell rounding away from zero from rounding to
    // even, which would give 2, 0 and 12.
    QTest::newRow("2.5 rounds up") << 2.5 << 2 << 0 << u" 3"_s;
    QTest::newRow("0.5 rounds up") << 0.5 << 2 << 0 << u" 1"_s;
    QTest::newRow("12.5 rounds up") << 12.5 << 2 << 0 << u"13"_s;
    QTest::newRow("3.5 rounds up") << 3.5 << 2 << 0 << u" 4"_s;
    QTest::newRow("0.25 rounds up") << 0.25 << 3 << 1 << u"0.3"_s;
    // Rounding must go by the stored binary value. 0.35 * 10 comes out as exactly 3.5 in double
    // arithmetic, so scaling first and then rounding would wrongly show 0.4.
    QTest::newRow("0.35 is below the half") << 0.35 << 3 << 1 << u"0.3"_s;
    QTest::newRow("9.95 is below the half") << 9.95 << 3 << 1 << u"9.9"_s;
    QTest::newRow("9.75 carries") << 9.75 << 3 << 1 << u"9.8"_s;
    // A carry may lengthen the text beyond the width: five characters here for a width of 3.
    QTest::newRow("99.95 is above the half, carries") << 99.95 << 3 << 1 << u"100.0"_s;
    QTest::newRow("9.5 carries into a new digit") << 9.5 << 2 << 0 << u"10"_s;
    QTest::newRow("99.5 carries into a new digit") << 99.5 << 2 << 0 << u"100"_s;
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << 3 << 1 << u"0.3"_s;
    QTest::newRow("0.3-0.1") << 0.3 - 0.1 << 3 << 1 << u"0.2"_s;
    QTest::newRow("negative") << -1.0 << 2 << 0 << u"-1"_s;
    QTest::newRow("negative half") << -2.5 << 2 << 0 << u"-3"_s;
    QTest::newRow("negative, one decimal") << -12.25 << 3 << 1 << u"-12.3"_s;
    QTest::newRow("negative zero has no sign") << -0.0 << 2 << 0 << u" 0"_s;
    QTest::newRow("negative zero, one decimal") << -0.0 << 3 << 1 << u"0.0"_s;
    // Large values must be written out digit by digit, where a general number format would switch
    // to something like 1e+20.
    QTest::newRow("no exponent") << 1e20 << 2 << 0 << u"100000000000000000000"_s;
    QTest::newRow("width 0") << 7.0 << 0 << 0 << u"7"_s;
}

void TestNumberText::fixedText()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FixedText(value, width, decimals), text);
}

void TestNumberText::wholeNumberRule_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("secondAndAnswer");
    QTest::newRow("0") << 0.0 << u" 0"_s << u"   0"_s << u" 0"_s;
    QTest::newRow("5") << 5.0 << u" 5"_s << u"   5"_s << u" 5"_s;
    QTest::newRow("12") << 12.0 << u"12"_s << u"  12"_s << u"12"_s;
    QTest::newRow("81") << 81.0 << u"81"_s << u"  81"_s << u"81"_s;
    QTest::newRow("100") << 100.0 << u"100"_s << u" 100"_s << u"100"_s;
    QTest::newRow("-1") << -1.0 << u"-1"_s << u"  -1"_s << u"-1"_s;
}

void TestNumberText::wholeNumberRule()
{
    QFETCH(double, value);
    QFETCH(QString, fixed);
    QFETCH(QString, first);
    QFETCH(QString, secondAndAnswer);
    // Kinds 1 to 7 share the whole-number rule; decimalRule() covers kinds 8 and 9.
    for (int kind = 1; kind <= 7; ++kind) {
        QCOMPARE(FixedText(value, 2, 0), fixed);
        QCOMPARE(firstOperandText(value, kind), first);
        QCOMPARE(DisplayText, first);
        // The marker is a text no operand produces, so a write by secondOperandText would show. It
        // has to be set after the check of firstOperandText and before answerText, since both of
        // those do write DisplayText.
        DisplayText = u"untouched"_s;
        QCOMPARE(secondOperandText(value, kind), secondAndAnswer);
        QCOMPARE(DisplayText, u"untouched"_s);
        QCOMPARE(answerText(value, kind), secondAndAnswer);
        QCOMPARE(DisplayText, secondAndAnswer);
    }
}

void TestNumberText::decimalRule_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("first");
    QTest::newRow("0") << 0.0 << u"0.0"_s << u"0"_s << u"   0"_s;
    QTest::newRow("0.1") << 0.1 << u"0.1"_s << u"0.1"_s << u" 0.1"_s;
    QTest::newRow("0.30000000000000004") << 0.30000000000000004 << u"0.3"_s << u"0.3"_s << u" 0.3"_s;
    QTest::newRow("0.19999999999999998") << 0.19999999999999998 << u"0.2"_s << u"0.2"_s << u" 0.2"_s;
    QTest::newRow("5") << 5.0 << u"5.0"_s << u"5"_s << u"   5"_s;
    QTest::newRow("10") << 10.0 << u"10.0"_s << u"10"_s << u"  10"_s;
    QTest::newRow("12.3") << 12.3 << u"12.3"_s << u"12.3"_s << u"12.3"_s;
    QTest::newRow("30") << 30.0 << u"30.0"_s << u"30"_s << u"  30"_s;
    QTest::newRow("49.9") << 49.9 << u"49.9"_s << u"49.9"_s << u"49.9"_s;
    QTest::newRow("99.8") << 99.8 << u"99.8"_s << u"99.8"_s << u"99.8"_s;
    QTest::newRow("100") << 100.0 << u"100.0"_s << u"100"_s << u" 100"_s;
}

void TestNumberText::decimalRule()
{
    QFETCH(double, value);
    QFETCH(QString, fixed);
    QFETCH(QString, trimmed);
    QFETCH(QString, first);
    QCOMPARE(FixedText(value, 3, 1), fixed);
    // DisplayText is checked straight after each call that writes it, because the next one
    // replaces it: for 5.0 it holds "5" after answerText and "   5" after firstOperandText.
    for (int kind = 8; kind <= 9; ++kind) {
        QCOMPARE(secondOperandText(value, kind), trimmed);
        QCOMPARE(answerText(value, kind), trimmed);
        QCOMPARE(DisplayText, trimmed);
        QCOMPARE(firstOperandText(value, kind), first);
        QCOMPARE(DisplayText, first);
    }
}

void TestNumberText::trimZerosWithoutPointKeepsDisplayText()
{
    // Without a decimal point the zeros belong to the number, and TrimZeros leaves DisplayText as
    // it was; it does not even copy "100" into it.
    DisplayText = u"keep"_s;
    TrimZeros(u"100"_s);
    QCOMPARE(DisplayText, u"keep"_s);
}

void TestNumberText::alignRight4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("aligned");
    QTest::newRow("empty") << QString() << u"    "_s;
    QTest::newRow("one blank") << u" "_s << u"    "_s;
    QTest::newRow("two blanks") << u"  "_s << u"    "_s;
    QTest::newRow("blank 5") << u" 5"_s << u"   5"_s;
    QTest::newRow("two blanks 5") << u"  5"_s << u"   5"_s;
    QTest::newRow("four characters") << u"49.9"_s << u"49.9"_s;
    // Text that is too long loses characters on the left, so the leading digits go: "12345"
    // becomes "2345".
    QTest::newRow("longer keeps the last four") << u"12345"_s << u"2345"_s;
    QTest::newRow("longer with blanks") << u"   123456"_s << u"3456"_s;
    QTest::newRow("inner blank stays") << u" 1 2"_s << u" 1 2"_s;
}

void TestNumberText::alignRight4()
{
    QFETCH(QString, text);
    QFETCH(QString, aligned);
    AlignRight4(text);
    QCOMPARE(DisplayText, aligned);
    QCOMPARE(DisplayText.size(), 4);
}

void TestNumberText::alignRight4OfDisplayTextItself()
{
    const QString samples[] = {u"5"_s, u"  12"_s, u"12345"_s, u"0.1"_s, u" "_s};
    for (const QString& sample : samples) {
        // The argument here is separate from DisplayText, which gives the reference result. The
        // second call passes DisplayText itself, the variable the function writes, and would
        // differ if the input were overwritten before it had been read.
        AlignRight4(QString(sample)); // a copy
        const QString expected = DisplayText;
        DisplayText = sample;
        AlignRight4(DisplayText);
        QCOMPARE(DisplayText, expected);
    }
}

// Every operand a decimal set can hold, and every sum and difference of two of them as doubles:
// the fixed text matches an exact decimal reference, and the field shows the decimal result.
void TestNumberText::everyDecimalSetValue()
{
    // Dividing by 10.0 gives the double nearest to each decimal from 0.0 to 49.9. Multiplying by
    // 0.1 would add an error of its own, as 3 * 0.1 is not 0.3.
    for (int i = 0; i < 500; ++i) {
        const double a = i / 10.0;
        QCOMPARE(FixedText(a, 3, 1), exactOneDecimal(a));
        QCOMPARE(secondOperandText(a, 8), tenthsText(i));
        QCOMPARE(firstOperandText(a, 9), tenthsText(i).rightJustified(4, u' '));
        for (int j = 0; j < 500; ++j) {
            const double b = j / 10.0;
            // The expected texts come from the integers i + j and i - j, free of rounding: 1 and 2
            // give "0.3" although the double sum is 0.30000000000000004. Where j exceeds i the
            // difference is negative, so the sign is tested too.
            const double sum = a + b, difference = a - b;
            if (FixedText(sum, 3, 1) != exactOneDecimal(sum) || answerText(sum, 8) != tenthsText(i + j))
                QFAIL(qPrintable(u"%1 + %2 shows %3"_s.arg(a).arg(b).arg(answerText(sum, 8))));
            if (FixedText(difference, 3, 1) != exactOneDecimal(difference)
                || answerText(difference, 9) != tenthsText(i - j))
                QFAIL(qPrintable(u"%1 - %2 shows %3"_s.arg(a).arg(b).arg(answerText(difference, 9))));
        }
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
