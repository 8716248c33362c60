#include "platform/form.h"

#include "platform/application.h"
#include "platform/exception.h"
#include "platform/placement.h"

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

void TForm::prepareOwnedWindow()
{
    create();
    QWindow* window = windowHandle();
    if (owner_->windowHandle())
        window->setTransientParent(owner_->windowHandle());
    if (!windowsHavePositions())
        return;
    window->installEventFilter(this);
    placementPending_ = true;
    if (!keptPlace_)
        return; // the window system chooses the first place
    const QRect place = onOwnersMonitor(*keptPlace_);
    // Given to the window itself, the place also reaches the window system as one the user
    // chose, which a window manager keeps instead of placing the window anew.
    setGeometry(place);
    window->setGeometry(place);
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
    if (!isVisible())
        return;
    // The window's own geometry, not the widget's: when a window manager overrides the place
    // asked for, only the window learns where it really went.
    const QRect now = windowHandle()->geometry();
    const QRect place = onOwnersMonitor(now);
    if (place != now)
        windowHandle()->setGeometry(place);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // The first exposure of a showing comes once the window system has placed the window. A
    // window manager may still tell where it went a moment later, so look once more then.
    if (placementPending_ && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        placementPending_ = false;
        checkPlacement();
        QTimer::singleShot(kPlacementSettleMs, this, &TForm::checkPlacement);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (owner_ && !event->spontaneous()) {
        keptPlace_ = windowHandle() ? windowHandle()->geometry() : geometry();
        placementPending_ = false;
        // The owner takes the activation back, as window managers give it back to the window a
        // dialog belongs to. Without a window manager nothing else would; and a platform that
        // keeps the focus on the hidden dialog would report no activation at its next showing,
        // so the widgets would go on thinking no window is active.
        if (owner_->isVisible())
            owner_->activateWindow();
    }
}

void TForm::Show()
{
    raiseEvent(OnShow, this);
    if (owner_)
        prepareOwnedWindow();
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

void TForm::setModalResult(int result)
{
    modalResult_ = result;
    if (modalLoop_ && result != mrNone)
        modalLoop_->exit();
}

void TForm::Close()
{
    if (modalLoop_) {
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
