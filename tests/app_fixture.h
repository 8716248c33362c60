#pragma once

// A fresh application with both windows for each test, and a stepped clock, so drills run in
// simulated time: stepTick() moves the clock to the moment Timer1's next tick is due and runs
// that tick, as the real timer would.

#include "engine/drill_state.h"
#include "modal_helpers.h"
#include "platform/runtime/clock.h"
#include "platform/widgets/application.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"
#include "ui/start_up.h"
#include "ui/value1.h"

#include <QObject>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace fixture {

inline qint64 fakeNowNs = 0;

inline qint64 fakeClock()
{
    return fakeNowNs;
}

// Stepped: the clock moves only when a test moves it. Real: the steady clock, for what must run
// on real timers and event loops.
enum class Time { Stepped, Real };

class App {
public:
    explicit App(Time time = Time::Stepped)
    {
        resetDrillState();
        InputMode = 0;
        InputValue = 0;
        if (time == Time::Stepped) {
            fakeNowNs = 1'000'000'000'000; // any start will do; far from zero
            Clock::setSource(&fakeClock);
        }
        app_ = std::make_unique<TApplication>();
        createProgramForms();
    }

    ~App()
    {
        app_.reset();
        Form1 = nullptr;
        Form2 = nullptr;
        Clock::setSource(nullptr);
    }

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Moves the clock on by some milliseconds without a tick.
    static void advance(qint64 ms) { fakeNowNs += ms * 1'000'000; }

    // Moves the clock to Timer1's next due time and runs that tick. False when no tick comes.
    static bool stepTick()
    {
        if (!Form1->Timer1.enabled())
            return false;
        fakeNowNs = Form1->Timer1.dueTime();
        Form1->Timer1.fireDueTick();
        return true;
    }

    static qint64 nowMs() { return fakeNowNs / 1'000'000; }

private:
    std::unique_ptr<TApplication> app_;
};

// The base of the suites that drive the program's windows: a fresh App before each test
// function and its end after it. Qt Test finds init() and cleanup() by name in the suite's
// meta-object, which holds these of its base.
class AppSuite : public QObject {
    Q_OBJECT

protected:
    explicit AppSuite(Time time = Time::Stepped)
        : time_(time)
    {}

    // What a suite does with the fresh windows before each of its test functions.
    virtual void setUp() {}

    // Opens the number dialog, runs `whileOpen` once it is up and placed, and closes it.
    void openDialog(const std::function<void(TForm2*)>& whileOpen)
    {
        InputMode = InputModeCount;
        modals.whenUp<TForm2>([whileOpen](TForm2* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            whileOpen(dialog);
            dialog->Close();
        });
        Form2->ShowModal();
    }

    std::optional<App> app;
    // The polls a test queues for its modal windows, dropped before the windows go.
    modal::Driver modals;

private Q_SLOTS:
    void init()
    {
        app.emplace(time_);
        setUp();
    }
    void cleanup()
    {
        modals.stop();
        app.reset();
    }

private:
    const Time time_;
};

} // namespace fixture
