#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <functional>

class QObject;

// One way of keeping the screen from blanking or locking: a service, a server or an API that the
// system offers. ScreenSaverInhibitor takes every way its platform has at once; each way is a file
// of its own in this folder, built only where the system can have it.
class ScreenHold {
public:
    virtual ~ScreenHold() = default;

    // The way's name in the log: "not held through the <name>".
    virtual const char* name() const = 0;
    // Keeps the screen on, on behalf of `window` (a form) where the way asks for one; once, however
    // often it is called.
    virtual void hold(const QString& reason, const QObject* window) = 0;
    // Lets the screen blank again; what is still on its way is given back on arrival.
    virtual void release() = 0;
    // Releases for the program's end, waiting for confirmation until `deadline` where the way
    // answers later.
    virtual void shutdown(const QDeadlineTimer& deadline)
    {
        Q_UNUSED(deadline);
        release();
    }
    // The screen is kept on through this way.
    virtual bool holds() const = 0;
    // A request has been made and is neither granted nor refused yet.
    virtual bool asking() const { return false; }
    // Some answer of the system's is still to come.
    virtual bool busy() const { return asking(); }
    // Whether a refusal is worth telling whoever looks after the program, rather than a note for
    // debugging: a desktop without some service is nothing to report.
    virtual bool refusalWorthTelling() const { return false; }

    // Where the way says why it cannot keep the screen on.
    void onRefused(std::function<void(const QString& why)> note) { refused_ = std::move(note); }

protected:
    void refuse(const QString& why)
    {
        if (refused_)
            refused_(why);
    }

private:
    std::function<void(const QString&)> refused_;
};
