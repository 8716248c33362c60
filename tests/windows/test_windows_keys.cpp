// Keys typed on a Windows keyboard reach the number dialog's key handler with the virtual-key
// codes Windows gives them, whatever the keyboard's layout: the main keyboard's digits and the
// keypad's have codes of their own, and both Enter keys are Return. The keys are sent through
// the system's own input queue (SendInput), so they take the whole way a key press takes.

#include "app_fixture.h"

#include <QTest>

#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

// Presses and releases a key as a keyboard would.
bool sendKey(int code)
{
    INPUT press[2] = {};
    press[0].type = INPUT_KEYBOARD;
    press[0].ki.wVk = static_cast<WORD>(code);
    press[1] = press[0];
    press[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, press, sizeof(INPUT)) == 2;
}

} // namespace

class TestWindowsKeys : public fixture::AppSuite {
    Q_OBJECT

public:
    TestWindowsKeys()
        : AppSuite(fixture::Time::Real)
    {}

private:
    std::vector<quint16> received;

    void setUp() override
    {
        received.clear();
        InputMode = InputModeSeconds;
        Form1->Show();
        Form2->Show();
        // Records each code on its way to the dialog's own handler.
        Form2->Edit2.OnKeyDown = [this, handler = Form2->Edit2.OnKeyDown](TObject* sender, quint16& key,
                                                                          TShiftState shift) {
            received.push_back(key);
            handler(sender, key, shift);
        };
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QTRY_COMPARE(QApplication::focusWidget(), &Form2->Edit2);
    }

private Q_SLOTS:
    void systemKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("1, main keyboard") << 0x31;
        QTest::newRow("1, keypad") << 0x61;
        QTest::newRow("0, keypad") << 0x60;
        QTest::newRow("period") << 0xBE;
        QTest::newRow("decimal, keypad") << 0x6E;
        QTest::newRow("minus") << 0xBD;
        QTest::newRow("minus, keypad") << 0x6D;
        QTest::newRow("backspace") << 0x08;
        QTest::newRow("return") << 0x0D;
    }

    void systemKeys()
    {
        QFETCH(int, code);
        QVERIFY(sendKey(code));
        QTRY_COMPARE(received.size(), std::size_t{1});
        QCOMPARE(int(received.front()), code);
    }

    // Enter on either keyboard accepts the number, as on the on-screen keypad.
    void returnAccepts()
    {
        Form2->Edit2.assignText(QStringLiteral("7"));
        QVERIFY(sendKey(VK_RETURN));
        QTRY_VERIFY(!Form2->isVisible());
        QCOMPARE(InputValue, 7);
    }
};

QTEST_MAIN(TestWindowsKeys)
#include "test_windows_keys.moc"
