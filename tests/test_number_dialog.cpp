// The number entry dialog: its questions and proposals, the selection and focus rules across
// openings, the keypad under the mouse, Enter and its errors, and the ways it closes.

#include "app_fixture.h"
#include "modal_helpers.h"
#include "texts.h"

#include <QAccessible>
#include <QInputMethodQueryEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <private/qinputmethod_p.h>
#include <qpa/qplatforminputcontext.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the number dialog through its real modal loop and checks what ends up in InputValue. A
// test hands ask() a question and a step; ask() sets InputMode, queues the step and blocks in
// ShowModal while the step types, clicks and compares. Keypad input is made of mouse events sent
// to the keypad widget, with keys looked up by name. The forms, InputMode and InputValue are
// globals shared with the application, so the order of openings within a test matters: the first
// and later ones treat the proposal differently.
const QString kCountPrompt = u"もんだいすうは→"_s;
const QString kSecondsPrompt = u"なんびょうにしますか→"_s;

// Compares the characters, not the pointers, so names built at run time work too. The match is
// exact and case-sensitive; -1 means there is no such key.
int keyIndex(const char* name)
{
    for (int i = 0; i < Form2->TouchKeyboard1.keyCount(); ++i) {
        if (qstrcmp(Form2->TouchKeyboard1.key(i).name, name) == 0)
            return i;
    }
    return -1;
}

// The point is in the keypad's own coordinates, which is what mouse() and the touch events expect.
// The name must be one the keypad has. For "5", in row 2 and column 1 of cells of about 79 × 59,
// it comes to roughly (118, 147).
QPoint keyCentre(const char* name)
{
    return Form2->TouchKeyboard1.keyButton(keyIndex(name))->geometry().center();
}

// The event goes to the keypad itself, not to the button under the point, so the keypad has to
// find the key from the position. `held` is the state after the event: the left button for a press
// or a move, none for a release.
void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QWidget* pad = &Form2->TouchKeyboard1;
    QMouseEvent event(type, at, pad->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so a test can compare the text right after a tap.
    QCoreApplication::sendEvent(pad, &event);
}

// Taps keypad keys with the mouse, as a child would with a finger.
void tap(std::initializer_list<const char*> keys)
{
    for (const char* k : keys) {
        mouse(QEvent::MouseButtonPress, keyCentre(k), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, keyCentre(k), Qt::NoButton);
    }
}

} // namespace

// Each test starts with the main window shown by setUp. The tests that pass a step to ask() make
// their checks inside it, while the dialog is up, and look at InputValue once it has closed.
class TestNumberDialog : public fixture::AppSuite {
    Q_OBJECT

    void setUp() override { Form1->Show(); }

private Q_SLOTS:
    void questions_data();
    void questions();
    void firstOpeningSelectsTheProposal();
    void laterOpeningAddsToTheProposal();
    void keypadKeys_data();
    void keypadKeys();
    void keypadCodesReachTheHandler_data();
    void keypadCodesReachTheHandler();
    void pressFollowsThePointer();
    void fingerTypesLikeTheMouse();
    void notAWholeNumber_data();
    void notAWholeNumber();
    void typedMarkupIsReportedAsTyped_data();
    void typedMarkupIsReportedAsTyped();
    void modifiersWithEnterAccept_data();
    void modifiersWithEnterAccept();
    void closeBoxStoresNothing();
    void escapeDoesNothing();
    void promptBoxFocus();
    void inputBoxTakesPlainKeys();
    void tapAsksForNoOnScreenKeyboard();
    void keypadLayout();

private:
    int ask(qint32 mode, std::function<void(TForm2*)> whileOpen);
    // Static, so that a lambda without captures can call it. A failed check returns from this
    // function only, and the caller still goes on to close the dialog.
    static void checkKeys();
};

