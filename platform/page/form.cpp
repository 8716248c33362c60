#include "platform/page/form.h"

#include "platform/page/application.h"
#include "platform/page/fonts.h"
#include "platform/page/keys.h"
#include "platform/page/pointer_press.h"
#include "platform/runtime/exception.h"

#include <QTimer>

#include <algorithm>

using emscripten::val;
using namespace Qt::StringLiterals;

namespace {

// A dialog's title bar and the edge of its window, in designed pixels.
constexpr int kTitleBarHeight = 26;
constexpr int kWindowBorder = 1;
// Room kept between a dialog and the page's edges, in the page's pixels.
constexpr int kPageMargin = 8;

} // namespace

TForm::TForm()
    : TControl(nullptr, "", "div", "form")
    , client_("div", "client")
{
    element().append(client_);
    element().setAttribute("role", u"main"_s);
    element().setHidden(true);
    if (Application)
        Application->root().append(element());
    // Tab moves through the form's tab stops, and nowhere else; Esc does nothing.
    element().listen("keydown", [this](const val& event) {
        const KeyStroke stroke = keyStroke(event);
        if (stroke.tab) {
            event.call<void>("preventDefault");
            if (!(stroke.shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                focusNext(stroke.shift & Qt::ShiftModifier);
        } else if (event["key"].as<std::string>() == "Escape") {
            event.call<void>("preventDefault");
        }
    });
}

TForm::~TForm()
{
    if (frame_)
        frame_->remove();
}

void TForm::setCaption(const QString& caption)
{
    caption_ = caption;
    if (captionText_)
        captionText_->setText(caption);
    else
        element().setAttribute("aria-label", caption);
}

void TForm::runCreateHandler()
{
    // Errors here belong to the caller of CreateForm, not to the error report.
    if (OnCreate)
        OnCreate(this);
}

// A dialog's window stands in a modal <dialog> of the page, with a title bar that bears its
// caption and its close box.
void TForm::setOwner(TForm* owner)
{
    owner_ = owner;
    frame_ = std::make_unique<Element>("dialog", "frame");
    titleBar_ = std::make_unique<Element>("div", "title-bar");
    captionText_ = std::make_unique<Element>("span", "title");
    closeBox_ = std::make_unique<Element>("button", "close-box");
    const QString captionId = page::uniqueId();
    captionText_->setAttribute("id", captionId);
    captionText_->setText(caption_);
    frame_->setAttribute("aria-labelledby", captionId);
    element().removeAttribute("aria-label");
    element().removeAttribute("role");
    closeBox_->setAttribute("type", u"button"_s);
    closeBox_->setAttribute("tabindex", u"-1"_s);
    closeBox_->setAttribute("aria-label", u"とじる"_s);
    closeBox_->setText(u"×"_s);
    titleBar_->append(*captionText_);
    titleBar_->append(*closeBox_);
    element().node().call<void>("insertBefore", titleBar_->node(), client_.node());
    element().setClass("dialog", true);
    element().setHidden(false);
    frame_->append(element());
    if (Application)
        Application->root().append(*frame_);

    closePress_ = std::make_unique<PointerPress>(*closeBox_, nullptr, [this] { Close(); });
    closeBox_->listen("click", [this](const val& event) {
        if (!closePress_->fromPress(event))
            Close();
    });
    // Esc asks the dialog to cancel, which it does not; another way of the browser's to close it
    // (a tablet's back gesture) is its close box.
    frame_->listen("cancel", [](const val& event) { event.call<void>("preventDefault"); });
    frame_->listen("close", [this](const val&) {
        if (visible_)
            Close();
    });
}

void TForm::setDesign(const QSize& clientSize, const FontStyle& font, std::span<const LayoutRow> layout)
{
    designSize_ = clientSize;
    client_.setStyle("width", page::px(clientSize.width()));
    client_.setStyle("height", page::px(clientSize.height()));
    applyFontStyle(element(), font);
    applyLayout(layout);
    // The design's whole extent: a window may cut off a control at its edge (the main window cuts
    // off the right of its radio group), a page shows it all.
    extent_ = QRect(QPoint(), clientSize);
    for (QObject* child : children()) {
        if (auto* control = qobject_cast<TControl*>(child))
            extent_ |= control->bounds();
    }
}

void TForm::setHint(const char* controlName, const QString& hint)
{
    findChild<TControl*>(QLatin1StringView(controlName))->setHint(hint);
}

namespace {

// The controls in the order a reader takes them: line by line from the top, each line from the
// left; a control whose middle lies beside the first of a line belongs to that line.
void sortInReadingOrder(std::vector<TControl*>& controls)
{
    std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
        return a->bounds().top() < b->bounds().top();
    });
    auto line = controls.begin();
    while (line != controls.end()) {
        const QRect first = (*line)->bounds();
        auto end = std::find_if(line, controls.end(), [&](const TControl* c) {
            const int middle = c->bounds().center().y();
            return middle < first.top() || middle > first.bottom();
        });
        std::stable_sort(line, end, [](const TControl* a, const TControl* b) {
            return a->bounds().left() < b->bounds().left();
        });
        line = end;
    }
}

} // namespace

