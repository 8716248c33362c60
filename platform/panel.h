#pragma once

#include <QFrame>

// A panel that groups child controls, with a raised bevel and no caption.
class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent)
        : QFrame(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
    }
};
