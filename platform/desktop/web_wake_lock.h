#pragma once

#include "platform/desktop/screen_hold.h"

#include <QObject>
#include <QString>

// Keeps the screen on in a web browser, through the Screen Wake Lock API. A browser gives the lock
// only to a visible page and takes it back whenever the page is hidden (another tab, the tablet's
// screen switched off), so while the lock is wanted it is asked for again each time the page is
// shown anew. The browser answers later, through the event loop; the page never waits for it.
//
// A lock the browser grants once nothing wants it any more (the drill ended, or the program did
// while the request was on its way) is let go at once.
//
// One of ScreenSaverInhibitor's ways, in the browser build. One exists at a time: the page's
// answers reach the one that asked.
class WebWakeLock : public QObject, public ScreenHold {
    Q_OBJECT

public:
    explicit WebWakeLock(QObject* parent = nullptr);
    // Lets go of the lock.
    ~WebWakeLock() override;
    WebWakeLock(const WebWakeLock&) = delete;
    WebWakeLock& operator=(const WebWakeLock&) = delete;

    const char* name() const override { return "browser"; }
    // Wants the lock: asks for it now, and again whenever the page comes back into view, until
    // release().
    void hold(const QString& reason, const QObject* window) override;
    // Lets go of the lock, or of the request on its way.
    void release() override;

    bool wanted() const { return wanted_; }
    // The browser keeps the screen on.
    bool holds() const override { return held_; }
    // A request has not been answered yet.
    bool asking() const override { return asking_; }
    // A browser's refusal goes to its console, where whoever looks after the page can read it.
    bool refusalWorthTelling() const override { return true; }

    // The page's answers; called by the browser through the event loop.
    void onGranted();
    void onRefused(const QString& reason);
    void onLost();
    void onPageShown();

private:
    void ask();

    bool wanted_ = false;
    bool held_ = false;
    bool asking_ = false;
};
