// The main window as FormCreate leaves it: texts, defaults, hints, layout, fonts, focus and
// Tab order; and the controls' events.

#include "app_fixture.h"
#include "texts.h"

#include <QFontInfo>
#include <QHelpEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Qt Test runs the slots in the order declared, and feeds three of them from the function of the
// same name ending in _data. Each test counts on a freshly made Form1 and starting globals: the
// Tab test leaves item 5 selected, yet the radio test after it begins with item 0. Tests of focus,
// mouse and tool tips show the window and wait until it is exposed; the others read the form
// without showing it.
class TestMainWindow : public fixture::AppSuite {
    Q_OBJECT

private Q_SLOTS:
    void textsAfterCreate_data();
    void textsAfterCreate();
    void defaultsAfterCreate();
    void hints_data();
    void hints();
    void hintShowsOverTheControl();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void clientSizeAndFieldStyles();
    void numberFieldsAreFixedPitch();
    void editsTakeNoTabFocus();
    void focusStartsOnStartAndTabOrder();
    void spaceOnStartStartsADrill();
    void radioClickOnlyWhenSelectionMoves();
    void quitClosesTheProgram();
};

void TestMainWindow::textsAfterCreate_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("Edit1") << u"Edit1"_s << QString();
    QTest::newRow("Edit2") << u"Edit2"_s << QString();
    QTest::newRow("Edit3") << u"Edit3"_s << QString();
    QTest::newRow("Edit4") << u"Edit4"_s << QString();
    QTest::newRow("Edit5") << u"Edit5"_s << QString();
    QTest::newRow("Edit6") << u"Edit6"_s << QString();
    // The one number field filled from the start: it shows the default waiting time, the 3 that
    // defaultsAfterCreate finds in WaitSeconds.
    QTest::newRow("Edit7") << u"Edit7"_s << u"3"_s;
    // "ｽﾀｰﾄﾎﾞﾀﾝ" in half-width katakana, the voiced mark a character of its own.
    QTest::newRow("Edit8") << u"Edit8"_s << u"もんだいをえらんでｽﾀｰﾄﾎﾞﾀﾝをおしてね"_s;
    QTest::newRow("Label1") << u"Label1"_s << texts::kEquals;
    QTest::newRow("Label2") << u"Label2"_s << texts::kProblemsInAll;
    QTest::newRow("Label3") << u"Label3"_s << texts::kProblemNumber;
    QTest::newRow("Label5") << u"Label5"_s << texts::kSeconds;
    QTest::newRow("Button1") << u"Button1"_s << texts::kStart;
    QTest::newRow("Button2") << u"Button2"_s << texts::kQuit;
    QTest::newRow("RadioGroup1") << u"RadioGroup1"_s << texts::kChooseProblems;
    QTest::newRow("CheckBox1") << u"CheckBox1"_s << texts::kSetCount;
    QTest::newRow("CheckBox2") << u"CheckBox2"_s << texts::kSetWaitingTime;
    QTest::newRow("caption") << u"Form1"_s << u"Zelvorin Ver.2.12"_s;
}

void TestMainWindow::textsAfterCreate()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    // findChild looks only at descendants, so the form needs a branch of its own for the "caption"
    // row.
    QWidget* w = control == u"Form1"_s ? Form1 : Form1->findChild<QWidget*>(control);
    QVERIFY(w);
    // Each kind of widget keeps its text in a different property, so the type decides what is
    // read. Form1 matches none of the casts and falls through to the window title. A control of a
    // new kind would land there too, and needs its own branch before it gets a row.
    QString shown;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        shown = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(w))
        shown = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        shown = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        shown = group->title();
    else
        shown = w->windowTitle();
    QCOMPARE(shown, text);
}

