// The window library stand-in: the timer's rules and timetable, forms' creation, the guard
// around handlers with the default error report, and the controls' events. Also the tests'
// own polls for modal windows, which must end with their test.

#include "modal_helpers.h"
#include "platform/base/timer.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/virtual_keys.h"
#include "platform/widgets/application.h"
#include "platform/widgets/check_box.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/form.h"
#include "texts.h"

#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

qint64 nowNs = 0;
qint64 fakeNow()
{
    return nowNs;
}
constexpr qint64 ms = 1'000'000;

// A form whose construction can be made to fail, and which records what its creation
// handler saw.
struct ProbeForm : TForm {
    static inline ProbeForm** reference = nullptr;
    static inline bool failInCreate = false;
    static inline bool referenceWasSet = false;
    ProbeForm()
    {
        OnCreate = [this](TObject*) {
            referenceWasSet = reference && *reference == this;
            if (failInCreate)
                throw Exception(u"broken"_s);
        };
    }
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

    std::optional<TApplication> app;
    modal::Driver modals;

private Q_SLOTS:
    void init()
    {
        nowNs = 5'000 * ms;
        Clock::setSource(&fakeNow);
        app.emplace();
        app->setTitle(u"Zelvorin"_s);
    }
    void cleanup()
    {
        modals.stop();
        app.reset();
        Clock::setSource(nullptr);
    }

    void timerCountdowns();
    void timerKeepsItsTimetable();
    void timerAfterAStallCountsFromNow();
    void timerWithRealTime();
    void createFormStoresTheReferenceFirst();
    void createFormClearsTheReferenceOnFailure();
    void formDestroyedWhileModal();
    void errorReportText_data();
    void errorReportText();
    void handlerErrorIsReportedAndContained();
    void pollEndsWithItsTest();
    void hintsArePlainText_data();
    void hintsArePlainText();
    void checkBoxClicksOncePerChange();
    void editSetTextAndSelection();
    void editKeyDownComesFirst();
    void virtualKeys_data();
    void virtualKeys();
};

// Rules 1 to 3: a tick an interval after the countdown started; on from off and a new interval
// start a fresh countdown; setting what the timer already has changes nothing.
void TestPlatform::timerCountdowns()
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.setInterval(3000);
    timer.setEnabled(true);
    QCOMPARE(timer.dueTime(), nowNs + 3000 * ms);
    nowNs += 1000 * ms;
    timer.setInterval(3000);
    timer.setEnabled(true);
    QCOMPARE(timer.dueTime(), nowNs + 2000 * ms); // unchanged
    timer.setInterval(2000);
    QCOMPARE(timer.dueTime(), nowNs + 2000 * ms); // fresh countdown of the new interval
    nowNs += 500 * ms;
    timer.setEnabled(false);
    timer.setEnabled(true);
    QCOMPARE(timer.dueTime(), nowNs + 2000 * ms);
    nowNs = timer.dueTime();
    timer.fireDueTick();
    QCOMPARE(ticks, 1);
    QCOMPARE(timer.dueTime(), nowNs + 2000 * ms); // periodic
    timer.setEnabled(false);
    timer.fireDueTick();
    QCOMPARE(ticks, 1);
}

// Lateness does not pile up: the next countdown, and an interval set inside a tick, count from
// the moment the tick was due, not from when its handler ran.
void TestPlatform::timerKeepsItsTimetable()
{
    TTimer timer;
    std::vector<qint64> tickTimes;
    timer.OnTimer = [&](TObject*) {
        tickTimes.push_back(nowNs);
        nowNs += 7 * ms; // the handler itself takes time
        timer.setInterval(timer.interval() == 3000 ? 2000 : 3000);
    };
    const qint64 start = nowNs;
    timer.setInterval(3000);
    timer.setEnabled(true);
    for (int i = 0; i < 10; ++i) {
        nowNs = timer.dueTime() + 4 * ms; // every tick arrives late
        timer.fireDueTick();
    }
    for (int i = 0; i < 10; ++i) {
        const qint64 ideal = start + (i / 2) * 5000 * ms + (i % 2 ? 5000 : 3000) * ms;
        QCOMPARE(tickTimes[static_cast<std::size_t>(i)], ideal + 4 * ms);
    }
}

