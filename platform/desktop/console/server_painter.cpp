#include "platform/desktop/console/server_painter.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's interface for extensions, which lets one connection answer its own errors without the handler that the whole
// process shares. Last, for it defines macros of common names.
#include <X11/Xlibint.h>
// clang-format on

namespace platform {
namespace {

constexpr int kFrameMs = 20;  // the least time between two paints of what has changed

// The window may vanish at any moment: the server's complaints about it go nowhere.
int IgnoreError(::Display*, xError*, XExtCodes*, int* result) {
    *result = 0;
    return True;
}

// Losing the server would end the process; the painter stops instead.
void NoteLost(::Display*, void* lost) { *static_cast<bool*>(lost) = true; }

class XServerPainter final : public ServerPainter {
public:
    XServerPainter(::Display* server, ::Window window, std::mutex& lock, Render render)
        : server_(server), window_(window), lock_(lock), render_(std::move(render)) {}

    ~XServerPainter() override {
        if (thread_.joinable()) {
            {
                const std::lock_guard guard(lock_);
                stopping_ = true;
            }
            Wake();
            thread_.join();
        }
        if (gc_ && !lost_) XFreeGC(server_, gc_);
        XCloseDisplay(server_);
        for (const int end : wake_) {
            if (end >= 0) close(end);
        }
    }
    XServerPainter(const XServerPainter&) = delete;
    XServerPainter& operator=(const XServerPainter&) = delete;

    bool Begin() {
        if (XExtCodes* codes = XAddExtension(server_)) XESetError(server_, codes->extension, IgnoreError);
        XSetIOErrorExitHandler(server_, NoteLost, &lost_);
        XWindowAttributes attributes{};
        XSelectInput(server_, window_, ExposureMask | StructureNotifyMask);
        if (!XGetWindowAttributes(server_, window_, &attributes) || pipe2(wake_.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
            return false;
        }
        visual_ = attributes.visual;
        depth_ = attributes.depth;
        size_ = {attributes.width, attributes.height};
        gc_ = XCreateGC(server_, window_, 0, nullptr);
        exposed_ = true;
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    void PaintNow() override {
        const std::lock_guard guard(lock_);
        if (lost_) return;
        TakeEvents();
        Paint();
        // Waiting for the server may have brought events that the painter's thread is not woken for.
        if (XEventsQueued(server_, QueuedAlready) > 0) Wake();
    }

    void PaintSoon() override {
        {
            const std::lock_guard guard(lock_);
            changed_ = true;
        }
        Wake();
    }

private:
    void Wake() const {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = write(wake_[1], &byte, 1);
    }

    void Run() {
        std::array<pollfd, 2> sources{{{ConnectionNumber(server_), POLLIN, 0}, {wake_[0], POLLIN, 0}}};
        while (true) {
            int timeout = -1;
            {
                const std::lock_guard guard(lock_);
                if (stopping_ || lost_) return;
                TakeEvents();
                const int64_t wait = last_paint_ + kFrameMs - TickCount();
                if (exposed_ || (changed_ && wait <= 0)) Paint();
                if (changed_) timeout = static_cast<int>(std::clamp<int64_t>(wait, 1, kFrameMs));
                XFlush(server_);
                if (lost_) return;
                if (XEventsQueued(server_, QueuedAlready) > 0) continue;
            }
            poll(sources.data(), sources.size(), timeout);
            for (char bytes[64]; read(wake_[0], bytes, sizeof bytes) > 0;) {
            }
        }
    }

    // With the lock held, like everything below.
    void TakeEvents() {
        while (!lost_ && XPending(server_) > 0) {
            XEvent event;
            XNextEvent(server_, &event);
            if (event.type == Expose) exposed_ = true;
            if (event.type == ConfigureNotify) {
                const Size size{event.xconfigure.width, event.xconfigure.height};
                if (std::exchange(size_, size) != size) exposed_ = true;
            }
        }
    }

    void Paint() {
        const bool whole = std::exchange(exposed_, false);
        changed_ = false;
        last_paint_ = TickCount();
        std::optional<Canvas> canvas = Canvas::Create(size_);
        if (!canvas) return;
        render_(*canvas);
        const bool resized = shown_.Bounds().Extent() != size_;
        for (int top = 0; top < size_.height;) {
            if (!whole && !resized && RowsMatch(*canvas, top)) {
                ++top;
                continue;
            }
            int bottom = top + 1;
            while (bottom < size_.height && (whole || resized || !RowsMatch(*canvas, bottom))) ++bottom;
            Put(*canvas, top, bottom);
            top = bottom;
        }
        shown_ = std::move(*canvas);
        XSync(server_, False);
    }

    bool RowsMatch(const Canvas& canvas, int y) const {
        return std::memcmp(canvas.Row(y), shown_.Row(y), sizeof(Pixel) * canvas.Width()) == 0;
    }

    // Sends rows from `top` to `bottom`, not included.
    void Put(const Canvas& canvas, int top, int bottom) {
        const int width = canvas.Width();
        const int height = bottom - top;
        XImage* image = XCreateImage(server_, visual_, depth_, ZPixmap, 0, nullptr, width, height, 32, 0);
        if (!image) return;
        const bool same_layout = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                                 image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                                 (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little) &&
                                 image->bytes_per_line == width * static_cast<int>(sizeof(Pixel));
        if (same_layout) {
            // The canvas outlives the image, which only borrows its rows.
            image->data = const_cast<char*>(reinterpret_cast<const char*>(canvas.Row(top)));
        } else {
            converted_.assign(static_cast<size_t>(image->bytes_per_line) * height, 0);
            image->data = converted_.data();
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) XPutPixel(image, x, y, Pack(canvas.At(x, top + y), *image));
            }
        }
        XPutImage(server_, window_, gc_, image, 0, 0, 0, top, width, height);
        image->data = nullptr;
        XDestroyImage(image);
    }

    static unsigned long Pack(Pixel pixel, const XImage& image) {
        const auto channel = [](int value, unsigned long mask) -> unsigned long {
            if (mask == 0) return 0;
            const int shift = std::countr_zero(mask);
            const int bits = std::popcount(mask);
            const auto wide = static_cast<unsigned long>(value);
            return ((bits >= 8 ? wide << (bits - 8) : wide >> (8 - bits)) << shift) & mask;
        };
        return channel(Red(pixel), image.red_mask) | channel(Green(pixel), image.green_mask) |
               channel(Blue(pixel), image.blue_mask);
    }

    ::Display* server_;
    ::Window window_;
    std::mutex& lock_;
    Render render_;
    std::array<int, 2> wake_{-1, -1};
    Visual* visual_ = nullptr;
    int depth_ = 0;
    GC gc_ = nullptr;
    std::thread thread_;

    // Guarded by the lock.
    bool stopping_ = false;
    bool lost_ = false;  // the server has gone, and nothing more is to be asked of the connection
    bool exposed_ = false;
    bool changed_ = false;
    int64_t last_paint_ = 0;
    Size size_;
    Canvas shown_;  // what the server has
    std::vector<char> converted_;
};

}  // namespace

std::unique_ptr<ServerPainter> ServerPainter::Start(unsigned long window, std::mutex& lock, Render render) {
    ::Display* server = XOpenDisplay(nullptr);
    if (!server) return nullptr;
    auto painter = std::make_unique<XServerPainter>(server, window, lock, std::move(render));
    if (!painter->Begin()) return nullptr;
    return painter;
}

}  // namespace platform