void TestMainWindow::defaultsAfterCreate()
{
    QCOMPARE(SetSize, 100);
    QCOMPARE(WaitSeconds, 3);
    // Kinds count from one and radio items from zero, so kind 1 belongs to the item index 0
    // checked below.
    QCOMPARE(ProblemKind, 1);
    // Off is 0, but on is -1, not 1, as the browser test sees after a count has been set.
    // Comparisons with 1 would miss it.
    QCOMPARE(CountLimitOn, 0);
    QCOMPARE(CountLimit, 10);
    QCOMPARE(DrillPhase, 0);
    QCOMPARE(ProblemNo, 0);
    QCOMPARE(OperatorSign, QString());
    QCOMPARE(Problems[1].Answer, 0.0);
    QCOMPARE(Form1->RadioGroup1.itemIndex(), 0);
    QCOMPARE(Form1->RadioGroup1.items(), texts::kProblemKinds);
    // Filled column by column: three columns of three.
    for (int i = 0; i < 9; ++i) {
        const QRect r = Form1->RadioGroup1.button(i)->geometry();
        const QRect first = Form1->RadioGroup1.button(i % 3)->geometry();
        // Integer division finds the top of the item's column. For i = 5, 5 % 3 = 2 gives the item
        // in the same row of the first column, and 5 / 3 * 3 = 3 the item at the head of the
        // second column.
        const QRect top = Form1->RadioGroup1.button(i / 3 * 3)->geometry();
        QCOMPARE(r.top(), first.top());
        QCOMPARE(r.left(), top.left());
    }
    // The equalities in the loop would also hold if all nine buttons lay on one spot. These two
    // checks make the columns run to the right and the rows downwards.
    QVERIFY(Form1->RadioGroup1.button(3)->x() > Form1->RadioGroup1.button(0)->x());
    QVERIFY(Form1->RadioGroup1.button(1)->y() > Form1->RadioGroup1.button(0)->y());
    QVERIFY(!Form1->CheckBox1.isChecked());
    QVERIFY(!Form1->CheckBox2.isChecked());
    QVERIFY(!Form1->Timer1.enabled());
    // The timer counts in milliseconds: the 3 seconds of WaitSeconds, already set while the timer
    // is still off.
    QCOMPARE(Form1->Timer1.interval(), 3000);
    QCOMPARE(Application->hintPause(), 200);
    QCOMPARE(Application->hintColor(), QColor(0, 255, 255));
    // Checks that the colour has reached the palette Qt paints tool tips with, and not just the
    // Application's own setting.
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 255, 255));
}

void TestMainWindow::hints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("RadioGroup1") << u"RadioGroup1"_s << texts::kChooseProblemsHint;
    QTest::newRow("CheckBox1") << u"CheckBox1"_s << texts::kSetCountHint;
    QTest::newRow("CheckBox2") << u"CheckBox2"_s << texts::kSetWaitingTimeHint;
    QTest::newRow("Button1") << u"Button1"_s << texts::kStartHint;
    QTest::newRow("Button2") << u"Button2"_s << texts::kQuitHint;
    QTest::newRow("Edit7") << u"Edit7"_s << texts::kWaitingTimeHint;
    // These controls must have no hint at all. Each name serves both as the row's tag and as the
    // control to look up.
    for (const char* none : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit8", "Label1",
                             "Label2", "Label3", "Label5", "Panel1", "Panel2"})
        QTest::newRow(none) << QString::fromLatin1(none) << QString();
}

void TestMainWindow::hints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    QCOMPARE(Form1->findChild<QWidget*>(control)->toolTip(), hint);
}

// A rest of the pointer (Qt's tool-tip event) over a radio item shows the group's hint; over a
// label, nothing. The rest takes the hint pause.
void TestMainWindow::hintShowsOverTheControl()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Qt asks the style how long the pointer must rest, so this shows that the hint pause of 200
    // ms is really in force.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 200);
    // Sends the event that Qt would send after the pause, so the test need not wait for it.
    // sendEvent returns after the widget has handled the event, which is why the tip can be
    // checked straight away. The event carries the same point twice, in the widget's and in screen
    // coordinates.
    const auto rest = [](QWidget* w) {
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &event);
    };
    rest(Form1->RadioGroup1.button(4));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), texts::kChooseProblemsHint);
    QToolTip::hideText();
    // Qt may take a moment to remove a tip, hence the polling. If the old one were still up, the
    // check on the label would take it for the label's own.
    QTRY_VERIFY(!QToolTip::isVisible());
    // Neither Label2 nor Panel2 around it has a hint, so handing the event up to the panel brings
    // no text either.
    rest(&Form1->Label2);
    QVERIFY(!QToolTip::isVisible());
    rest(&Form1->Edit7);
    QCOMPARE(QToolTip::text(), texts::kWaitingTimeHint);
}

