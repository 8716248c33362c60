#include "platform/base/design.h"

#include <algorithm>

QRect scaledRect(const QRect& designed, qreal scale)
{
    const auto scaled = [scale](int pixels) { return qRound(pixels * scale); };
    const int left = scaled(designed.left());
    const int top = scaled(designed.top());
    return QRect(left, top, scaled(designed.left() + designed.width()) - left,
                 scaled(designed.top() + designed.height()) - top);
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

qreal pageFillScale(const QSize& design, const QSize& page)
{
    return std::min(qreal(page.width()) / design.width(), qreal(page.height()) / design.height());
}

qreal pageDialogScale(const QSize& design, const QMargins& frame, const QSize& page, qreal mainScale)
{
    return std::min(std::max(mainScale, 1.0), pageFillScale(design, page.shrunkBy(frame)));
}
