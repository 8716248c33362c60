#pragma once

// A fresh application with both windows for each test, and a stepped clock, so drills run in
// simulated time: stepTick() moves the clock to the moment Timer1's next tick is due and runs
// that tick, as the real timer would.

#include "engine/drill_state.h"
#include "platform/runtime/clock.h"
#include "platform/widgets/application.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"
#include "ui/value1.h"

#include <memory>

namespace fixture {

inline qint64 fakeNowNs = 0;

inline qint64 fakeClock()
{
    return fakeNowNs;
}

class App {
public:
    explicit App(bool steppedTime = true)
    {
        resetDrillState();
        InputMode = 0;
        InputValue = 0;
        if (steppedTime) {
            fakeNowNs = 1'000'000'000'000; // any start will do; far from zero
            Clock::setSource(&fakeClock);
        }
        app_ = std::make_unique<TApplication>();
        Application->setTitle(QStringLiteral("Zelvorin"));
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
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

} // namespace fixture