void TestMainWindow::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place"); // relative to the parent; a label's size is only designed
    const auto row = [](const char* control, const char* parent, QRect place) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(parent) << place;
    };
    // The numbers are x, y, width and height. Places inside a panel count from the panel's corner:
    // Edit3 at (280, 112) in Panel1 stands at (312, 376) in the form.
    row("Panel1", "Form1", {32, 264, 641, 281});
    row("Label1", "Panel1", {216, 120, 49, 48});
    row("Edit1", "Panel1", {41, 24, 129, 61});
    row("Edit2", "Panel1", {246, 24, 146, 61});
    row("Edit3", "Panel1", {280, 112, 305, 69});
    row("Edit4", "Panel1", {176, 24, 64, 61});
    row("Edit8", "Panel1", {16, 200, 609, 37});
    // The top edge at 167 is two pixels above the end of RadioGroup1, which runs from 8 to 8 + 161
    // = 169.
    row("Panel2", "Form1", {32, 167, 641, 74});
    row("Label2", "Panel2", {118, 24, 56, 27});
    row("Label3", "Panel2", {319, 24, 56, 27});
    row("Label5", "Panel2", {535, 24, 56, 27});
    row("Edit5", "Panel2", {33, 8, 79, 41});
    row("Edit6", "Panel2", {232, 8, 81, 41});
    row("Edit7", "Panel2", {432, 8, 97, 41});
    row("Button1", "Form1", {93, 647, 252, 73});
    row("Button2", "Form1", {464, 647, 129, 73});
    // Reaches 16 pixels past the client area and lies over Panel2's top edge.
    row("RadioGroup1", "Form1", {32, 8, 698, 161});
    row("CheckBox1", "Form1", {37, 576, 370, 17});
    row("CheckBox2", "Form1", {464, 576, 225, 17});
}

void TestMainWindow::controlsStandWhereDesigned()
{
    QFETCH(QString, control);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    auto* w = Form1->findChild<QWidget*>(control);
    QVERIFY(w);
    // The parent is compared first because the place is relative to it: the same numbers in
    // another panel would be another spot on the form.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A label stands at its place and sizes itself to its text, which it shows whole.
        QCOMPARE(w->pos(), place.topLeft());
        const QFontMetrics metrics(label->font());
        // Measured with the label's own font, so a larger font or a longer text must widen the
        // label. More room than needed is accepted.
        QVERIFY(w->width() >= metrics.horizontalAdvance(label->text()));
        QVERIFY(w->height() >= metrics.height());
        return;
    }
    QCOMPARE(w->geometry(), place);
}

