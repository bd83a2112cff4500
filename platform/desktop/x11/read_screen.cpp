#include "platform/desktop/x11/read_screen.h"

#include <X11/Xutil.h>

#include <memory>

#include "platform/desktop/x11/connection.h"

namespace platform::x11 {

std::optional<Canvas> ReadScreen(const Rect& area) {
    const Connection server;
    std::optional<Canvas> copy = Canvas::Create(area.Extent());
    if (!server || !copy) return std::nullopt;
    const int screen = XDefaultScreen(server);
    const Rect inside = area.Intersection({0, 0, XDisplayWidth(server, screen), XDisplayHeight(server, screen)});
    if (inside.IsEmpty()) return copy;

    const std::unique_ptr<XImage, void (*)(XImage*)> image(
        XGetImage(server, server.Root(), inside.left, inside.top, inside.Width(), inside.Height(), AllPlanes, ZPixmap),
        [](XImage* owned) { XDestroyImage(owned); });
    if (!image) return std::nullopt;

    const ChannelMasks masks{static_cast<uint32_t>(image->red_mask), static_cast<uint32_t>(image->green_mask),
                             static_cast<uint32_t>(image->blue_mask)};
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            const auto value = static_cast<uint32_t>(XGetPixel(image.get(), x - inside.left, y - inside.top));
            copy->At(x - area.left, y - area.top) = masks.Unpack(value);
        }
    }
    return copy;
}

}  // namespace platform::x11