// Opens the dialog for a question and runs `whileOpen` inside it; returns ShowModal's result.
int TestNumberDialog::ask(qint32 mode, std::function<void(TForm2*)> whileOpen)
{
    // Set before ShowModal, because the prompt and the proposal depend on it.
    InputMode = mode;
    bool ran = false;
    // Queued before ShowModal, which does not return until the dialog closes. That blocking also
    // keeps `ran` and the test's own captured locals alive while the step uses them.
    modals.whenUp<TForm2>([&ran, whileOpen](TForm2* dialog) {
        ran = true;
        // A failed QCOMPARE in the step returns from the step alone, not from the test, so control
        // comes back here with the dialog possibly still open.
        whileOpen(dialog);
        if (dialog->isVisible())
            dialog->Close(); // the test's own checks failed; do not hang
    });
    const int result = Form2->ShowModal();
    if (!ran)
        qWarning("the dialog never came up");
    return result;
}

// Mode 1 proposes 10 and mode 3 proposes 3; `stored` serves both as the text expected in the box
// and as the value expected after Enter.
void TestNumberDialog::questions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("stored");
    QTest::newRow("count") << 1 << kCountPrompt << 10;
    QTest::newRow("seconds") << 3 << kSecondsPrompt << 3;
}

// Enter at once stores the proposal; the caption and the prompt fit the question.
void TestNumberDialog::questions()
{
    QFETCH(int, mode);
    QFETCH(QString, prompt);
    QFETCH(int, stored);
    const int result = ask(mode, [&](TForm2* d) {
        QCOMPARE(d->caption(), texts::kDialogCaption);
        QCOMPARE(d->Edit1.text(), prompt);
        QCOMPARE(d->Edit2.text(), QString::number(stored));
        tap({"Enter"});
    });
    // The result is mrCancel even though Enter stored the number, just as when the dialog is
    // closed without storing. Only InputValue tells the two apart.
    QCOMPARE(result, mrCancel);
    QCOMPARE(InputValue, stored);
    QVERIFY(!Form2->isVisible());
}

// The selected proposal is replaced by the first key: "10" becomes "7", not "107".
void TestNumberDialog::firstOpeningSelectsTheProposal()
{
    ask(1, [](TForm2* d) {
        // Focus arrives through the event loop after the dialog is shown, so the test waits for it
        // before typing; keypad keys go to the box that holds it.
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        QCOMPARE(d->Edit2.selectedText(), u"10"_s);
        tap({"7"});
        QCOMPARE(d->Edit2.text(), u"7"_s);
        tap({"Enter"});
    });
    QCOMPARE(InputValue, 7);
}

void TestNumberDialog::laterOpeningAddsToTheProposal()
{
    // Uses up the first opening, the one that selects the proposal.
    ask(1, [](TForm2*) { tap({"Enter"}); });
    ask(1, [](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        QCOMPARE(d->Edit2.text(), u"10"_s);
        QVERIFY(!d->Edit2.hasSelectedText());
        // The cursor stands behind the two digits, so 5 is appended: "10" becomes "105".
        QCOMPARE(d->Edit2.cursorPosition(), 2);
        tap({"5"});
        QCOMPARE(d->Edit2.text(), u"105"_s);
        tap({"Enter"});
    });
    QCOMPARE(InputValue, 105);
}

void TestNumberDialog::keypadKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("stored");
    // Numbers below 1 are raised to 1 when stored, not refused: 0 and -5 both give 1.
    QTest::newRow("0 stores 1") << QStringList{u"0"_s} << 1;
    QTest::newRow("-5 stores 1") << QStringList{u"Subtract"_s, u"5"_s} << 1;
    QTest::newRow("+5 stores 5") << QStringList{u"Add"_s, u"5"_s} << 5;
    // The first erase removes the selected "10" as a whole; the second finds an empty box and must
    // do no harm.
    QTest::newRow("erase then 42") << QStringList{u"Backspace"_s, u"Backspace"_s, u"4"_s, u"2"_s} << 42;
    QTest::newRow("all digits") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s,
                                               u"6"_s, u"7"_s, u"8"_s, u"9"_s}
                                << 123456789;
}

void TestNumberDialog::keypadKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(int, stored);
    ask(1, [&](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        // The temporary byte array lives until the end of the full statement, and tap() has
        // finished with the pointer by then.
        for (const QString& k : keys)
            tap({k.toLatin1().constData()});
        tap({"Enter"});
    });
    QCOMPARE(InputValue, stored);
}

