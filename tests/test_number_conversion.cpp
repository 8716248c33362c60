// The strict text-to-integer conversion: what it accepts, with its value, and what it refuses,
// with its exact message.

#include "platform/runtime/exception.h"
#include "platform/runtime/number_conversion.h"
#include "texts.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Feeds tables of text to StrToInt, which throws on bad input, and to tryStrToInt, which returns
// an optional, and holds both to the same verdict on each row. Each table function fills the rows
// for the test it is named after, which runs once per row. Accepted rows carry the value both must
// give; refused rows carry only the text, since the expected message is built from it. The way
// back, from number to text, is checked at its extremes too.
class TestNumberConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void intToStr();
};

void TestNumberConversion::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << u"12"_s << 12;
    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    QTest::newRow("leading blanks") << u"   12"_s << 12;
    QTest::newRow("plus") << u"+5"_s << 5;
    QTest::newRow("minus") << u"-5"_s << -5;
    QTest::newRow("blanks then sign") << u"  -5"_s << -5;
    QTest::newRow("minus zero") << u"-0"_s << 0;
    QTest::newRow("largest") << u"2147483647"_s << 2147483647;
    // C++ applies the minus after reading the literal, and 2147483648 does not fit an int, so the
    // value is written as long long and then narrowed.
    QTest::newRow("smallest") << u"-2147483648"_s << int(-2147483648LL);
    QTest::newRow("many leading zeros") << u"00000000000000000000042"_s << 42;
    QTest::newRow("$ hex") << u"$1F"_s << 31;
    QTest::newRow("x hex") << u"x1f"_s << 31;
    QTest::newRow("X hex") << u"X1F"_s << 31;
    QTest::newRow("0x hex") << u"0x1F"_s << 31;
    QTest::newRow("0X hex") << u"0XaB"_s << 171;
    QTest::newRow("signed hex") << u"-$1F"_s << -31;
    QTest::newRow("plus hex") << u"+0x10"_s << 16;
    QTest::newRow("largest hex") << u"$7FFFFFFF"_s << 2147483647;
    // 80000000 in hex is 2147483648, which fits only with the minus; the same digits without it
    // stand among the refused texts.
    QTest::newRow("smallest hex") << u"-$80000000"_s << int(-2147483648LL);
    QTest::newRow("hex with leading zeros") << u"$000000000001"_s << 1;
}

void TestNumberConversion::accepted()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
    // Comparing with a filled optional keeps a real 0, as from "-0", apart from an empty result.
    QCOMPARE(tryStrToInt(text), std::optional<qint32>(value));
}

void TestNumberConversion::rejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << u"   "_s;
    QTest::newRow("trailing blank") << u"12 "_s;
    QTest::newRow("point") << u"1.5"_s;
    QTest::newRow("times") << u"3*2"_s;
    QTest::newRow("divide") << u"4/2"_s;
    QTest::newRow("trailing plus") << u"5+"_s;
    QTest::newRow("sign alone") << u"-"_s;
    QTest::newRow("two signs") << u"--5"_s;
    QTest::newRow("blank after sign") << u"- 5"_s;
    QTest::newRow("tab before") << u"\t5"_s;
    // Written as escapes: each looks like a blank or a digit that is accepted.
    QTest::newRow("no-break space before") << u"\u00A05"_s;
    QTest::newRow("ideographic space before") << u"\u30005"_s;
    QTest::newRow("full-width digits") << u"\uFF11\uFF12"_s;
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("trailing letters") << u"12abc"_s;
    QTest::newRow("too large") << u"2147483648"_s;
    QTest::newRow("too small") << u"-2147483649"_s;
    QTest::newRow("far too large") << u"99999999999999999999"_s;
    // One above the largest int: it must be refused, not wrapped round to -2147483648.
    QTest::newRow("hex too large") << u"$80000000"_s;
    QTest::newRow("hex far too large") << u"$FFFFFFFFFF"_s;
    QTest::newRow("$ alone") << u"$"_s;
    QTest::newRow("0x alone") << u"0x"_s;
    QTest::newRow("signed prefix alone") << u"-x"_s;
    QTest::newRow("hex digit in decimal") << u"1F"_s;
    QTest::newRow("bad hex digit") << u"$1G"_s;
    QTest::newRow("double prefix") << u"$0x1"_s;
}

void TestNumberConversion::rejected()
{
    QFETCH(QString, text);
    QVERIFY(!tryStrToInt(text).has_value());
    try {
        StrToInt(text);
        // Reached only when StrToInt returns normally, so a missing exception fails the row.
        QFAIL("no error raised");
    } catch (const EConvertError& error) {
        QCOMPARE(error.message(), texts::notAWholeNumber(text));
    }
}

void TestNumberConversion::intToStr()
{
    QCOMPARE(IntToStr(1), u"1"_s);
    QCOMPARE(IntToStr(55), u"55"_s);
    // The smallest int is built by subtraction because 2147483648 alone is no int literal.
    QCOMPARE(IntToStr(-2147483647 - 1), u"-2147483648"_s);
}

QTEST_GUILESS_MAIN(TestNumberConversion)
#include "test_number_conversion.moc"