void TForm::applyLayout(std::span<const LayoutRow> rows)
{
    std::vector<TControl*> controls;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LayoutRow& row = rows[i];
        auto* control = findChild<TControl*>(QLatin1StringView(row.name));
        Q_ASSERT_X(control, "applyLayout", row.name);
        if (row.font)
            control->setFontStyle(*row.font);
        control->setBounds(QRect(row.left, row.top, row.width, row.height));
        control->setReadOnly(row.readOnly);
        control->setTabOrder(row.tabOrder);
        control->setTabStop(row.tabStop);
        if (row.caption)
            control->setCaption(QString::fromUtf16(row.caption));
        if (row.accessibleName)
            control->setAccessibleName(QString::fromUtf16(row.accessibleName));
        else if (row.caption)
            control->setAccessibleName(QString::fromUtf16(row.caption));
        // Stacked as they were created: later rows on top.
        control->element().setStyle("z-index", QString::number(i + 1));
        controls.push_back(control);
    }
    // The page holds each parent's controls in reading order, which screen readers follow.
    std::vector<TControl*> parents{this};
    for (TControl* control : controls) {
        if (std::find(parents.begin(), parents.end(), control->parent()) == parents.end())
            parents.push_back(static_cast<TControl*>(control->parent()));
    }
    for (TControl* parent : parents) {
        std::vector<TControl*> siblings;
        std::copy_if(controls.begin(), controls.end(), std::back_inserter(siblings),
                     [&](const TControl* c) { return c->parent() == parent; });
        sortInReadingOrder(siblings);
        for (TControl* c : siblings)
            parent->childArea().append(c->element());
    }
    tabChain_.clear();
    appendTabChain(this, rows);
}

// Appends the controls that stand in `parent` by their tab order, each followed by its own.
void TForm::appendTabChain(TControl* parent, std::span<const LayoutRow> rows)
{
    std::vector<TControl*> children;
    for (const LayoutRow& row : rows) {
        auto* control = findChild<TControl*>(QLatin1StringView(row.name));
        if (row.tabOrder >= 0 && control->parent() == parent)
            children.push_back(control);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl* a, const TControl* b) { return a->tabOrder() < b->tabOrder(); });
    for (TControl* control : children) {
        if (control->focusable())
            tabChain_.push_back(control);
        appendTabChain(control, rows);
    }
}

void TForm::focusNext(bool backwards)
{
    const auto count = static_cast<std::ptrdiff_t>(tabChain_.size());
    if (count == 0)
        return;
    const auto here = std::find(tabChain_.begin(), tabChain_.end(), activeControl_.data());
    std::ptrdiff_t at = here == tabChain_.end() ? (backwards ? 0 : count - 1) : here - tabChain_.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        at = (at + (backwards ? count - 1 : 1)) % count;
        TControl* next = tabChain_[static_cast<std::size_t>(at)];
        if (next->tabStop()) {
            next->takeFocus(FocusReason::Tab);
            return;
        }
    }
}

