#include "platform/page/panel.h"

#include "platform/page/edit.h"

#include <QTimer>

#include <algorithm>

TPanel::TPanel(TControl* parent, const char* name)
    : TControl(parent, name, "div", "panel")
{
    element().setAttribute("role", QStringLiteral("group"));
}

TPanel::~TPanel() = default;

void TPanel::setLiveRegion(bool on)
{
    if (on == liveRegion())
        return;
    if (!on) {
        live_->remove();
        live_.reset();
        return;
    }
    live_ = std::make_unique<Element>("div", "announcement");
    live_->setAttribute("role", QStringLiteral("status"));
    element().append(*live_);
}

void TPanel::textAssigned(TControl* control)
{
    if (!live_)
        return;
    // Said once the event is done, whatever else it gives texts.
    if (assigned_.isEmpty())
        QTimer::singleShot(0, this, &TPanel::announce);
    if (!assigned_.contains(control))
        assigned_.append(control);
}

void TPanel::announce()
{
    std::vector<TEdit*> edits;
    for (const QPointer<TControl>& c : std::as_const(assigned_)) {
        if (auto* edit = qobject_cast<TEdit*>(c.data()))
            edits.push_back(edit);
    }
    assigned_.clear();
    // In reading order: by line (the middle of each), then from the left.
    std::sort(edits.begin(), edits.end(), [](const TEdit* a, const TEdit* b) {
        const int ay = a->bounds().center().y(), by = b->bounds().center().y();
        return ay != by ? ay < by : a->bounds().left() < b->bounds().left();
    });
    QStringList texts;
    for (const TEdit* edit : edits) {
        const QString text = edit->text().trimmed();
        if (!text.isEmpty())
            texts << text;
    }
    if (texts.isEmpty())
        return;
    // Emptied first, so that the same words said twice in a row are said again.
    live_->setText(QString());
    live_->setText(texts.join(u' '));
}
