#include "platform/widgets/form.h"

#include "platform/runtime/exception.h"
#include "platform/widgets/application.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/placement.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

void activateShownWindow(QWidget* window)
{
    window->raise();
    window->activateWindow();
}

namespace {

// Screen readers meet a form by its caption, and an owned form as a dialog. The role is looked up
// whenever a reader asks: Qt may make and keep a form's interface before the form has an owner.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form)
        : QAccessibleWidget(form)
    {}

    QAccessible::Role role() const override
    {
        return static_cast<const TForm*>(object())->owner() ? QAccessible::Dialog : QAccessibleWidget::role();
    }
};

QAccessibleInterface* formAccessible(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TForm*>(object))
        return new FormAccessible(form);
    return nullptr;
}

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&formAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

TForm::~TForm()
{
    if (modalLoop_)
        modalLoop_->exit();
}

void TForm::runCreateHandler()
{
    // Errors here belong to the caller of CreateForm, not to the error report.
    if (OnCreate)
        OnCreate(this);
}

void TForm::onFocusChanged(QWidget* now)
{
    // Focus leaving the application (now == nullptr) keeps the remembered control.
    if (now && now != this && now->window() == this)
        activeControl_ = now;
}

void TForm::giveFocusOnShow()
{
    if (activeControl_ && activeControl_->isVisibleTo(this) && activeControl_->isEnabled()) {
        activeControl_->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // The first tab stop in tab order.
    QWidget* candidate = nextInFocusChain();
    while (candidate && candidate != this) {
        if ((candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && candidate->isVisibleTo(this)
            && candidate->isEnabled() && candidate->window() == this) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
        candidate = candidate->nextInFocusChain();
    }
}

void TForm::setOwner(TForm* owner)
{
    owner_ = owner;
    // The dialog type is what makes the window system treat it as transient for its owner; the
    // frame keeps every button of a window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
}

void TForm::setDesign(const QSize& clientSize, const FontStyle& font, std::span<const LayoutRow> layout)
{
    designSize_ = clientSize;
    designFont_ = &font;
    designLayout_ = layout;
    designScale_ = 1.0;
    resize(clientSize);
    setFont(fontFromStyle(font));
    applyLayout(this, layout);
}

void TForm::setHint(const char* controlName, const QString& hint)
{
    findChild<QWidget*>(QLatin1StringView(controlName))->setToolTip(hint);
}

void TForm::fitToMonitor()
{
    fit(false);
}

void TForm::fitToChangedMonitor()
{
    // A hidden form is fitted when it is shown again.
    if (isVisible())
        fit(true);
}

void TForm::fit(bool keepInside)
{
    if (!designFont_)
        return;
    // Until the window system has framed the window its frame counts as nothing. The monitor is
    // the window's own, whose scaling it is drawn at.
    const QWindow* window = windowHandle();
    const QMargins frame = window ? window->frameMargins() : QMargins();
    const QRect area = screen()->availableGeometry();
    const qreal scale = fitScale(designSize_, frame, area.size());
    const bool rescaled = !qFuzzyCompare(scale, designScale_);
    if (rescaled) {
        designScale_ = scale;
        setFont(fontFromStyle(*designFont_, scale));
        scaleLayout(this, designLayout_, scale);
    }
    const QRect now = window ? window->geometry() : geometry();
    QRect place(now.topLeft(), scaledRect(QRect(QPoint(), designSize_), scale).size());
    // Resized with its top-left corner fixed, a window can reach past the monitor's edge, or with
    // its middle onto the next monitor, whose fit would resize it back. Only a shown window in
    // its normal state stands where the window system put it.
    const auto notNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    const bool placed = isVisible() && windowsHavePositions() && !(windowState() & notNormal);
    if ((rescaled || keepInside) && placed)
        place = insideArea(place, place.marginsAdded(frame), area);
    // The move and the resize in one step: the window never stands between them, where its middle
    // could lie on the next monitor.
    if (place.topLeft() != now.topLeft())
        setGeometry(place);
    else if (place.size() != size())
        resize(place.size());
}

void TForm::watchMonitor(QScreen* monitor)
{
    if (monitor == watchedMonitor_)
        return;
    if (watchedMonitor_)
        disconnect(watchedMonitor_, nullptr, this, nullptr);
    watchedMonitor_ = monitor;
    if (!monitor)
        return;
    // Its resolution, its panels and the desktop's scaling. Queued: Qt brings its windows up to
    // date with the change after telling of it.
    const auto queued = Qt::QueuedConnection;
    connect(monitor, &QScreen::geometryChanged, this, &TForm::fitToChangedMonitor, queued);
    connect(monitor, &QScreen::availableGeometryChanged, this, &TForm::fitToChangedMonitor, queued);
    connect(monitor, &QScreen::logicalDotsPerInchChanged, this, &TForm::fitToChangedMonitor, queued);
}

void TForm::prepareWindow()
{
    if (owner_ && keptPlace_ && windowsHavePositions() && !QGuiApplication::screenAt(keptPlace_->center()))
        placeAnew();
    create();
    QWindow* window = windowHandle();
    window->installEventFilter(this);
    // Queued: the window tells of its new monitor in the middle of taking its new geometry, which
    // would undo a resize made then.
    connect(window, &QWindow::screenChanged, this, &TForm::fitToMonitor,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(window, &QWindow::screenChanged, this, &TForm::watchMonitor, Qt::UniqueConnection);
    watchMonitor(window->screen());
    exposurePending_ = true;
    if (owner_)
        prepareOwnedWindow();
    fitToMonitor();
}

void TForm::prepareOwnedWindow()
{
    QWindow* window = windowHandle();
    if (owner_->windowHandle())
        window->setTransientParent(owner_->windowHandle());
    if (!keptPlace_)
        return; // the window system chooses the first place
    // The dialog reopens as a normal window at its normal place, never filling the screen with
    // the keypad in a corner.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!windowsHavePositions()) {
        resize(keptPlace_->size());
        return;
    }
    QRect place = onOwnersMonitor(*keptPlace_);
    // Its monitor changed since it was hidden (a lower resolution, a panel added), which can leave
    // the place partly out of reach; on an unchanged monitor a place left partly off is the user's.
    const QScreen* monitor = QGuiApplication::screenAt(place.center());
    if (monitor && monitor->availableGeometry() != keptArea_)
        place = insideArea(place, place.marginsAdded(window->frameMargins()), monitor->availableGeometry());
    // Given to the window itself, the place also reaches the window system as one the user
    // chose, which a window manager keeps instead of placing the window anew.
    setGeometry(place);
    window->setGeometry(place);
}

// A place on no monitor (its monitor was switched off or unplugged) is no place. Only a window
// the program never placed is placed by the window system as a new window is, so the dialog
// gets a new native window, at the position a new widget has.
void TForm::placeAnew()
{
    keptPlace_.reset();
    destroy();
    move(QPoint());
    setAttribute(Qt::WA_Moved, false);
}

QRect TForm::normalPlace() const
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return normalGeometry();
    // The window's own geometry: when a window manager overrides the place asked for, only the
    // window learns where it really went.
    return windowHandle() ? windowHandle()->geometry() : geometry();
}

QRect TForm::onOwnersMonitor(const QRect& place) const
{
    QScreen* home = monitorOf(owner_);
    QScreen* current = monitorOf(this);
    if (!home || !current || current == home)
        return place;
    return sameOffsetOn(place, windowHandle()->frameGeometry(), current->geometry(), home->geometry(),
                        home->availableGeometry());
}

void TForm::checkPlacement()
{
    const QRect now = windowHandle()->geometry();
    const QRect place = onOwnersMonitor(now);
    if (place != now)
        windowHandle()->setGeometry(place);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // The first exposure of a showing comes once the window system has framed and placed the
    // window: a window manager places a window before it maps it, also where it overrides the
    // place asked for. The place is corrected then and only then; a later move is the user's.
    if (exposurePending_ && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        exposurePending_ = false;
        fitToMonitor();
        if (owner_ && windowsHavePositions())
            checkPlacement();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    exposurePending_ = false;
    if (!owner_)
        return;
    keptPlace_ = normalPlace();
    const QScreen* monitor = QGuiApplication::screenAt(keptPlace_->center());
    keptArea_ = monitor ? monitor->availableGeometry() : QRect();
    // The owner takes the activation back, as window managers give it back to the window a
    // dialog belongs to. Without a window manager nothing else would; and a platform that keeps
    // the focus on the hidden dialog would report no activation at its next showing, so the
    // widgets would go on thinking no window is active. On an X server without a window
    // manager, the server's own move of the unmapped dialog's focus to the root window can still
    // come after that, so the activation is asked for once more when the hide's events are in,
    // unless the dialog is shown again by then.
    if (owner_->isVisible())
        owner_->activateWindow();
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() && owner_->isVisible())
            owner_->activateWindow();
    });
}

