#pragma once

#include <QObject>
#include <QString>

// Keeps the screen on in a web browser, through the Screen Wake Lock API. A browser gives the lock
// only to a visible page and takes it back whenever the page is hidden (another tab, the tablet's
// screen switched off), so while the lock is wanted it is asked for again each time the page is
// shown anew. The browser answers later, through the event loop; the page never waits for it.
//
// Only in the browser build. One exists at a time: the page's answers reach the one that asked.
class WebWakeLock : public QObject {
    Q_OBJECT

public:
    explicit WebWakeLock(QObject* parent = nullptr);
    // Lets go of the lock.
    ~WebWakeLock() override;
    WebWakeLock(const WebWakeLock&) = delete;
    WebWakeLock& operator=(const WebWakeLock&) = delete;

    // Wants the lock: asks for it now, and again whenever the page comes back into view, until
    // release().
    void hold();
    // Lets go of the lock, or of the request on its way.
    void release();

    bool wanted() const { return wanted_; }
    // The browser keeps the screen on.
    bool holds() const { return held_; }
    // A request has not been answered yet.
    bool asking() const { return asking_; }

    // The page's answers; called by the browser through the event loop.
    void onGranted();
    void onRefused(const QString& reason);
    void onLost();
    void onPageShown();

Q_SIGNALS:
    // The browser lacks the API or would not give the lock, and why.
    void refused(const QString& reason);

private:
    void ask();

    bool wanted_ = false;
    bool held_ = false;
    bool asking_ = false;
};
