#pragma once

#include <QFrame>

// A panel that groups child controls, with a raised bevel and no caption. A live region is one
// whose changes screen readers say as they come; Qt's accessibility (6.4) has no such notion,
// so on the desktop a reader follows the focus alone.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent, const char* name = "")
        : QFrame(parent)
    {
        setObjectName(QLatin1StringView(name));
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
    }

    bool liveRegion() const { return liveRegion_; }
    void setLiveRegion(bool on) { liveRegion_ = on; }

private:
    bool liveRegion_ = false;
};
