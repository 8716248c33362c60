// How forms stand in a web page, in the browser build. The page is the one monitor: the main
// form fills it, full screen, with its design drawn as large as the page holds and in its middle;
// a dialog opens in the middle of the page and stays wholly inside it.

#include "platform/widgets/form.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/placement.h"

#include <QLatin1StringView>
#include <QScreen>
#include <QWindow>

void TForm::fitToPage()
{
    const QRect page = screen()->availableGeometry();
    if (page.isEmpty())
        return; // a page not laid out yet, or hidden
    qreal scale = 1.0;
    QPoint origin;
    if (!owner_) {
        // The whole design: a window may cut off a control at its edge (the main window cuts
        // off the right of its radio group), a page shows it all.
        QRect extent(QPoint(), designSize_);
        for (const LayoutRow& row : designLayout_) {
            if (findChild<QWidget*>(QLatin1StringView(row.name), Qt::FindDirectChildrenOnly))
                extent |= QRect(row.left, row.top, row.width, row.height);
        }
        scale = pageFillScale(extent.size(), page.size());
        const QRect drawn = scaledRect(extent, scale);
        origin = QPoint((page.width() - drawn.width()) / 2 - drawn.left(),
                        (page.height() - drawn.height()) / 2 - drawn.top());
    } else {
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        scale = pageDialogScale(designSize_, frame, page.size(), owner_->designScale_);
    }
    if (qFuzzyCompare(scale, designScale_) && origin == designOrigin_)
        return;
    designScale_ = scale;
    designOrigin_ = origin;
    setFont(fontFromStyle(*designFont_, scale));
    scaleLayout(this, designLayout_, scale, origin);
    if (owner_) {
        resize(scaledRect(QRect(QPoint(), designSize_), scale).size());
        placeOnPage();
    }
}

void TForm::placeOnPage()
{
    if (!owner_ || !windowHandle())
        return;
    const QRect page = screen()->availableGeometry();
    const QMargins frame = windowHandle()->frameMargins();
    QRect place = keptPlace_ ? *keptPlace_ : geometry();
    place.setSize(size());
    // A browser puts a new window in the page's corner; the dialog opens in its middle instead.
    if (!keptPlace_ && !isVisible())
        place.moveCenter(page.center()
                         + QPoint((frame.left() - frame.right()) / 2, (frame.top() - frame.bottom()) / 2));
    const QRect framed = place.marginsAdded(frame);
    const QRect inside = sameOffsetOn(place, framed, page, page, page);
    if (inside != geometry()) {
        setGeometry(inside);
        windowHandle()->setGeometry(inside);
    }
}