// The digit codes run from 0x60 upwards, so 7 gives 0x67, not the code of the 7 in the keyboard's
// top row. Erase and Enter have the ordinary codes of those keys.
void TestNumberDialog::keypadCodesReachTheHandler_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("0") << u"0"_s << 0x60;
    QTest::newRow("1") << u"1"_s << 0x61;
    QTest::newRow("2") << u"2"_s << 0x62;
    QTest::newRow("3") << u"3"_s << 0x63;
    QTest::newRow("4") << u"4"_s << 0x64;
    QTest::newRow("5") << u"5"_s << 0x65;
    QTest::newRow("6") << u"6"_s << 0x66;
    QTest::newRow("7") << u"7"_s << 0x67;
    QTest::newRow("8") << u"8"_s << 0x68;
    QTest::newRow("9") << u"9"_s << 0x69;
    QTest::newRow("multiply") << u"Multiply"_s << 0x6A;
    QTest::newRow("add") << u"Add"_s << 0x6B;
    QTest::newRow("subtract") << u"Subtract"_s << 0x6D;
    QTest::newRow("decimal") << u"Decimal"_s << 0x6E;
    QTest::newRow("divide") << u"Divide"_s << 0x6F;
    QTest::newRow("erase") << u"Backspace"_s << 0x08;
    QTest::newRow("enter") << u"Enter"_s << 0x0D;
}

// The keypad's keys come to the dialog's key handler with the numeric keypad's own codes.
void TestNumberDialog::keypadCodesReachTheHandler()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    QList<int> received;
    // The capture copies the dialog's own handler before the assignment replaces it, so the
    // wrapper can record the code and then let the dialog act as usual. The code is noted first
    // because the handler receives it by reference and may change it.
    Form2->Edit2.OnKeyDown = [&received, handler = Form2->Edit2.OnKeyDown](TObject* sender, quint16& k,
                                                                           TShiftState shift) {
        received << k;
        handler(sender, k, shift);
    };
    ask(1, [&](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        tap({key.toLatin1().constData()});
        // Enter closes the dialog by itself; after the other keys it is still open.
        if (d->isVisible())
            d->Close();
    });
    // Comparing the whole list also catches a key that is reported twice or brings another code
    // along.
    QCOMPARE(received, QList<int>{code});
}

// A press moved to another key types that key; a press ended off the keys types nothing;
// the keypad never holds the focus; a double-click is a press like any other.
void TestNumberDialog::pressFollowsThePointer()
{
    ask(3, [](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        // One erase clears the selected "3", so the following checks start from an empty box.
        tap({"Backspace"});
        QCOMPARE(d->Edit2.text(), QString());
        mouse(QEvent::MouseButtonPress, keyCentre("8"), Qt::LeftButton);
        QVERIFY(d->TouchKeyboard1.keyButton(keyIndex("8"))->isDown());
        // Sliding with the button held moves the pressed look from 8 to 9, and only the key under
        // the release types: the box gets "9", not "8" or "89".
        mouse(QEvent::MouseMove, keyCentre("9"), Qt::LeftButton);
        QVERIFY(!d->TouchKeyboard1.keyButton(keyIndex("8"))->isDown());
        QVERIFY(d->TouchKeyboard1.keyButton(keyIndex("9"))->isDown());
        mouse(QEvent::MouseButtonRelease, keyCentre("9"), Qt::NoButton);
        QCOMPARE(d->Edit2.text(), u"9"_s);
        mouse(QEvent::MouseButtonPress, keyCentre("4"), Qt::LeftButton);
        // (-20, -20) lies outside the keypad, so the press on 4 is dropped and no key stays
        // pressed.
        mouse(QEvent::MouseMove, QPoint(-20, -20), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, QPoint(-20, -20), Qt::NoButton);
        QCOMPARE(d->Edit2.text(), u"9"_s);
        QCOMPARE(d->TouchKeyboard1.pressedKey(), -1);
        mouse(QEvent::MouseButtonPress, keyCentre("1"), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, keyCentre("1"), Qt::NoButton);
        // Qt delivers the second press of a quick pair as a double-click event instead of a press.
        // If the keypad ignored it, the box would read "91" instead of "911".
        mouse(QEvent::MouseButtonDblClick, keyCentre("1"), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, keyCentre("1"), Qt::NoButton);
        QCOMPARE(d->Edit2.text(), u"911"_s);
        QCOMPARE(QApplication::focusWidget(), &d->Edit2);
        tap({"Enter"});
    });
    QCOMPARE(InputValue, 911);
}

