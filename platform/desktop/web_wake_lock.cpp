#include "platform/desktop/web_wake_lock.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include <string>

namespace {

WebWakeLock* current = nullptr;

// The page's side. The sentinel the browser hands out is kept on the module until it is released;
// the browser's answers come back through the functions bound below. (The code is C++ tokens made
// into a string: no arrow functions and no three-character operators.)
EM_JS(void, zelvorin_wake_lock_request, (), {
    if (!navigator.wakeLock) {
        Module.zelvorinWakeLockRefused("this browser has no Screen Wake Lock API");
        return;
    }
    navigator.wakeLock.request("screen").then(
        function(sentinel) {
            Module.zelvorinWakeLock = sentinel;
            sentinel.addEventListener(
                "release", function() {
                    if (Module.zelvorinWakeLock == sentinel) {
                        Module.zelvorinWakeLock = null;
                        Module.zelvorinWakeLockLost();
                    }
                });
            Module.zelvorinWakeLockGranted();
        },
        function(error) { Module.zelvorinWakeLockRefused(error.name + ": " + error.message); });
});

EM_JS(void, zelvorin_wake_lock_release, (), {
    var sentinel = Module.zelvorinWakeLock;
    Module.zelvorinWakeLock = null;
    if (sentinel)
        sentinel.release().catch(function(){});
});

EM_JS(void, zelvorin_wake_lock_follow_visibility, (), {
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "visible")
                Module.zelvorinPageShown();
        });
});

void granted()
{
    if (current)
        current->onGranted();
    else
        zelvorin_wake_lock_release(); // granted after the program's end
}

void refusedBecause(std::string reason)
{
    if (current)
        current->onRefused(QString::fromStdString(reason));
}

void lost()
{
    if (current)
        current->onLost();
}

void pageShown()
{
    if (current)
        current->onPageShown();
}

} // namespace

EMSCRIPTEN_BINDINGS(zelvorin_wake_lock)
{
    emscripten::function("zelvorinWakeLockGranted", &granted);
    emscripten::function("zelvorinWakeLockRefused", &refusedBecause);
    emscripten::function("zelvorinWakeLockLost", &lost);
    emscripten::function("zelvorinPageShown", &pageShown);
}

WebWakeLock::WebWakeLock(QObject* parent)
    : QObject(parent)
{
    current = this;
    static const bool following = [] {
        zelvorin_wake_lock_follow_visibility();
        return true;
    }();
    Q_UNUSED(following);
}

WebWakeLock::~WebWakeLock()
{
    release();
    if (current == this)
        current = nullptr;
}

void WebWakeLock::hold(const QString&, const QObject*)
{
    wanted_ = true;
    if (!held_ && !asking_)
        ask();
}

void WebWakeLock::ask()
{
    asking_ = true;
    zelvorin_wake_lock_request();
}

void WebWakeLock::release()
{
    wanted_ = false;
    if (held_)
        zelvorin_wake_lock_release();
    held_ = false;
}

void WebWakeLock::onGranted()
{
    asking_ = false;
    held_ = true;
    // Released while the request was on its way: given back at once.
    if (!wanted_)
        release();
}

void WebWakeLock::onRefused(const QString& reason)
{
    asking_ = false;
    refuse(reason);
}

void WebWakeLock::onLost()
{
    held_ = false;
}

void WebWakeLock::onPageShown()
{
    if (wanted_ && !held_ && !asking_)
        ask();
}
