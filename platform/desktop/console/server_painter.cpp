#include "platform/desktop/console/server_painter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace platform {
namespace {

constexpr int kFrameMs = 20;  // the least time between two paints of what has changed

// The server's complaints about the painters' windows, which may vanish at any moment, go nowhere; the others go
// where they went before.
class ErrorFilter {
public:
    static ErrorFilter& Get() {
        static ErrorFilter& filter = *new ErrorFilter();
        return filter;
    }

    void Add(::Display* server) {
        const std::lock_guard lock(mutex_);
        servers_.insert(server);
    }
    void Remove(::Display* server) {
        const std::lock_guard lock(mutex_);
        servers_.erase(server);
    }

private:
    ErrorFilter() : previous_(XSetErrorHandler(Handle)) {}

    static int Handle(::Display* server, XErrorEvent* error) {
        ErrorFilter& filter = Get();
        {
            const std::lock_guard lock(filter.mutex_);
            if (filter.servers_.contains(server)) return 0;
        }
        return filter.previous_ ? filter.previous_(server, error) : 0;
    }

    XErrorHandler previous_;
    std::mutex mutex_;
    std::set<::Display*> servers_;
};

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
        if (gc_) XFreeGC(server_, gc_);
        XCloseDisplay(server_);
        ErrorFilter::Get().Remove(server_);
        for (const int end : wake_) {
            if (end >= 0) close(end);
        }
    }
    XServerPainter(const XServerPainter&) = delete;
    XServerPainter& operator=(const XServerPainter&) = delete;

    bool Begin() {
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
                if (stopping_) return;
                TakeEvents();
                const int64_t wait = last_paint_ + kFrameMs - TickCount();
                if (exposed_ || (changed_ && wait <= 0)) Paint();
                if (changed_) timeout = static_cast<int>(std::clamp<int64_t>(wait, 1, kFrameMs));
                XFlush(server_);
                if (XEventsQueued(server_, QueuedAlready) > 0) continue;
            }
            poll(sources.data(), sources.size(), timeout);
            for (char bytes[64]; read(wake_[0], bytes, sizeof bytes) > 0;) {
            }
        }
    }

    // With the lock held, like everything below.
    void TakeEvents() {
        while (XPending(server_) > 0) {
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
            return (static_cast<unsigned long>(value) >> (8 - std::min(bits, 8)) << shift) & mask;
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
    ErrorFilter::Get().Add(server);
    auto painter = std::make_unique<XServerPainter>(server, window, lock, std::move(render));
    if (!painter->Begin()) return nullptr;
    return painter;
}

}  // namespace platform
