#pragma once

#include <QtGlobal>

// Monotonic time in nanoseconds for the platform's timers. Tests replace the source to step
// time instead of sleeping; nullptr restores the steady clock.
namespace Clock {
using Source = qint64 (*)();
qint64 now();
void setSource(Source source);
} // namespace Clock
