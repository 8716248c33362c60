#pragma once

#include "platform/base/design.h"
#include "platform/base/events.h"
#include "platform/page/element.h"

#include <QObject>
#include <QRect>

#include <memory>

class TForm;

// How a control came to have the keyboard's focus, which decides what an edit selects.
enum class FocusReason {
    Pointer, // a click or a tap on it
    Tab,     // the Tab key, or its form's first showing
    Restore, // its form giving the focus back to the control that had it
    Other,   // anything else: a screen reader, the browser
};

// A control of a form, as an element of the page: placed, styled and named from its row of its
// form's layout table, in designed pixels (its form scales the whole design to the page). The
// controls created in it (a panel's) stand in its element. A control that takes the keyboard's
// focus tells its form, which remembers it; the keys typed while it has the focus, and those the
// on-screen keypad types, reach keyPressed() as virtual-key codes.
class TControl : public QObject {
    Q_OBJECT

public:
    // A control in `parent` (a form or a panel), its element of that tag and class.
    TControl(TControl* parent, const char* name, const char* tag, const char* className);
    ~TControl() override;

    Element& element() { return element_; }
    // Where the controls created in this one stand.
    virtual Element& childArea() { return element_; }
    // The form the control stands in (a form is its own).
    TForm* form();

    // Its place in its parent, in designed pixels.
    QRect bounds() const { return bounds_; }
    void setBounds(const QRect& designed);
    virtual void setFontStyle(const FontStyle& style);
    virtual void setCaption(const QString& caption);
    void setAccessibleName(const QString& name);
    virtual void setReadOnly(bool on);

    int tabOrder() const { return tabOrder_; }
    void setTabOrder(int order) { tabOrder_ = order; }
    bool tabStop() const { return tabStop_; }
    virtual void setTabStop(bool on);
    // Whether it takes the keyboard's focus at all.
    virtual bool focusable() const { return false; }
    // Gives it the keyboard's focus, for `reason`; nothing where it has it already.
    void takeFocus(FocusReason reason);
    bool hasFocus() const;

    // Whether the control takes typed keys (an edit does), rather than leaving them to the browser.
    virtual bool takesKeys() const { return false; }
    // A key typed while it has the focus: its virtual-key code, the modifiers and the character it
    // types, if any. Nothing happens by default.
    virtual void keyPressed(quint16 key, TShiftState shift, const QString& text);

    // The hint that shows while the mouse pointer rests on it, which screen readers read as its
    // description.
    void setHint(const QString& hint);
    QString hint() const { return hintText_; }

    // Called by its form as it shows: the control may lay itself out, now that it has its size.
    virtual void formShown() {}
    // Called by its form: the control has just taken the focus, for `reason`; `anew` when it was
    // not its form's focused control before.
    virtual void focused(FocusReason reason, bool anew);
    virtual void blurred() {}

protected:
    // Its place has changed.
    virtual void boundsChanged() {}
    // The element that takes the keyboard's focus; the control's own, unless a control has one
    // inside it. Each tells the form when it takes the focus.
    virtual Element& focusElement() { return element_; }
    // The element that screen readers know the control by, which bears its name and description.
    virtual Element& accessibleElement() { return element_; }
    void followFocus(Element& element);

private:
    Element element_;
    QRect bounds_;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    std::unique_ptr<Element> hint_;
    QString hintText_;
};
