#pragma once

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

// The scale at which a window designed with a client area of `design` pixels is drawn so that,
// with its frame, it fits `area` (a monitor less its panels): 1 where it fits as designed, else
// just small enough to fit, but never below kMinimumFitScale.
qreal fitScale(const QSize& design, const QMargins& frame, const QSize& area);
// Below half their size the windows' texts are too small to read: a window that would need
// less stands out of the area instead, where the window system lets the user move it.
inline constexpr qreal kMinimumFitScale = 0.5;

// Whether the window system lets a program place its windows (not so on Wayland).
bool windowsHavePositions();

// In a browser the main window is the page: the scale at which its design fills `page` as far as
// it can, larger or smaller, in its own proportions.
qreal pageFillScale(const QSize& design, const QSize& page);
// A dialog over it is drawn as large as the main window (`mainScale`), and no smaller than
// designed, for a child's finger; but never larger than the page holds with the dialog's frame.
qreal pageDialogScale(const QSize& design, const QMargins& frame, const QSize& page, qreal mainScale);
