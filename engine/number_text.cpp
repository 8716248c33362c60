/*
 * Turns operands and answers into display text, passing intermediate results through the shared
 * DisplayText, which the next formatting call may overwrite.
 */
#include "engine/number_text.h"

#include "engine/drill_state.h"
#include "engine/problem_kinds.h"
#include "platform/runtime/number_conversion.h"

void TrimZeros(QString text)
{
    // Without this guard, a whole number such as "100" would be cut to "1".
    if (!text.contains(u'.'))
        return;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    DisplayText = text;
}

void AlignRight4(QString text)
{
    while (text.size() >= 2 && text.front() == u' ')
        text.remove(0, 1);
    // For "12", padding gives six characters and the cut keeps two blanks; "12345" would lose its
    // 1.
    text.prepend(QString(4, u' '));
    DisplayText = text.right(4);
}

QString firstOperandText(double left, qint32 kind)
{
    if (isDecimalKind(kind)) {
        TrimZeros(FixedText(left, 3, 1));
        AlignRight4(DisplayText);
    } else {
        AlignRight4(FixedText(left, 2, 0));
    }
    return DisplayText;
}

QString secondOperandText(double right, qint32 kind)
{
    // Returns directly, so DisplayText keeps its earlier content.
    if (!isDecimalKind(kind))
        return FixedText(right, 2, 0);
    TrimZeros(FixedText(right, 3, 1));
    return DisplayText;
}

QString answerText(double answer, qint32 kind)
{
    if (isDecimalKind(kind))
        TrimZeros(FixedText(answer, 3, 1));
    else
        DisplayText = FixedText(answer, 2, 0);
    return DisplayText;
}
