#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

QScreen* monitorOf(const QWidget* window)
{
    // The window's own frame, which follows the window system more closely than the widget's.
    const QWindow* handle = window->windowHandle();
    const QRect frame = handle ? handle->frameGeometry() : window->frameGeometry();
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    return window->screen();
}

QRect sameOffsetOn(const QRect& place, const QRect& frame, const QRect& from, const QRect& to,
                   const QRect& toArea)
{
    QPoint shift = to.topLeft() - from.topLeft();
    const QRect moved = frame.translated(shift);
    // Right and bottom edges first, so that a frame larger than the area keeps its top-left.
    if (moved.right() > toArea.right())
        shift.rx() -= moved.right() - toArea.right();
    if (moved.bottom() > toArea.bottom())
        shift.ry() -= moved.bottom() - toArea.bottom();
    const QPoint topLeft = frame.topLeft() + shift;
    shift.rx() += std::max(0, toArea.left() - topLeft.x());
    shift.ry() += std::max(0, toArea.top() - topLeft.y());
    return place.translated(shift);
}

bool windowsHavePositions()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}
