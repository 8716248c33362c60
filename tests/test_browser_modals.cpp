// The modal windows as a browser runs them, where no event loop can run inside another: the
// settings show the number window and return at once, the rest of the setting runs once it has
// closed, and the error report stays up over the number window after the key that raised it
// has been handled. What the user sees and what is stored are as with nested loops.

#include "app_fixture.h"
#include "modal_helpers.h"
#include "texts.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

class TestBrowserModals : public fixture::AppSuite {
    Q_OBJECT

    void setUp() override
    {
        TApplication::setNestedLoops(false);
        Form1->Show();
    }

private Q_SLOTS:
    void cleanupTestCase() { TApplication::setNestedLoops(true); }

    void settingsAskWithoutALoop_data();
    void settingsAskWithoutALoop();
    void errorReportWithoutALoop();
    void drillGoesOnBehindTheNumberWindow();
};

void TestBrowserModals::settingsAskWithoutALoop_data()
{
    QTest::addColumn<bool>("count"); // the count's check box, else the waiting time's
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::addColumn<QString>("shown"); // in Edit5 or Edit7 afterwards
    QTest::newRow("count 20") << true << std::optional(u"20"_s) << u"20"_s;
    QTest::newRow("count 150 gives 100") << true << std::optional(u"150"_s) << u"100"_s;
    QTest::newRow("count, closed before any entry") << true << std::optional<QString>() << u"10"_s;
    QTest::newRow("waiting time 5") << false << std::optional(u"5"_s) << u"5"_s;
    QTest::newRow("waiting time 0 gives 1") << false << std::optional(u"0"_s) << u"1"_s;
}

void TestBrowserModals::settingsAskWithoutALoop()
{
    QFETCH(bool, count);
    QFETCH(std::optional<QString>, typed);
    QFETCH(QString, shown);
    TCheckBox& box = count ? Form1->CheckBox1 : Form1->CheckBox2;
    TEdit& field = count ? Form1->Edit5 : Form1->Edit7;
    const QString before = field.text();

    box.click(); // returns with the number window up: no loop ran inside the click
    QVERIFY(Form2->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), Form2);
    QCOMPARE(field.text(), before);
    QVERIFY(QTest::qWaitForWindowExposed(Form2));

    if (typed) {
        Form2->Edit2.assignText(*typed);
        QTest::keyClick(&Form2->Edit2, Qt::Key_Return);
    } else {
        Form2->windowHandle()->close(); // the close box
    }
    QTRY_VERIFY(!Form2->isVisible());
    QCOMPARE(field.text(), shown);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    if (count) {
        QCOMPARE(CountLimitOn, -1);
        QCOMPARE(SetSize, shown.toInt());
    } else {
        QCOMPARE(WaitSeconds, shown.toInt());
    }
}

// The report comes up over the number window once the key's handler has ended; after OK the
// number window is as it was, with the focus in its box, and the next Enter goes on.
void TestBrowserModals::errorReportWithoutALoop()
{
    Form1->CheckBox2.click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QTRY_COMPARE(QApplication::focusWidget(), &Form2->Edit2);
    Form2->Edit2.assignText(u"1.5"_s);
    QTest::keyClick(&Form2->Edit2, Qt::Key_Return); // returns with the report up

    auto* report = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(report);
    QCOMPARE(report->objectName(), u"ErrorReport"_s);
    QCOMPARE(report->windowTitle(), u"Zelvorin"_s);
    QCOMPARE(report->text(), texts::notAWholeNumber(u"1.5"_s) + u'.');
    QCOMPARE(report->icon(), QMessageBox::Critical);
    QCOMPARE(report->parentWidget(), Form2);
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->Edit2.text(), u"1.5"_s);
    QCOMPARE(Form1->Edit7.text(), u"3"_s);

    const QPointer<QMessageBox> closing(report);
    report->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!closing); // gone, not merely hidden
    QVERIFY(Form2->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), &Form2->Edit2);
    QCOMPARE(Form2->Edit2.text(), u"1.5"_s);

    Form2->Edit2.assignText(u"7"_s);
    QTest::keyClick(&Form2->Edit2, Qt::Key_Return);
    QTRY_VERIFY(!Form2->isVisible());
    QCOMPARE(Form1->Edit7.text(), u"7"_s);
    QCOMPARE(WaitSeconds, 7);
}

void TestBrowserModals::drillGoesOnBehindTheNumberWindow()
{
    Form1->Button1.click();
    Form1->CheckBox1.click();
    QVERIFY(Form2->isVisible());
    QVERIFY(fixture::App::stepTick()); // the answer of problem 1
    QVERIFY(!Form1->Edit3.text().isEmpty());
    QVERIFY(fixture::App::stepTick()); // problem 2
    QCOMPARE(Form1->Edit6.text(), u"2"_s);
    Form2->Edit2.assignText(u"2"_s);
    QTest::keyClick(&Form2->Edit2, Qt::Key_Return);
    QTRY_VERIFY(!Form2->isVisible());
    QCOMPARE(Form1->Edit5.text(), u"2"_s);
    QVERIFY(fixture::App::stepTick()); // the answer of problem 2, the last now
    QCOMPARE(Form1->Edit8.text(), texts::kEndMessage);
}

QTEST_MAIN(TestBrowserModals)
#include "test_browser_modals.moc"
