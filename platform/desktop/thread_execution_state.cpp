/*
 * Requests go through one replaceable function pointer, and held_ records success, so release()
 * undoes only what hold() obtained.
 */
#include "platform/desktop/thread_execution_state.h"

#include "platform/desktop/screen_saver.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// Wrapped because SetThreadExecutionState is WINAPI, which on 32-bit x86 doesn't match the plain
// function pointer type.
unsigned long systemExecutionState(unsigned long state)
{
    return SetThreadExecutionState(state);
}

ScreenSaverInhibitor::ExecutionStateCall setExecutionState = &systemExecutionState;

} // namespace

void ScreenSaverInhibitor::setExecutionStateCall(ExecutionStateCall call)
{
    setExecutionState = call ? call : &systemExecutionState;
}

void ThreadExecutionState::hold(const QString&, const QObject*)
{
    if (held_)
        return;
    held_ = setExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED) != 0;
    if (!held_)
        refuse(u"SetThreadExecutionState failed"_s);
}

void ThreadExecutionState::release()
{
    // ES_CONTINUOUS without ES_DISPLAY_REQUIRED clears the display request, letting the idle timer
    // run again.
    if (held_)
        setExecutionState(ES_CONTINUOUS);
    held_ = false;
}
