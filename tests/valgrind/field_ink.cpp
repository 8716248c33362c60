// Tells whether a field of a window shows something, for the real-window tests that must wait
// for a drill's problem or answer: prints how many pixels of the rectangle differ from its
// top-left pixel (0 for an empty field of one colour).
//   field_ink WINDOW X Y WIDTH HEIGHT     (the rectangle in the window's client coordinates)
// Exit code 2 when there is no display or the window cannot be read.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: field_ink WINDOW X Y WIDTH HEIGHT\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const auto x = std::int16_t(std::atoi(argv[2]));
    const auto y = std::int16_t(std::atoi(argv[3]));
    const auto width = std::uint16_t(std::atoi(argv[4]));
    const auto height = std::uint16_t(std::atoi(argv[5]));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "field_ink: cannot open the display\n");
        return 2;
    }
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, width, height, ~0u),
        nullptr);
    if (!image) {
        std::fprintf(stderr, "field_ink: cannot read the window\n");
        xcb_disconnect(connection);
        return 2;
    }
    // The tests' servers run at depth 24, which stores a pixel in 4 bytes; the top byte is unused.
    const std::uint8_t* data = xcb_get_image_data(image);
    const int pixels = xcb_get_image_data_length(image) / 4;
    const auto colour = [data](int i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, data + 4 * i, 4);
        return pixel & 0xFFFFFFu;
    };
    long ink = 0;
    for (int i = 1; i < pixels; ++i) {
        if (colour(i) != colour(0))
            ++ink;
    }
    std::printf("%ld\n", ink);
    std::free(image);
    xcb_disconnect(connection);
    return 0;
}