void TForm::controlFocused(TControl* control)
{
    const FocusReason reason = expectedReason_.value_or(FocusReason::Other);
    const bool anew = activeControl_ != control;
    control->focused(reason, anew);
    activeControl_ = control;
}

void TForm::restoreFocus()
{
    if (activeControl_) {
        activeControl_->takeFocus(FocusReason::Restore);
        return;
    }
    const auto first =
        std::find_if(tabChain_.begin(), tabChain_.end(), [](const TControl* c) { return c->tabStop(); });
    if (first != tabChain_.end())
        (*first)->takeFocus(FocusReason::Tab);
}

void TForm::keyFromOutside(const val& event)
{
    const KeyStroke stroke = keyStroke(event);
    if (stroke.tab)
        return;
    restoreFocus();
    // An edit's own key goes on to it; any other stays the browser's (a reload, a shortcut).
    if (activeControl_ && activeControl_->takesKeys() && editKey(stroke)) {
        event.call<void>("preventDefault");
        activeControl_->keyPressed(stroke.virtualKey, stroke.shift, stroke.text);
    }
}

void TForm::Show()
{
    raiseEvent(OnShow, this);
    visible_ = true;
    if (frame_) {
        if (!frame_->node()["open"].as<bool>())
            frame_->node().call<void>(modalShowing_ ? "showModal" : "show");
    } else {
        element().setHidden(false);
    }
    fit();
    for (TControl* control : findChildren<TControl*>())
        control->formShown();
    restoreFocus();
}

void TForm::ShowModal(std::function<void(int)> closed)
{
    if (visible_ || modalShowing_)
        throw Exception(u"Cannot make a visible window modal"_s);
    modalResult_ = mrNone;
    modalShowing_ = true;
    modalClosed_ = std::move(closed);
    Show();
}

void TForm::setModalResult(int result)
{
    modalResult_ = result;
    // As on a desktop, the modal showing ends once the event that closed the form is done.
    if (result != mrNone && modalShowing_)
        QMetaObject::invokeMethod(this, &TForm::endModalShowing, Qt::QueuedConnection);
}

void TForm::endModalShowing()
{
    if (!modalShowing_)
        return;
    modalShowing_ = false;
    hide();
    const std::function<void(int)> closed = std::exchange(modalClosed_, {});
    if (closed)
        invokeHandler([&] { closed(modalResult_); });
}

void TForm::Close()
{
    if (modalShowing_) {
        setModalResult(mrCancel);
        return;
    }
    hide();
    if (Application && Application->mainForm() == this)
        Application->Terminate();
}

void TForm::hide()
{
    if (!visible_)
        return;
    visible_ = false;
    if (frame_)
        frame_->node().call<void>("close");
    else
        element().setHidden(true);
    // The keyboard goes back to the window the dialog belongs to.
    if (owner_ && owner_->isVisible())
        owner_->restoreFocus();
}

void TForm::fit()
{
    if (designSize_.isEmpty())
        return;
    const QSize page(page::width(), page::height());
    if (!frame_) {
        scale_ = pageFillScale(extent_.size(), page);
        const QRect drawn = scaledRect(extent_, scale_);
        const double x = (page.width() - drawn.width()) / 2.0 - drawn.left();
        const double y = (page.height() - drawn.height()) / 2.0 - drawn.top();
        client_.setStyle("transform",
                         u"translate(%1, %2) scale(%3)"_s.arg(page::px(x), page::px(y)).arg(scale_));
        return;
    }
    const QSize window(designSize_.width() + 2 * kWindowBorder,
                       designSize_.height() + kTitleBarHeight + 2 * kWindowBorder);
    const QMargins margins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    const qreal mainScale = owner_ ? owner_->scale() : 1.0;
    scale_ = pageDialogScale(window, margins, page, mainScale);
    element().setStyle("width", page::px(window.width()));
    element().setStyle("height", page::px(window.height()));
    element().setStyle("transform", u"scale(%1)"_s.arg(scale_));
    frame_->setStyle("width", page::px(window.width() * scale_));
    frame_->setStyle("height", page::px(window.height() * scale_));
}
