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

qreal fitScale(const QSize& design, const QMargins& frame, const QSize& area)
{
    const QSize room = area.shrunkBy(frame);
    if (room.width() >= design.width() && room.height() >= design.height())
        return 1.0;
    // At a fractional scaling the desktop rounds the area and each side of the frame to whole
    // pixels, which can take up to a pixel and a half from the room: a shrunk window keeps two
    // pixels to spare.
    const QSize spare = room - QSize(2, 2);
    const qreal scale =
        std::min(qreal(spare.width()) / design.width(), qreal(spare.height()) / design.height());
    return std::max(scale, kMinimumFitScale);
}

bool windowsHavePositions()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}

qreal pageFillScale(const QSize& design, const QSize& page)
{
    return std::min(qreal(page.width()) / design.width(), qreal(page.height()) / design.height());
}

qreal pageDialogScale(const QSize& design, const QMargins& frame, const QSize& page, qreal mainScale)
{
    return std::min(std::max(mainScale, 1.0), pageFillScale(design, page.shrunkBy(frame)));
}
