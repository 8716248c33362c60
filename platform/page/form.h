#pragma once

#include "platform/base/design.h"
#include "platform/base/events.h"
#include "platform/page/control.h"

#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// A window of the program in the page. It runs its creation handler once, after its controls
// exist and before it is first shown, and its show handler at every showing before it becomes
// visible.
//
// The main form is the page: its whole design, the controls that reach past its client area
// included, is drawn uniformly scaled to fill the page as far as it can, larger or smaller, in the
// page's middle. Every other form is the main form's dialog: a modal <dialog> with its caption and
// a close box, in the middle of the page, drawn as large as the main form and no smaller than
// designed (for a child's finger), but never larger than the page holds. Each form is fitted
// again whenever the page changes size: the browser's window, a tablet turned, the zoom.
//
// Shown modally, a form returns at once, for a page runs no event loop inside another, and hands
// its modal result to the caller's continuation once it has closed; the main form takes no input
// meanwhile, but its timer goes on. The close box calls Close; Esc does nothing. A form remembers
// the control that had the focus and gives the focus back to it at the next showing; the first
// showing focuses the first tab stop. Tab moves the focus through the tab stops in tab order.
class PointerPress;

class TForm : public TControl {
    Q_OBJECT

public:
    TForm();
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;

    QString caption() const { return caption_; }
    void setCaption(const QString& caption) override;

    // Gives the form its design, all in designed pixels: its client size, its own font and the
    // layout table of its controls, which must outlive the form. Builds the layout as designed.
    void setDesign(const QSize& clientSize, const FontStyle& font, std::span<const LayoutRow> layout);
    // Gives the control of that name the hint that shows while the pointer rests on it.
    void setHint(const char* controlName, const QString& hint);

    // Shows the form modelessly: the show handler, then the window, then the focus.
    void Show();
    // Shows the form modally and hands its modal result to `closed`, through the handler guard,
    // once it has closed.
    void ShowModal(std::function<void(int modalResult)> closed);
    // Closes the form: a modal form ends with mrCancel; the main form ends the application; any
    // other form hides.
    void Close();
    void setModalResult(int result);

    bool isVisible() const { return visible_; }
    // The control of this form that had the focus last, kept while the form is hidden.
    TControl* activeControl() const { return activeControl_; }

    // Runs the creation handler; called once by TApplication::CreateForm.
    void runCreateHandler();
    // Makes this form a dialog of `owner`; called by TApplication::CreateForm for every form after
    // the main form.
    void setOwner(TForm* owner);
    TForm* owner() const { return owner_; }

    Element& childArea() override { return client_; }

    // How large the design is drawn now.
    qreal scale() const { return scale_; }
    // Draws the design at the scale that fits the page as it is now.
    void fit();

    // Called by its controls: one has taken the focus.
    void controlFocused(TControl* control);
    // Called by a control that is about to take the focus: why it does.
    void expectFocus(std::optional<FocusReason> reason) { expectedReason_ = reason; }
    // Gives the focus back to the control that had it, or to the first tab stop.
    void restoreFocus();
    // The keyboard's focus is elsewhere (a click beside the window left it on the page): the key
    // goes to the control that had it, which takes it back.
    void keyFromOutside(const emscripten::val& event);

private:
    void applyLayout(std::span<const LayoutRow> rows);
    void appendTabChain(TControl* parent, std::span<const LayoutRow> rows);
    void focusNext(bool backwards);
    void endModalShowing();
    void hide();

    Element client_;
    QString caption_;
    TForm* owner_ = nullptr;
    // A dialog's frame, title bar, caption and close box.
    std::unique_ptr<Element> frame_;
    std::unique_ptr<Element> titleBar_;
    std::unique_ptr<Element> captionText_;
    std::unique_ptr<Element> closeBox_;
    std::unique_ptr<PointerPress> closePress_;

    QSize designSize_;
    // The design's extent: its client area and whatever reaches past it.
    QRect extent_;
    qreal scale_ = 1.0;
    std::vector<TControl*> tabChain_;

    bool visible_ = false;
    bool modalShowing_ = false;
    int modalResult_ = mrNone;
    std::function<void(int)> modalClosed_;
    QPointer<TControl> activeControl_;
    // Why the focus that is on its way comes, where a control gives it to itself.
    std::optional<FocusReason> expectedReason_;
};
