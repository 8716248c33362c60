#pragma once

#include "platform/desktop/screen_hold.h"

#include <QString>

// Keeps the X server's own screen saver from blanking the screen: what a kiosk or a bare session
// with no desktop services has. It suspends the server's saver with the screen-saver extension
// (version 1.1); on the X.Org server the suspension stops the display's power saving (DPMS) as
// well, because both run on the same idle timer there. The server ends the suspension by itself
// when the program's connection closes, so even a crash leaves nothing behind.
//
// Where the display is not an X server (Wayland, offscreen), or the server lacks the extension,
// it does nothing. Built where the xcb libraries are found. One of ScreenSaverInhibitor's ways;
// use it from the GUI thread only.
class X11ScreenSaver : public ScreenHold {
public:
    X11ScreenSaver() = default;
    ~X11ScreenSaver() override;
    X11ScreenSaver(const X11ScreenSaver&) = delete;
    X11ScreenSaver& operator=(const X11ScreenSaver&) = delete;

    // Suspends the saver, once however often it is called. False where it cannot be suspended,
    // with `whyNot` set when the display is an X server all the same.
    bool suspend(QString* whyNot);
    // Lets the saver run again; does nothing when nothing is suspended.
    void resume();

    bool suspended() const { return suspended_; }

    const char* name() const override { return "X server"; }
    void hold(const QString& reason, const QObject* window) override;
    void release() override { resume(); }
    bool holds() const override { return suspended_; }

private:
    bool suspended_ = false;
};
