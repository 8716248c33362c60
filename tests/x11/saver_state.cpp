// Prints the X server's screen-saver state, for the real-window tests: "on" (the screen is
// blanked), "off", "cycle" or "disabled", then the milliseconds since the last input.
// Exit code 2 when there is no display or no screen-saver extension.

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "saver_state: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
        connection, xcb_screensaver_query_info(connection, screens.data->root), nullptr);
    if (!info) {
        std::fprintf(stderr, "saver_state: no screen-saver extension\n");
        xcb_disconnect(connection);
        return 2;
    }
    const char* state = "disabled";
    // clang-format off
    switch (info->state) {
    case XCB_SCREENSAVER_STATE_ON: state = "on"; break;
    case XCB_SCREENSAVER_STATE_OFF: state = "off"; break;
    case XCB_SCREENSAVER_STATE_CYCLE: state = "cycle"; break;
    default: break;
    }
    // clang-format on
    std::printf("%s %u\n", state, info->ms_since_user_input);
    std::free(info);
    xcb_disconnect(connection);
    return 0;
}