void TestPlatform::timerAfterAStallCountsFromNow()
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.setInterval(1000);
    timer.setEnabled(true);
    nowNs = timer.dueTime() + 60'000 * ms; // suspended for a minute
    timer.fireDueTick();
    QCOMPARE(ticks, 1);
    QCOMPARE(timer.dueTime(), nowNs + 1000 * ms); // no burst of catch-up ticks
}

// The real QTimer behind it delivers the ticks, also inside a nested event loop.
void TestPlatform::timerWithRealTime()
{
    Clock::setSource(nullptr);
    const auto startCounting = [](TTimer& timer, int& ticks) {
        timer.OnTimer = [&ticks](TObject*) { ++ticks; };
        timer.setInterval(30);
        timer.setEnabled(true);
    };
    TTimer timer;
    int ticks = 0;
    startCounting(timer, ticks);
    QTRY_VERIFY(ticks >= 3);
    timer.setEnabled(false);
    const int stopped = ticks;
    // A like timer started now: once it has ticked twice, the stopped one, due before it, would
    // have ticked too.
    TTimer witness;
    int witnessTicks = 0;
    startCounting(witness, witnessTicks);
    QTRY_VERIFY(witnessTicks >= 2);
    QCOMPARE(ticks, stopped);
}

void TestPlatform::createFormStoresTheReferenceFirst()
{
    ProbeForm* form = nullptr;
    ProbeForm::reference = &form;
    ProbeForm::failInCreate = false;
    app->CreateForm(form);
    QVERIFY(ProbeForm::referenceWasSet);
    QCOMPARE(app->mainForm(), form);
    QVERIFY(form->internalWinId() != 0); // the main form has its native window at once
    ProbeForm* second = nullptr;
    ProbeForm::reference = &second;
    app->CreateForm(second);
    QCOMPARE(app->mainForm(), form);
    QCOMPARE(app->forms().size(), std::size_t(2));
}

void TestPlatform::createFormClearsTheReferenceOnFailure()
{
    ProbeForm* form = nullptr;
    ProbeForm::reference = &form;
    ProbeForm::failInCreate = true;
    QVERIFY_THROWS_EXCEPTION(Exception, app->CreateForm(form));
    QVERIFY(ProbeForm::referenceWasSet);
    QCOMPARE(form, nullptr);
    QCOMPARE(app->mainForm(), nullptr);
    ProbeForm::failInCreate = false;
}

void TestPlatform::formDestroyedWhileModal()
{
    auto* form = new TForm;
    QObject context;
    QTimer::singleShot(0, &context, [form] { delete form; });
    QCOMPARE(form->ShowModal(), mrCancel);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestPlatform::errorReportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Japanese ending") << texts::notAWholeNumber(u"1.5"_s)
                                     << texts::notAWholeNumber(u"1.5"_s) + u'.';
    QTest::newRow("letter") << u"abc"_s << u"abc."_s;
    QTest::newRow("digit") << u"abc1"_s << u"abc1."_s;
    QTest::newRow("full stop already") << u"done."_s << u"done."_s;
    QTest::newRow("before the stop in code order") << u"what!"_s << u"what!"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestPlatform::errorReportText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(TApplication::errorReportText(message), shown);
}

// An error that escapes a handler ends it there and is reported; the program goes on.
void TestPlatform::handlerErrorIsReportedAndContained()
{
    TForm* form = nullptr;
    app->CreateForm(form);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    TCheckBox box(form, "Box");
    bool after = false;
    box.OnClick = [&](TObject*) {
        throw EConvertError(texts::notAWholeNumber(u"x"_s));
        after = true;
    };
    modal::Report report;
    modals.acceptNextReport(report);
    box.click();
    QVERIFY(report.seen);
    QVERIFY(!after);
    QCOMPARE(report.title, u"Zelvorin"_s);
    QCOMPARE(report.text, texts::notAWholeNumber(u"x"_s) + u'.');
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons, 1);
    QCOMPARE(report.owner, form);
    QVERIFY(box.isChecked()); // what had changed stays changed
}

// A poll whose window never came ends with its test: it neither presses the next test's message
// box nor writes into the report of a test that has ended.
void TestPlatform::pollEndsWithItsTest()
{
    modal::Report unanswered;
    modal::Driver ended;
    ended.acceptNextReport(unanswered); // the report it waits for never comes
    ended.stop();                       // what cleanup() does
    // The next test's box and its own poll, queued after the dropped one: a poll still armed
    // would be due first and press the box.
    QMessageBox box(QMessageBox::Information, u"Zelvorin"_s, u"next"_s, QMessageBox::Ok);
    modal::Report next;
    modals.acceptNextReport(next);
    box.exec();
    QVERIFY(next.seen);
    QVERIFY(!unanswered.seen);
}

