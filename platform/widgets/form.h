#pragma once

#include "platform/base/design.h"
#include "platform/base/events.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>

class QEventLoop;
class QScreen;

// Asks the windowing system to activate a shown window and makes sure the widgets know it is
// active, so the focus goes where the window remembers it.
void activateShownWindow(QWidget* window);

// A top-level window. Its size is given as the client area; it runs its creation handler once,
// after its controls exist and before it is first shown, and its show handler at every showing
// before it becomes visible. Shown modally it runs a nested event loop (timers keep ticking)
// until ModalResult is set; the close box, the system menu and Alt+F4 call Close. Esc does
// nothing. It remembers the control that had the focus and gives the focus back to it at the
// next showing; the first showing focuses the first tab stop.
//
// A form with a design (a client size, a font and a layout table in designed pixels) follows
// the desktop's scaling, and where its window, framed, would not fit the available area of its
// monitor (the monitor less its panels), the whole design is drawn uniformly smaller, just
// enough to fit. The fit is looked at when the form is shown, again once the window system has
// framed it (the frame is known only then), when it moves to another monitor, and when its
// monitor changes under it (its resolution, its panels or its scaling). A shown window that a fit
// resizes, or whose monitor changed, is moved just enough to lie, framed, inside the monitor's
// available area: resized with its top-left corner fixed, it could reach past the monitor's edge,
// or with its middle onto the next monitor, whose fit would resize it back, and so on forever.
//
// A form with an owner is the owner's dialog: the window system keeps it above the owner and
// gives it no taskbar entry of its own, and screen readers meet it as a dialog. The window
// system places it at its first showing; from then on it reopens, in its normal state, where it
// was left, dragged there or not, unless that place lies on no monitor any more: then it is
// placed anew, as at its first showing. Where its monitor changed meanwhile (a lower resolution,
// a panel added), the place is moved just enough to lie inside the monitor's available area. At
// every showing, once the window system has placed it, a dialog found on another monitor than
// its owner's moves to the same offset on the owner's monitor; a place the user gives it after
// that is the user's.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Gives the form its design, all in designed pixels: its client size, its own font and the
    // layout table of its controls, which must outlive the form. Builds the layout as designed.
    void setDesign(const QSize& clientSize, const FontStyle& font, std::span<const LayoutRow> layout);
    // Gives the control of that name the hint that shows while the pointer rests on it.
    void setHint(const char* controlName, const QString& hint);

    // Shows the form modelessly: the show handler, then the window, then the focus.
    void Show();
    // Shows the form application-modally and returns its modal result once it has closed;
    // mrCancel when the form was destroyed meanwhile. The wait is a nested event loop, so only
    // where the platform nests loops (TApplication::nestedLoops()).
    int ShowModal();
    // Shows the form application-modally and hands its modal result to `closed` once it has
    // closed. Where loops nest, that is ShowModal() followed by `closed`, both before this
    // returns. Where they do not (TApplication::nestedLoops()), this returns at once and `closed`
    // runs, through the handler guard, once the form has closed.
    void ShowModal(std::function<void(int modalResult)> closed);
    // Closes the form: a modal form ends its wait with mrCancel; the main form ends the
    // application; any other form hides. The close box, the system menu and Alt+F4 do the same.
    void Close();

    void setModalResult(int result);

    // The control of this form that had the focus last, kept while the form is hidden.
    QWidget* activeControl() const { return activeControl_; }

    // Runs the creation handler; called once by TApplication::CreateForm.
    void runCreateHandler();

    // Makes this form a dialog of `owner`; called by TApplication::CreateForm for every form
    // after the main form, before the form's window exists.
    void setOwner(TForm* owner);
    TForm* owner() const { return owner_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // QWidget::close() reaches a form only as a close event, which always answers Close() and
    // reports the window as not closed. A form is closed with Close(), never with this.
    using QWidget::close;
    // QWidget::show() would skip what each showing of a form does: the show handler, the fit to
    // its monitor, the dialog's placement and the focus. A form is shown with Show() or
    // ShowModal(), never with this.
    using QWidget::show;

    void giveFocusOnShow();
    void onFocusChanged(QWidget* now);
    void prepareWindow();
    void prepareOwnedWindow();
    void placeAnew();
    // Follows the changes of `monitor`, the form's monitor from now on: its resolution, its panels
    // and its scaling, for which the shown form is fitted again (fitToChangedMonitor).
    void watchMonitor(QScreen* monitor);
    void fitToChangedMonitor();
    // Draws the design at the scale that fits the form's monitor. A shown window that this
    // resizes, or any with `keepInside`, is then moved just enough to lie, framed, inside the
    // monitor's available area.
    void fit(bool keepInside);
    // Draws the design at the scale that fits the form's monitor: at a showing, once framed, and
    // on a move to another monitor.
    void fitToMonitor();
    // The client rectangle of the form in its normal state, also while maximised.
    QRect normalPlace() const;
    // `place`, a client rectangle of this form, moved onto the owner's monitor when the form
    // stands on another one.
    QRect onOwnersMonitor(const QRect& place) const;
    // Moves a shown dialog onto its owner's monitor, if the window system put it elsewhere.
    void checkPlacement();

    // Ends a modal showing without a nested loop: hides the form and runs its continuation.
    void endModalShowing();

    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = mrNone;
    // A modal showing without a nested loop, and what runs once it has closed.
    bool modalShowing_ = false;
    std::function<void(int)> modalClosed_;
    QPointer<QWidget> activeControl_;
    TForm* owner_ = nullptr;
    // The client rectangle the dialog had in its normal state when it was last hidden, once it
    // has been shown, and the available area of the monitor it was left on.
    std::optional<QRect> keptPlace_;
    QRect keptArea_;
    // Set at each showing until the window system has placed and framed the window.
    bool exposurePending_ = false;
    // The monitor whose changes the form follows.
    QPointer<QScreen> watchedMonitor_;

    // The design, and the scale it is drawn at to fit the monitor.
    QSize designSize_;
    const FontStyle* designFont_ = nullptr;
    std::span<const LayoutRow> designLayout_;
    qreal designScale_ = 1.0;
};
