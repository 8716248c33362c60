#pragma once

#include "platform/desktop/screen_hold.h"

// Keeps Windows from blanking the display or sleeping through the GUI thread's execution state
// (SetThreadExecutionState). The state belongs to the thread that sets it, here the GUI thread;
// ES_CONTINUOUS keeps it until it is set again. One of ScreenSaverInhibitor's ways, on Windows.
class ThreadExecutionState : public ScreenHold {
public:
    ThreadExecutionState() = default;
    ~ThreadExecutionState() override { release(); }
    ThreadExecutionState(const ThreadExecutionState&) = delete;
    ThreadExecutionState& operator=(const ThreadExecutionState&) = delete;

    const char* name() const override { return "thread state"; }
    void hold(const QString& reason, const QObject* window) override;
    void release() override;
    bool holds() const override { return held_; }

private:
    bool held_ = false;
};
