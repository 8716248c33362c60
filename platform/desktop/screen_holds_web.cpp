// The way a web browser offers to keep the screen on: the Screen Wake Lock API.

#include "platform/desktop/screen_saver.h"
#include "platform/desktop/web_wake_lock.h"

std::vector<std::unique_ptr<ScreenHold>> platformScreenHolds()
{
    std::vector<std::unique_ptr<ScreenHold>> ways;
    ways.push_back(std::make_unique<WebWakeLock>());
    return ways;
}
