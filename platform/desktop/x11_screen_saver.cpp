#include "platform/desktop/x11_screen_saver.h"

#include <QGuiApplication>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Qt's own connection to the X server, or nullptr where the display is not X11. Requests on it
// belong to this program: the server drops the suspension with the connection.
xcb_connection_t* xConnection()
{
    auto* guiApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!guiApp)
        return nullptr;
    auto* x11 = guiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the server has the suspend request, asked once: it came with version 1.1.
bool canSuspend(xcb_connection_t* connection)
{
    static const bool answer = [connection] {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_screensaver_id);
        if (!extension || !extension->present)
            return false;
        xcb_screensaver_query_version_reply_t* version = xcb_screensaver_query_version_reply(
            connection, xcb_screensaver_query_version(connection, 1, 1), nullptr);
        const bool ok = version
                        && (version->server_major_version > 1
                            || (version->server_major_version == 1 && version->server_minor_version >= 1));
        std::free(version);
        return ok;
    }();
    return answer;
}

} // namespace

bool X11ScreenSaver::suspend(QString* whyNot)
{
    if (suspended_)
        return true;
    xcb_connection_t* connection = xConnection();
    if (!connection)
        return false; // not an X display: nothing to say
    if (!canSuspend(connection)) {
        *whyNot = u"the X server cannot suspend its screen saver"_s;
        return false;
    }
    xcb_screensaver_suspend(connection, 1);
    xcb_flush(connection);
    suspended_ = true;
    return true;
}

void X11ScreenSaver::resume()
{
    if (!suspended_)
        return;
    suspended_ = false;
    // Once the application is gone, so is its connection, and with it the suspension.
    if (xcb_connection_t* connection = xConnection()) {
        xcb_screensaver_suspend(connection, 0);
        xcb_flush(connection);
    }
}

void X11ScreenSaver::hold(const QString&, const QObject*)
{
    QString whyNot;
    if (!suspend(&whyNot) && !whyNot.isEmpty())
        refuse(whyNot);
}

X11ScreenSaver::~X11ScreenSaver()
{
    resume();
}
