// What a screen reader hears: every control of both windows has a Japanese name, read through
// Qt's accessibility interface as assistive technology reads it.

#include "app_fixture.h"
#include "texts.h"

#include <QAccessible>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An object for which Qt has no interface gives an empty string, so a comparison with a real name
// fails cleanly where a null pointer would otherwise be followed.
QString accessibleName(QObject* object)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

// One character at U+3000 or above is enough. Kana such as こ (U+3053), kanji and half-width
// katakana (from U+FF66) all lie there, while digits and Latin letters lie below, so "7" gives
// false. An empty text gives false too.
bool hasJapanese(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x3000)
            return true;
    }
    return false;
}

// Every interface below `root` that a reader visits, depth first.
void collect(QAccessibleInterface* root, QList<QAccessibleInterface*>& out)
{
    for (int i = 0; i < root->childCount(); ++i) {
        // An index may yield no interface; it is skipped, and the walk goes on with the next one.
        if (QAccessibleInterface* child = root->child(i)) {
            // The parent goes in before its children. `root` itself is never added, so a caller
            // has to check the window's own name apart. The pointers are borrowed: nothing here
            // deletes them.
            out << child;
            collect(child, out);
        }
    }
}

} // namespace

class TestAccessibility : public fixture::AppSuite {
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void everyVisitedControlIsNamed();
    void windowRoles();
};

void TestAccessibility::names_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* window, const char* control, const QString& name) {
        // The window is part of the row's tag because both windows have an Edit1 and an Edit2;
        // "Form1.Edit1" and "Form2.Edit1" stay distinct in the results.
        QTest::addRow("%s.%s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << name;
    };
    row("Form1", "Edit1", u"はじめの かず"_s);
    row("Form1", "Edit4", u"きごう"_s);
    row("Form1", "Edit2", u"つぎの かず"_s);
    row("Form1", "Label1", texts::kEquals);
    row("Form1", "Edit3", u"こたえ"_s);
    row("Form1", "Edit8", u"おしらせ"_s);
    row("Form1", "Edit5", u"もんだいの かず"_s);
    row("Form1", "Edit6", u"いまの もんだいの ばんごう"_s);
    row("Form1", "Edit7", u"こたえが でるまでの びょうすう"_s);
    row("Form1", "Label2", texts::kProblemsInAll);
    row("Form1", "Label3", texts::kProblemNumber);
    row("Form1", "Label5", texts::kSeconds);
    row("Form1", "Button1", texts::kStart);
    row("Form1", "Button2", texts::kQuit);
    row("Form1", "RadioGroup1", texts::kChooseProblems);
    // The number in the object's name counts from zero, like the index into the captions.
    row("Form1", "RadioGroup1Item7", texts::kProblemKinds[7]);
    row("Form1", "CheckBox1", texts::kSetCount);
    row("Form1", "CheckBox2", texts::kSetWaitingTime);
    row("Form2", "Edit1", u"しつもん"_s);
    row("Form2", "Edit2", u"こたえる かず"_s);
    row("Form2", "TouchKeyboard1", u"すうじの キーボード"_s);
    row("Form2", "TouchKeyboard1_Backspace", texts::kEraseKey);
    row("Form2", "TouchKeyboard1_Enter", texts::kEnterKey);
    row("Form2", "TouchKeyboard1_7", u"7"_s);
}

void TestAccessibility::names()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    // The cast gives both branches one pointer type, which the conditional needs. Whatever is not
    // "Form1" selects Form2.
    QWidget* w = window == u"Form1"_s ? static_cast<QWidget*>(Form1) : Form2;
    QObject* c = w->findChild<QObject*>(control);
    QVERIFY(c);
    QCOMPARE(accessibleName(c), name);
}

// A reader walking either window meets no nameless control: the fields say what they show, the
// rest speak their captions, the keys their own.
void TestAccessibility::everyVisitedControlIsNamed()
{
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        QVERIFY(root);
        QCOMPARE(root->text(QAccessible::Name), window->windowTitle());
        QList<QAccessibleInterface*> all;
        collect(root, all);
        // Without a lower bound an empty walk would pass, since the loop below would have nothing
        // to check. The count takes in descendants at every depth, containers too.
        QVERIFY(all.size() >= 17);
        for (QAccessibleInterface* a : all) {
            const QAccessible::Role role = a->role();
            if (role == QAccessible::ScrollBar || role == QAccessible::Grouping || role == QAccessible::Pane)
                continue; // containers; their children carry the names
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(a->object()->objectName()));
            // Keys are exempt from the Japanese test because a digit key is named by its digit.
            // The keyboard itself, "TouchKeyboard1", lacks the final underscore and so must still
            // have a Japanese name.
            if (!a->object()->objectName().contains(u"TouchKeyboard1_"_s))
                QVERIFY2(hasJapanese(name), qPrintable(a->object()->objectName() + u": "_s + name));
        }
        window->hide();
    }
}

// The number dialog is the main window's dialog: a reader announces it as one, by its caption.
void TestAccessibility::windowRoles()
{
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(Form2);
    QVERIFY(dialog);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), texts::kDialogCaption);
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(Form1);
    QVERIFY(main);
    // Only the difference from a dialog is required; the main window's exact role is left open.
    QVERIFY(main->role() != QAccessible::Dialog);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
