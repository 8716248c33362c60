#pragma once

#include "platform/page/element.h"
#include "platform/page/pointer_press.h"

#include <QSize>
#include <QString>

#include <functional>

// The application's default error report in the page: an alert dialog over every form, with the
// application's title as its caption, an error sign, the message as plain text and an OK button,
// drawn at the scale of a dialog of the main form. It shows and returns at once, for a page runs
// no event loop inside another; OK, its close box, Enter, Space and Esc close it, and the focus
// then goes back to the control that had it.
class ErrorReport {
public:
    explicit ErrorReport(Element& root);
    ErrorReport(const ErrorReport&) = delete;
    ErrorReport& operator=(const ErrorReport&) = delete;

    void show(const QString& title, const QString& text);
    bool isVisible() const { return visible_; }
    // Draws it at the scale that fits the page as it is now, `mainScale` being the main form's.
    void fit(qreal mainScale);

private:
    void close();

    Element frame_;
    Element window_;
    Element titleBar_;
    Element caption_;
    Element closeBox_;
    Element body_;
    Element sign_;
    Element text_;
    Element buttons_;
    Element ok_;
    PointerPress okPress_;
    PointerPress closePress_;
    // The element that had the focus when the report came up.
    emscripten::val focusBefore_;
    bool visible_ = false;
    qreal mainScale_ = 1.0;
};
