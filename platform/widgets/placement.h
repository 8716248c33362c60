#pragma once

#include "platform/base/design.h"

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// Where windows stand on a desk of several monitors.

// The monitor a top-level window stands on: the one under the middle of its frame, else the one
// Qt gives it (a window between monitors, or a platform that has no positions).
QScreen* monitorOf(const QWidget* window);

// `place` (a window's client rectangle, whose frame is `frame`) moved just enough that its frame
// lies inside `area` (a monitor less its panels), so that no part of the window is out of reach;
// a frame larger than the area keeps its top-left corner in it.
QRect insideArea(const QRect& place, const QRect& frame, const QRect& area);

// `place` (a window's client rectangle, whose frame is `frame`) moved from monitor `from` to the
// same offset on monitor `to`. Where monitors differ in size the frame is then pushed back inside
// `toArea`, as insideArea() does.
QRect sameOffsetOn(const QRect& place, const QRect& frame, const QRect& from, const QRect& to,
                   const QRect& toArea);

// Whether the window system lets a program place its windows (not so on Wayland).
bool windowsHavePositions();
