#pragma once

#include <QFrame>

// A panel that groups child controls, with a raised bevel and no caption.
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
};