// A finger on a touch screen presses, slides and lifts like the mouse.
void TestNumberDialog::fingerTypesLikeTheMouse()
{
    // Static, so that the device is created once and lasts beyond this call.
    static QPointingDevice* screen = QTest::createTouchDevice();
    ask(1, [](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        QWidget* pad = &d->TouchKeyboard1;
        // Each touchEvent() temporary sends its event when it is destroyed at the end of the
        // statement, so press, move and release arrive as separate events. The point number 0 ties
        // them to one finger.
        QTest::touchEvent(pad, screen).press(0, keyCentre("Backspace"), pad);
        QTest::touchEvent(pad, screen).release(0, keyCentre("Backspace"), pad);
        QTest::touchEvent(pad, screen).press(0, keyCentre("4"), pad);
        // The finger comes down on 4 and slides to 6, so only 6 is typed.
        QTest::touchEvent(pad, screen).move(0, keyCentre("6"), pad);
        QTest::touchEvent(pad, screen).release(0, keyCentre("6"), pad);
        QTRY_COMPARE(d->Edit2.text(), u"6"_s);
        QCOMPARE(QApplication::focusWidget(), &d->Edit2);
        tap({"Enter"});
    });
    QCOMPARE(InputValue, 6);
}

// The keys are tapped after one erase has cleared the proposal. The row "empty" erases once more
// in a box that is already empty, and "too large" is one above the largest int.
void TestNumberDialog::notAWholeNumber_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.5") << QStringList{u"1"_s, u"Decimal"_s, u"5"_s} << u"1.5"_s;
    QTest::newRow("3*2") << QStringList{u"3"_s, u"Multiply"_s, u"2"_s} << u"3*2"_s;
    QTest::newRow("4/2") << QStringList{u"4"_s, u"Divide"_s, u"2"_s} << u"4/2"_s;
    QTest::newRow("5+") << QStringList{u"5"_s, u"Add"_s} << u"5+"_s;
    QTest::newRow("empty") << QStringList{u"Backspace"_s} << QString();
    QTest::newRow("too large") << QStringList{u"2"_s, u"1"_s, u"4"_s, u"7"_s, u"4"_s,
                                              u"8"_s, u"3"_s, u"6"_s, u"4"_s, u"8"_s}
                               << u"2147483648"_s;
}

// The error report over the dialog; after OK the dialog is as it was and nothing is stored.
void TestNumberDialog::notAWholeNumber()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    // A value that neither the proposal nor any row would give, so any store shows up.
    InputValue = 42;
    modal::Report report;
    ask(1, [&](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        tap({"Backspace"});
        for (const QString& k : keys)
            tap({k.toLatin1().constData()});
        QCOMPARE(d->Edit2.text(), text);
        // Must be queued before Enter: the report is modal, and the tap on Enter returns only
        // after the report has been accepted.
        modals.acceptNextReport(report);
        tap({"Enter"});
        QVERIFY(report.seen);
        QVERIFY(d->isVisible());
        QCOMPARE(d->Edit2.text(), text);
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        // The cursor is back in the box without a selection, so the next key adds to the faulty
        // text instead of replacing it.
        QVERIFY(!d->Edit2.hasSelectedText());
        QCOMPARE(InputValue, 42);
        d->Close();
    });
    QCOMPARE(report.title, u"Zelvorin"_s);
    // The report shows the conversion's own message with a full stop added.
    QCOMPARE(report.text, texts::notAWholeNumber(text) + u'.');
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons, 1);
    QCOMPARE(report.owner, Form2);
    QCOMPARE(InputValue, 42);
}

// Text typed on a keyboard that looks like markup is shown in the report character for character,
// never rendered.
void TestNumberDialog::typedMarkupIsReportedAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("bold") << u"<b>7</b>"_s;
    QTest::newRow("entity") << u"&lt;7&gt;"_s;
    QTest::newRow("image") << u"<img src=x>"_s;
    QTest::newRow("line break") << u"1<br>2"_s;
}