void TestMainWindow::clientSizeAndFieldStyles()
{
    // The form is narrower than its contents: RadioGroup1 ends at 32 + 698 = 730. A window that
    // grew to fit the group would fail here.
    QCOMPARE(Form1->size(), QSize(714, 760));
    // Edit1 is the exception among the form's edits; the loop below requires the other seven to be
    // read-only.
    QVERIFY(!Form1->Edit1.isReadOnly());
    for (TEdit* e : {&Form1->Edit2, &Form1->Edit3, &Form1->Edit4, &Form1->Edit5, &Form1->Edit6, &Form1->Edit7,
                     &Form1->Edit8})
        QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
    QCOMPARE(Form1->Edit1.palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(Form1->Edit8.palette().color(QPalette::Text), QColor(128, 0, 128));
    QVERIFY(Form1->Edit3.font().bold());
    // pixelSize() is -1 for a font sized in points, so this also proves that the size was given in
    // pixels, as the fixed pixel layout needs.
    QCOMPARE(Form1->Edit3.font().pixelSize(), 61);
    QCOMPARE(Form1->Button1.font().pixelSize(), 12);
}

void TestMainWindow::numberFieldsAreFixedPitch()
{
    // Every character a number field shows has the same width, so blank-padded operands line
    // up. (The Japanese gothic faces are dual-width: half-width characters are all alike.)
    for (TEdit* e : {&Form1->Edit1, &Form1->Edit2, &Form1->Edit3, &Form1->Edit4, &Form1->Edit5, &Form1->Edit6,
                     &Form1->Edit7}) {
        const QFontMetrics metrics(e->font());
        const int digit = metrics.horizontalAdvance(u'0');
        // Blank, point and minus matter as much as the digits. With a narrower blank, a padded "
        // 7" would no longer end under the last digit of "123".
        for (QChar c : u" 123456789.-"_s)
            QVERIFY2(metrics.horizontalAdvance(c) == digit, qPrintable(QFontInfo(e->font()).family() + c));
    }
    // Asked for by the design's own face, which the IPA face stands in for where it is missing.
    QCOMPARE(Form1->Edit1.font().family(), u"ＭＳ ゴシック"_s);
    // QFont gives the family asked for, QFontInfo the one found. The test therefore needs a
    // machine that has IPAGothic and lacks the design's face.
    QCOMPARE(QFontInfo(Form1->Edit1.font()).family(), u"IPAGothic"_s);
    // Japanese texts have a face that holds them.
    QVERIFY(QFontMetrics(Form1->Edit8.font()).inFontUcs4(U'も'));
    QVERIFY(QFontMetrics(Form1->font()).inFontUcs4(U'ス'));
}

void TestMainWindow::editsTakeNoTabFocus()
{
    // With ClickFocus the mouse can still put the cursor in an edit, but Tab passes over it. That
    // is why no edit appears in the Tab order tested next. The search also reaches the edits
    // inside the panels.
    for (TEdit* e : Form1->findChildren<TEdit*>())
        QCOMPARE(e->focusPolicy(), Qt::ClickFocus);
}

void TestMainWindow::focusStartsOnStartAndTabOrder()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The focus arrives when the window is activated, which can be later than its exposure, so it
    // is polled for.
    QTRY_COMPARE(QApplication::focusWidget(), &Form1->Button1);
    // The full circle from Button1 back to Button1 takes five Tabs. The radio group is a single
    // stop, here its item 0, which is selected at the start.
    QWidget* expected[] = {&Form1->Button2, Form1->RadioGroup1.button(0), &Form1->CheckBox1,
                           &Form1->CheckBox2, &Form1->Button1};
    for (QWidget* next : expected) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The selected item, not the first, takes the focus by Tab.
    Form1->RadioGroup1.setItemIndex(5);
    // The circle ended on Button1: the first Tab leads to Button2, the second into the radio
    // group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->RadioGroup1.button(5));
}

void TestMainWindow::spaceOnStartStartsADrill()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_COMPARE(QApplication::focusWidget(), &Form1->Button1);
    QTest::keyClick(&Form1->Button1, Qt::Key_Space);
    // The first problem is up as soon as the key has been handled, with no timer tick needed;
    // before that the phase was 0 and Edit6 empty.
    QCOMPARE(DrillPhase, PhaseProblemShown);
    QCOMPARE(Form1->Edit6.text(), u"1"_s);
}

void TestMainWindow::radioClickOnlyWhenSelectionMoves()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    int clicks = 0;
    // Replaces the group's handler with one that counts and then calls the form's own. Without
    // that call ProblemKind would not follow the selection, and the checks on it below would fail.
    Form1->RadioGroup1.OnClick = [&](TObject* sender) {
        ++clicks;
        Form1->RadioGroup1Click(sender);
    };
    QTest::mouseClick(Form1->RadioGroup1.button(0), Qt::LeftButton); // already selected
    QCOMPARE(clicks, 0);
    QTest::mouseClick(Form1->RadioGroup1.button(4), Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // Item index 4 is kind 5, one more than the index.
    QCOMPARE(ProblemKind, 5);
    // A second click on the same item leaves the selection where it is, so the count must stay at
    // 1.
    QTest::mouseClick(Form1->RadioGroup1.button(4), Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // Items run down the columns, so Down leads from item 4 to item 5 just below it. A move by key
    // must reach the handler just as a click does.
    QTest::keyClick(Form1->RadioGroup1.button(4), Qt::Key_Down); // arrows move the selection
    QCOMPARE(Form1->RadioGroup1.itemIndex(), 5);
    QCOMPARE(ProblemKind, 6);
    QCOMPARE(clicks, 2);
}

void TestMainWindow::quitClosesTheProgram()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->Button1.click();
    int exitCode = -1;
    // Queued so that the click happens inside exec(). A quit requested before the loop runs would
    // have nothing to end, and exec() would then wait on.
    QTimer::singleShot(0, Form1, [] { Form1->Button2.click(); });
    exitCode = QApplication::exec(); // the program's loop, ended by おしまい mid-drill
    QCOMPARE(exitCode, 0);
    QVERIFY(!Form1->isVisible());
}

// Supplies main() with the QApplication that widgets need. The .moc include has to follow because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
