#pragma once

#include "platform/page/control.h"

#include <QList>
#include <QPointer>

// A panel that groups child controls, with a raised bevel and no caption; a group to screen
// readers, named by its accessible name. A live region is one whose changes screen readers say as
// they come: after each event that gave its edits texts, it says those texts once, in their order
// on the screen (a problem and its message, then its answer).
class TPanel : public TControl {
    Q_OBJECT

public:
    explicit TPanel(TControl* parent, const char* name = "");
    ~TPanel() override;

    bool liveRegion() const { return live_ != nullptr; }
    void setLiveRegion(bool on);
    // Called by its edits: `control` was given a text.
    void textAssigned(TControl* control);

private:
    void announce();

    std::unique_ptr<Element> live_;
    QList<QPointer<TControl>> assigned_;
};