void TestNumberDialog::typedMarkupIsReportedAsTyped()
{
    QFETCH(QString, typed);
    modal::Report report;
    ask(1, [&](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        // The proposal is still selected at this first opening, so the typed text replaces it and
        // the box holds nothing else.
        QTest::keyClicks(&d->Edit2, typed);
        QCOMPARE(d->Edit2.text(), typed);
        modals.acceptNextReport(report);
        QTest::keyClick(&d->Edit2, Qt::Key_Return);
        QVERIFY(report.seen);
        d->Close();
    });
    QCOMPARE(report.text, texts::notAWholeNumber(typed) + u'.');
    // Under Qt's automatic text format, a message box may take text with tags for rich text and
    // render it; plain text rules that out.
    QCOMPARE(report.format, Qt::PlainText);
}

// Keys and modifiers travel through the table as plain ints and are cast back to Qt's types in the
// test.
void TestNumberDialog::modifiersWithEnterAccept_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
}

void TestNumberDialog::modifiersWithEnterAccept()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ask(1, [&](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        // "0x1F" replaces the proposal and converts to 31, so a stored 10 would show that the
        // typing was lost.
        QTest::keyClicks(&d->Edit2, u"0x1F"_s);
        QTest::keyClick(&d->Edit2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    QCOMPARE(InputValue, 31);
}

void TestNumberDialog::closeBoxStoresNothing()
{
    const int result = ask(1, [](TForm2* d) {
        tap({"5"});
        // Closes the native window rather than calling the form's Close(), so the request takes
        // the route a window system uses. The typed 5 is in the box but must not reach InputValue.
        d->windowHandle()->close(); // what the close box, the system menu and Alt+F4 send
    });
    QCOMPARE(result, mrCancel);
    QCOMPARE(InputValue, 0);
    QVERIFY(!Form2->isVisible());
}

// Esc neither closes the dialog nor changes its text. A dialog asked to close stays up until
// the step that asked returns to its modal loop, so a second step, queued behind the key,
// shows that the dialog still waits.
void TestNumberDialog::escapeDoesNothing()
{
    // Written without ask(), which closes a dialog that is still visible as soon as its step
    // returns and so would leave no time for a second step.
    InputMode = 1;
    bool focusedOnInput = false, upAfterEsc = false;
    QString textAfterEsc;
    modals.whenUp<TForm2>([&](TForm2* d) {
        // The outcome is kept in a flag instead of being checked with a macro, which would return
        // early on failure, before the second step that closes the dialog is queued.
        focusedOnInput = QTest::qWaitFor([&] { return QApplication::focusWidget() == &d->Edit2; });
        QTest::keyClick(&d->Edit2, Qt::Key_Escape);
        // Queued from within the first step, so it runs only if the modal loop is still going
        // after the key.
        modals.whenUp<TForm2>([&](TForm2* d) {
            upAfterEsc = true;
            textAfterEsc = d->Edit2.text();
            d->Close();
        });
    });
    Form2->ShowModal();
    // Checked after the dialog has closed, so a failure cannot leave it open.
    QVERIFY(focusedOnInput);
    QVERIFY(upAfterEsc);
    QCOMPARE(textAfterEsc, u"10"_s);
    QCOMPARE(InputValue, 0);
}

// A click into the prompt box moves the focus there: keys and Enter change nothing. A click back
// resumes typing without selecting; Tab selects. The dialog reopens with the focus where it was.
void TestNumberDialog::promptBoxFocus()
{
    ask(1, [](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        QTest::mouseClick(&d->Edit1, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &d->Edit1);
        // Keypad keys follow the focus. The prompt box is read-only, so 3 changes nothing, and
        // Enter there does not accept.
        tap({"3", "Enter"});
        QVERIFY(d->isVisible());
        QCOMPARE(d->Edit1.text(), kCountPrompt);
        QCOMPARE(d->Edit2.text(), u"10"_s);
        // The point lies inside the box, which is 97 × 31. A focus change by mouse leaves the text
        // unselected, where Tab selects it all.
        QTest::mouseClick(&d->Edit2, Qt::LeftButton, {}, QPoint(80, 15));
        QCOMPARE(QApplication::focusWidget(), &d->Edit2);
        QVERIFY(!d->Edit2.hasSelectedText());
        QTest::mouseClick(&d->Edit1, Qt::LeftButton);
        QTest::keyClick(&d->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &d->Edit2);
        QCOMPARE(d->Edit2.selectedText(), u"10"_s);
        // Leaves the focus in the prompt box at closing, which the next opening must keep.
        QTest::mouseClick(&d->Edit1, Qt::LeftButton);
        d->Close();
    });
    QCOMPARE(InputValue, 0);
    // The other question changes the prompt, but not which box has the focus.
    ask(3, [](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit1);
        QCOMPARE(d->Edit1.text(), kSecondsPrompt);
        d->Close();
    });
}

// The input box takes digits as typed: no input method, no validator; " 12" reaches the
// conversion as it stands.
void TestNumberDialog::inputBoxTakesPlainKeys()
{
    // The attribute is only the widget's setting; the query below checks the answer that an input
    // method really receives.
    QVERIFY(!Form2->Edit2.testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodQueryEvent query(Qt::ImEnabled); // what an input method asks the focused box
    QCoreApplication::sendEvent(&Form2->Edit2, &query);
    QVERIFY(!query.value(Qt::ImEnabled).toBool());
    // Without a validator, signs, blanks and markup reach the box, and judging them is left to the
    // conversion on Enter.
    QCOMPARE(Form2->Edit2.validator(), nullptr);
    QCOMPARE(Form2->Edit2.inputMethodHints(), Qt::ImhNone);
    ask(1, [](TForm2* d) {
        QTRY_COMPARE(QApplication::focusWidget(), &d->Edit2);
        // The blank stays in the text, and the conversion skips it: " 12" is stored as 12.
        QTest::keyClicks(&d->Edit2, u" 12"_s);
        QCOMPARE(d->Edit2.text(), u" 12"_s);
        QTest::keyClick(&d->Edit2, Qt::Key_Return);
    });
    QCOMPARE(InputValue, 12);
}

namespace {

// Stands in for the platform's input method, as a tablet's has one: counts the requests to show
// its on-screen keyboard.
class OnScreenKeyboard : public QPlatformInputContext {
public:
    // Qt uses this test hook in place of the platform's context as long as the pointer is set. Qt
    // does not own the object, so the destructor has to clear the pointer before it dangles.
    OnScreenKeyboard() { QInputMethodPrivate::get(QGuiApplication::inputMethod())->testContext = this; }
    ~OnScreenKeyboard() override
    {
        QInputMethodPrivate::get(QGuiApplication::inputMethod())->testContext = nullptr;
    }
    bool isValid() const override { return true; }
    // Only counts; nothing appears on the screen.
    void showInputPanel() override { ++requests; }

    int requests = 0;
};

} // namespace

// A tap on the box, the keypad's own, brings up no other keyboard over the dialog; a tap on
// another kind of box still does.
void TestNumberDialog::tapAsksForNoOnScreenKeyboard()
{
    // Installed before the dialog opens and removed when the test returns, so it catches the
    // requests of both boxes below.
    OnScreenKeyboard platformKeyboard;
    ask(1, [&](TForm2* d) {
        // Clicked twice because a style can ask for the on-screen keyboard only when the clicked
        // box already had the focus.
        QTest::mouseClick(&d->Edit2, Qt::LeftButton, Qt::NoModifier, d->Edit2.rect().center());
        QTest::mouseClick(&d->Edit2, Qt::LeftButton, Qt::NoModifier, d->Edit2.rect().center());
        // The clicks dropped the selection, so 7 is added to "10". The step leaves the dialog
        // open, and ask() closes it.
        tap({"7"});
        QCOMPARE(d->Edit2.text(), u"107"_s);
    });
    QCOMPARE(platformKeyboard.requests, 0);
    // Shows that the count of 0 does not come from requests being switched off for the whole
    // application. The ordinary box below then raises the count to 1, which proves that the
    // counter works.
    QVERIFY(qApp->autoSipEnabled());
    TEdit other(Form1);
    other.show();
    QTest::mouseClick(&other, Qt::LeftButton);
    QCOMPARE(platformKeyboard.requests, 1);
}

void TestNumberDialog::keypadLayout()
{
    QCOMPARE(Form2->size(), QSize(339, 403));
    QCOMPARE(Form2->TouchKeyboard1.geometry(), QRect(8, 80, 318, 297));
    QCOMPARE(Form2->Edit1.geometry(), QRect(16, 24, 209, 31));
    QCOMPARE(Form2->Edit2.geometry(), QRect(231, 24, 97, 31));
    QVERIFY(Form2->Edit1.isReadOnly());
    // A click can focus the prompt box but Tab cannot; the input box accepts both. The keypad
    // takes no focus at all, so a tap never pulls it away from the box being typed in.
    QCOMPARE(Form2->Edit1.focusPolicy(), Qt::ClickFocus);
    QCOMPARE(Form2->Edit2.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(Form2->TouchKeyboard1.focusPolicy(), Qt::NoFocus);
    ask(1, [](TForm2* d) {
        checkKeys();
        d->Close();
    });
}

void TestNumberDialog::checkKeys()
{
    // The grid has 5 rows of 4 cells. Add and Enter span two rows and 0 spans two columns, so 17
    // keys fill all 20 cells.
    struct Expected {
        const char* name;
        QString caption;
        int row, column, rowSpan, columnSpan;
    };
    // clang-format off
    const Expected keys[] = {
        {"Backspace", texts::kEraseKey, 0, 0, 1, 1}, {"Divide", u"/"_s, 0, 1, 1, 1},
        {"Multiply", u"*"_s, 0, 2, 1, 1},            {"Subtract", u"-"_s, 0, 3, 1, 1},
        {"7", u"7"_s, 1, 0, 1, 1},                   {"8", u"8"_s, 1, 1, 1, 1},
        {"9", u"9"_s, 1, 2, 1, 1},                   {"Add", u"+"_s, 1, 3, 2, 1},
        {"4", u"4"_s, 2, 0, 1, 1},                   {"5", u"5"_s, 2, 1, 1, 1},
        {"6", u"6"_s, 2, 2, 1, 1},                   {"1", u"1"_s, 3, 0, 1, 1},
        {"2", u"2"_s, 3, 1, 1, 1},                   {"3", u"3"_s, 3, 2, 1, 1},
        {"Enter", texts::kEnterKey, 3, 3, 2, 1},     {"0", u"0"_s, 4, 0, 1, 2},
        {"Decimal", u"."_s, 4, 2, 1, 1},
    };
    // clang-format on
    QCOMPARE(Form2->TouchKeyboard1.keyCount(), 17);
    // Whole-number division gives cells of 79 × 59 and leaves 2 pixels over in each direction,
    // which the tolerances below absorb. Enter, in row 3 and column 3 over two rows, is expected
    // near left 237 and top 177, about 118 high.
    const int cellW = 318 / 4, cellH = 297 / 5;
    for (const Expected& e : keys) {
        const int i = keyIndex(e.name);
        // Checked before the index is used to fetch the button; the key's name becomes the failure
        // message.
        QVERIFY2(i >= 0, e.name);
        QPushButton* b = Form2->TouchKeyboard1.keyButton(i);
        QCOMPARE(b->text(), e.caption);
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        // Screen readers announce the key by its caption.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        // The interface may be null, so it is checked before it is asked for the name.
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), e.caption);
        const QRect g = b->geometry();
        QVERIFY(qAbs(g.left() - e.column * cellW) <= 2 && qAbs(g.top() - e.row * cellH) <= 2);
        // Sizes get 4 pixels of play and positions 2, since both edges of a key may shift.
        QVERIFY2(qAbs(g.width() - e.columnSpan * cellW) <= 4 && qAbs(g.height() - e.rowSpan * cellH) <= 4,
                 qPrintable(u"%1: %2x%3"_s.arg(QLatin1StringView(e.name)).arg(g.width()).arg(g.height())));
    }
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestNumberDialog)
#include "test_number_dialog.moc"
