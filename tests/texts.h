#pragma once

// Japanese texts of the program that several tests expect, each written out once. The files
// are UTF-8 and every character is the program's own: full-width signs, digits and brackets,
// and the ideographic space (U+3000) where a blank stands.

#include <QString>
#include <QStringList>

namespace texts {

using namespace Qt::StringLiterals;

// The main window's captions, which a screen reader also speaks as the controls' names.
inline const QString kEquals = u"＝"_s;                     // Label1
inline const QString kProblemsInAll = u"問中"_s;            // Label2, after the number of problems
inline const QString kProblemNumber = u"問目"_s;            // Label3, after the current problem's
inline const QString kSeconds = u"秒間"_s;                  // Label5, after the waiting time
inline const QString kStart = u"スタート"_s;                // Button1
inline const QString kQuit = u"おしまい"_s;                 // Button2
inline const QString kChooseProblems = u"もんだいえらび"_s; // RadioGroup1
inline const QString kSetCount = u"もんだいすうをきめる（１００問まで）"_s; // CheckBox1
inline const QString kSetWaitingTime = u"まちじかんをきめる"_s;             // CheckBox2

// The main window's hints, which show when the pointer rests on their control.
inline const QString kChooseProblemsHint = u"もんだいをえらびます"_s;                           // RadioGroup1
inline const QString kSetCountHint = u"チェックで　なんもんやるかをきめます"_s;                 // CheckBox1
inline const QString kSetWaitingTimeHint = u"チェックで　こたえをだすまでのじかんをきめます"_s; // CheckBox2
inline const QString kStartHint = u"れんしゅうをはじめます"_s;                                  // Button1
inline const QString kQuitHint = u"おしまいにします"_s;                                         // Button2
inline const QString kWaitingTimeHint = u"こたえがでるまでのじかんです"_s;                      // Edit7

// The radio group's items: the kinds of problem, 1 to 9.
inline const QStringList kProblemKinds = {
    u"やさしいたしざん"_s,   u"やさしいひきざん"_s,   u"九九"_s,
    u"むずかしいたしざん"_s, u"むずかしいひきざん"_s, u"かけざん"_s,
    u"わりざん"_s,           u"小数のたしざん"_s,     u"小数のひきざん"_s};

// The operator sign of the additions.
inline const QString kPlus = u"＋"_s;

// The message at the end of a drill.
inline const QString kEndMessage = u"ぜんぶ　おしまいです。"_s;

// The number dialog's caption, and the keys of its keypad that are words.
inline const QString kDialogCaption = u"かずの　にゅうりょく"_s;
inline const QString kEraseKey = u"けす"_s;
inline const QString kEnterKey = u"エンター"_s;

// The conversion error's message for `text`; an error report adds a full stop.
inline QString notAWholeNumber(const QString& text)
{
    return u"'"_s + text + u"' は整数ではありません"_s;
}

} // namespace texts
