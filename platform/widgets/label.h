#pragma once

#include <QEvent>
#include <QLabel>

// A label showing a fixed text, as plain text; it sizes itself to its text and font, its place
// staying put.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent, const char* name = "")
        : QLabel(parent)
    {
        setObjectName(QLatin1StringView(name));
        setTextFormat(Qt::PlainText);
    }

    void setCaption(const QString& caption)
    {
        setText(caption);
        adjustSize();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            adjustSize();
    }
};
