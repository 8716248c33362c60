#include "platform/desktop/screen_saver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Debug only: a computer without a screen saver service is nothing to report.
Q_LOGGING_CATEGORY(lcScreenSaver, "zelvorin.screensaver", QtInfoMsg)

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent)
{
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ScreenSaverInhibitor::shutdown);
#if defined(Q_OS_WASM)
    connect(&browser_, &WebWakeLock::refused, this, [this](const QString& why) { note(Browser, why); });
#elif !defined(Q_OS_WIN)
    connect(&desktop_, &DesktopInhibitor::failed, this,
            [this](const QString& why) { note(DesktopServices, why); });
#endif
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    shutdown();
}

// One line at most for each way: a missing service stays missing, and a drill asks at every
// start.
void ScreenSaverInhibitor::note(Way way, const QString& what)
{
    if (!noted_[way]) {
        noted_[way] = true;
        static const char* const names[WayCount] = {"desktop services", "X server", "Wayland compositor",
                                                    "thread state", "browser"};
        // A browser's refusal goes to its console, where whoever looks after the page can read it.
        if (way == Browser)
            qCInfo(lcScreenSaver).noquote() << "not held through the" << names[way] << "--" << what;
        else
            qCDebug(lcScreenSaver).noquote() << "not held through the" << names[way] << "--" << what;
    }
}

#ifdef Q_OS_WIN

namespace {

unsigned long systemExecutionState(unsigned long state)
{
    return SetThreadExecutionState(state);
}

ScreenSaverInhibitor::ExecutionStateCall setExecutionState = &systemExecutionState;

} // namespace

void ScreenSaverInhibitor::setExecutionStateCall(ExecutionStateCall call)
{
    setExecutionState = call ? call : &systemExecutionState;
}

// The execution state belongs to the thread that sets it, here the GUI thread; ES_CONTINUOUS
// keeps it until it is set again.
void ScreenSaverInhibitor::inhibit(const QString&, const QWidget*)
{
    wanted_ = true;
    if (held_)
        return;
    held_ = setExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED) != 0;
    if (!held_)
        note(ThreadState, u"SetThreadExecutionState failed"_s);
}

void ScreenSaverInhibitor::release()
{
    wanted_ = false;
    if (held_)
        setExecutionState(ES_CONTINUOUS);
    held_ = false;
}

void ScreenSaverInhibitor::shutdown()
{
    release();
}

ScreenSaverInhibitor::State ScreenSaverInhibitor::state() const
{
    if (!wanted_)
        return State::Released;
    return held_ ? State::Held : State::Unavailable;
}

bool ScreenSaverInhibitor::busy() const
{
    return false;
}

#elif defined(Q_OS_WASM)

void ScreenSaverInhibitor::inhibit(const QString&, const QWidget*)
{
    wanted_ = true;
    browser_.hold();
}

void ScreenSaverInhibitor::release()
{
    wanted_ = false;
    browser_.release();
}

void ScreenSaverInhibitor::shutdown()
{
    release();
}

ScreenSaverInhibitor::State ScreenSaverInhibitor::state() const
{
    if (!wanted_)
        return State::Released;
    if (browser_.holds())
        return State::Held;
    return browser_.asking() ? State::Pending : State::Unavailable;
}

bool ScreenSaverInhibitor::busy() const
{
    return browser_.asking();
}

#else

namespace {

// The portal's name for a parent window: "x11:" and the window's id in hexadecimal. Wayland
// would need an exported handle, which Qt does not give; an empty name is allowed there.
QString portalWindowName(const QWidget* window)
{
    if (!window || QGuiApplication::platformName() != u"xcb"_s)
        return QString();
    return u"x11:"_s + QString::number(window->window()->winId(), 16);
}

} // namespace

void ScreenSaverInhibitor::inhibit(const QString& reason, const QWidget* window)
{
    wanted_ = true;
    desktop_.inhibit(reason, portalWindowName(window));
    QString whyNot;
    if (!x11_.suspend(&whyNot) && !whyNot.isEmpty())
        note(XServer, whyNot);
    whyNot.clear();
    QWindow* surfaceWindow = window ? window->window()->windowHandle() : nullptr;
    if (!wayland_.hold(surfaceWindow, &whyNot) && !whyNot.isEmpty())
        note(Compositor, whyNot);
}

void ScreenSaverInhibitor::release()
{
    wanted_ = false;
    desktop_.release();
    x11_.resume();
    wayland_.release();
}

void ScreenSaverInhibitor::shutdown()
{
    wanted_ = false;
    desktop_.shutdown(QDeadlineTimer(kShutdownWaitMs));
    x11_.resume();
    wayland_.release();
}

ScreenSaverInhibitor::State ScreenSaverInhibitor::state() const
{
    if (!wanted_)
        return State::Released;
    if (desktop_.holds() || x11_.suspended() || wayland_.holds())
        return State::Held;
    return desktop_.asking() ? State::Pending : State::Unavailable;
}

bool ScreenSaverInhibitor::busy() const
{
    return desktop_.busy();
}

#endif