void TForm::Show()
{
    raiseEvent(OnShow, this);
    prepareWindow();
    show();
    giveFocusOnShow();
    activateShownWindow(this);
}

int TForm::ShowModal()
{
    if (isVisible() || modalLoop_)
        throw Exception(u"Cannot make a visible window modal"_s);
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    const QPointer<TForm> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
    // Destroyed while its loop ran (its destructor ended the loop): nothing of it is left.
    if (!self)
        return mrCancel;
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::ShowModal(std::function<void(int)> closed)
{
    if (TApplication::nestedLoops()) {
        const int result = ShowModal();
        if (closed)
            closed(result);
        return;
    }
    if (isVisible() || modalLoop_ || modalShowing_)
        throw Exception(u"Cannot make a visible window modal"_s);
    modalResult_ = mrNone;
    modalShowing_ = true;
    modalClosed_ = std::move(closed);
    setWindowModality(Qt::ApplicationModal);
    Show();
}

void TForm::setModalResult(int result)
{
    modalResult_ = result;
    if (result == mrNone)
        return;
    if (modalLoop_)
        modalLoop_->exit();
    // As a nested loop ends only once the event that closed the form is done, so does a showing
    // without one.
    else if (modalShowing_)
        QMetaObject::invokeMethod(this, &TForm::endModalShowing, Qt::QueuedConnection);
}

void TForm::endModalShowing()
{
    if (!modalShowing_)
        return;
    modalShowing_ = false;
    hide();
    setWindowModality(Qt::NonModal);
    const std::function<void(int)> closed = std::exchange(modalClosed_, {});
    if (closed)
        invokeHandler([&] { closed(modalResult_); });
}

void TForm::Close()
{
    if (modalLoop_ || modalShowing_) {
        setModalResult(mrCancel);
        return;
    }
    if (Application && Application->mainForm() == this) {
        hide();
        Application->Terminate();
        return;
    }
    hide();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The close box, the system menu and Alt+F4 arrive here; each acts as Close.
    event->ignore();
    Close();
}