// A hint shows its characters as they are, whatever they look like; white space stays.
void TestPlatform::hintsArePlainText_data()
{
    QTest::addColumn<QString>("hint");
    QTest::newRow("plain") << u"れんしゅうをはじめます"_s;
    QTest::newRow("bold") << u"<b>7</b>"_s;
    QTest::newRow("entity") << u"&amp; <i>x</i>"_s;
    QTest::newRow("ideographic spaces") << u"<p>チェックで\u3000\u3000きめます</p>"_s;
    QTest::newRow("lines") << u"<b>1\n 2</b>"_s;
}

void TestPlatform::hintsArePlainText()
{
    QFETCH(QString, hint);
    TForm* form = nullptr;
    app->CreateForm(form);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    TCheckBox box(form, "Box");
    box.setToolTip(hint);
    box.show();
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &event);
    QVERIFY(QToolTip::isVisible());
    // What the tool tip's label shows: Qt renders a text that might be markup.
    QString shown = QToolTip::text();
    if (Qt::mightBeRichText(shown)) {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    }
    QCOMPARE(shown, hint);
    QToolTip::hideText();
}

void TestPlatform::checkBoxClicksOncePerChange()
{
    TCheckBox box(nullptr, "Box");
    int clicks = 0;
    box.OnClick = [&](TObject* sender) {
        QCOMPARE(sender, &box);
        ++clicks;
    };
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setChecked(true);
    box.setChecked(true);
    QCOMPARE(clicks, 1);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QVERIFY(!box.isChecked());
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Space);
    QCOMPARE(clicks, 3);
    QVERIFY(box.isChecked());
}

void TestPlatform::editSetTextAndSelection()
{
    TEdit edit(nullptr, "Edit");
    edit.assignText(u"abc"_s);
    QCOMPARE(edit.cursorPosition(), 0);
    edit.assignText(QString());
    edit.setSelText(u"10"_s);
    QCOMPARE(edit.text(), u"10"_s);
    QCOMPARE(edit.cursorPosition(), 2);
    QVERIFY(!edit.hasSelectedText());
    edit.selectAll();
    edit.setSelText(u"7"_s);
    QCOMPARE(edit.text(), u"7"_s);
    const QString longText(40'000, u'9');
    edit.assignText(longText);
    QCOMPARE(edit.text().size(), longText.size()); // no length limit
}

void TestPlatform::editKeyDownComesFirst()
{
    TEdit edit(nullptr, "Edit");
    QStringList seen;
    edit.OnKeyDown = [&](TObject*, quint16& key, TShiftState) {
        seen << (QString::number(key) + u':' + edit.text());
        if (key == VirtualKey::Numpad0 + 5)
            key = 0; // a handler may swallow a key
    };
    QTest::keyClick(&edit, Qt::Key_4);
    QTest::keyClick(&edit, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    // Shift+Return: the Shift key itself arrives first, as on a hardware keyboard.
    QCOMPARE(seen, QStringList({u"52:"_s, u"101:4"_s, u"16:4"_s, u"13:4"_s}));
    QCOMPARE(edit.text(), u"4"_s);
}

void TestPlatform::virtualKeys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("code");
    QTest::newRow("Return") << int(Qt::Key_Return) << false << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 13;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << 8;
    QTest::newRow("digit 7") << int(Qt::Key_7) << false << 0x37;
    QTest::newRow("keypad 7") << int(Qt::Key_7) << true << 0x67;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 0x60;
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << true << 0x6F;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << true << 0x6A;
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << true << 0x6D;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << true << 0x6B;
    QTest::newRow("keypad .") << int(Qt::Key_Period) << true << 0x6E;
    QTest::newRow("letter X") << int(Qt::Key_X) << false << 0x58;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0x1B;
    QTest::newRow("unknown") << int(Qt::Key_MediaPlay) << false << 0;
}

void TestPlatform::virtualKeys()
{
    QFETCH(int, qtKey);
    QFETCH(bool, keypad);
    QFETCH(int, code);
    QCOMPARE(int(virtualKeyFromQt(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier)), code);
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
