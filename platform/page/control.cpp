/*
 * Ties a control to its page element: the QObject parent chain gives the form, while the element
 * stands in the parent's childArea(). Layout and text go straight to element styles and content.
 * Focus takes a round trip: takeFocus leaves the reason with the form, the browser moves the
 * focus, and the listener from followFocus reports back through controlFocused.
 */
#include "platform/page/control.h"

#include "platform/page/application.h"
#include "platform/page/fonts.h"
#include "platform/page/form.h"

using namespace Qt::StringLiterals;

TControl::TControl(TControl* parent, const char* name, const char* tag, const char* className)
    : QObject(parent)
    , element_(tag, className)
{
    setObjectName(QLatin1StringView(name));
    if (parent)
        parent->childArea().append(element_);
}

TControl::~TControl()
{
    element_.remove();
    // The hint's element stands under the application's root, so removing element_ does not take
    // it along.
    if (hint_)
        hint_->remove();
}

TForm* TControl::form()
{
    // The search starts at the control itself, so a form finds itself; without a form above it the
    // result is null.
    for (QObject* o = this; o; o = o->parent()) {
        if (auto* f = qobject_cast<TForm*>(o))
            return f;
    }
    return nullptr;
}

void TControl::setBounds(const QRect& designed)
{
    bounds_ = designed;
    element_.setStyle("left", page::px(designed.left()));
    element_.setStyle("top", page::px(designed.top()));
    element_.setStyle("width", page::px(designed.width()));
    element_.setStyle("height", page::px(designed.height()));
    boundsChanged();
}

void TControl::setFontStyle(const FontStyle& style)
{
    applyFontStyle(element_, style);
}

void TControl::setCaption(const QString& caption)
{
    element_.setText(caption);
}

void TControl::setAccessibleName(const QString& name)
{
    accessibleElement().setAttribute("aria-label", name);
}

void TControl::setReadOnly(bool) {}

void TControl::setTabStop(bool on)
{
    tabStop_ = on;
}

void TControl::takeFocus(FocusReason reason)
{
    if (hasFocus())
        return;
    TForm* f = form();
    // Browsers send the focus event during focus(), so the form must hold the reason beforehand.
    // It is withdrawn afterwards, or a later focus from the browser would pass for this one.
    if (f)
        f->expectFocus(reason);
    focusElement().focus();
    if (f)
        f->expectFocus(std::nullopt);
}

bool TControl::hasFocus() const
{
    return const_cast<TControl*>(this)->focusElement().hasFocus();
}

void TControl::keyPressed(quint16, TShiftState, const QString&) {}

void TControl::focused(FocusReason, bool) {}

void TControl::followFocus(Element& element)
{
    element.listen("focus", [this](const emscripten::val&) {
        if (TForm* f = form())
            f->controlFocused(this);
    });
    element.listen("blur", [this](const emscripten::val&) { blurred(); });
}

void TControl::setHint(const QString& hint)
{
    // The element and listeners are made once; later calls replace just the text, which the
    // application reads when the hint shows.
    if (!hint_) {
        // Read by screen readers as the control's description; shown by the application's hint.
        hint_ = std::make_unique<Element>("span", "hint-text");
        const QString id = page::uniqueId();
        hint_->setAttribute("id", id);
        hint_->setHidden(true);
        if (Application)
            Application->root().append(*hint_);
        accessibleElement().setAttribute("aria-describedby", id);
        element_.listen("pointerenter", [this](const emscripten::val& event) {
            if (event["pointerType"].as<std::string>() == "mouse" && Application)
                Application->hintSoon(this, event["clientX"].as<double>(), event["clientY"].as<double>());
        });
        element_.listen("pointerleave", [this](const emscripten::val&) {
            if (Application)
                Application->hideHint(this);
        });
        element_.listen("pointerdown", [this](const emscripten::val&) {
            if (Application)
                Application->hideHint(this);
        });
    }
    hint_->setText(hint);
    hintText_ = hint;
}
