/*
 * Reads the time through a replaceable function pointer, which starts at the steady clock and
 * returns to it on null.
 */
#include "platform/runtime/clock.h"

#include <chrono>

namespace {

qint64 steadyNow()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

Clock::Source source = &steadyNow;

} // namespace

qint64 Clock::now()
{
    return source();
}

void Clock::setSource(Source newSource)
{
    source = newSource ? newSource : &steadyNow;
}
