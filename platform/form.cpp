#include "platform/form.h"

#include "platform/application.h"
#include "platform/exception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>

using namespace Qt::StringLiterals;

void activateShownWindow(QWidget* window)
{
    window->raise();
    window->activateWindow();
    // A platform that keeps the focus window across a hide and show reports no activation
    // change, and the widgets would go on thinking no window is active.
    if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
}

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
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

void TForm::Show()
{
    raiseEvent(OnShow, this);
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
    QEventLoop loop;
    modalLoop_ = &loop;
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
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
    if (Application && Application->MainForm() == this) {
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
