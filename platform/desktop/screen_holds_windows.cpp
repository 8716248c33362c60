// The ways Windows offers to keep the screen on: the thread's execution state.

#include "platform/desktop/screen_saver.h"
#include "platform/desktop/thread_execution_state.h"

std::vector<std::unique_ptr<ScreenHold>> platformScreenHolds()
{
    std::vector<std::unique_ptr<ScreenHold>> ways;
    ways.push_back(std::make_unique<ThreadExecutionState>());
    return ways;
}
