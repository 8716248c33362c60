#include "platform/widgets/placement.h"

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

QRect insideArea(const QRect& place, const QRect& frame, const QRect& area)
{
    QPoint shift;
    // Right and bottom edges first, so that a frame larger than the area keeps its top-left.
    if (frame.right() > area.right())
        shift.rx() -= frame.right() - area.right();
    if (frame.bottom() > area.bottom())
        shift.ry() -= frame.bottom() - area.bottom();
    const QPoint topLeft = frame.topLeft() + shift;
    shift.rx() += std::max(0, area.left() - topLeft.x());
    shift.ry() += std::max(0, area.top() - topLeft.y());
    return place.translated(shift);
}

QRect sameOffsetOn(const QRect& place, const QRect& frame, const QRect& from, const QRect& to,
                   const QRect& toArea)
{
    const QPoint shift = to.topLeft() - from.topLeft();
    return insideArea(place.translated(shift), frame.translated(shift), toArea);
}

bool windowsHavePositions()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}
