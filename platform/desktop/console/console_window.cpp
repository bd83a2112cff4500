#include <algorithm>
#include <deque>
#include <map>
#include <utility>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/desktop/console/console_painter.h"
#include "platform/desktop/console/server_painter.h"
#include "platform/desktop/desktop.h"
#include "platform/window.h"

namespace platform {
namespace {

constexpr Size kFirstWindowSize{80, 25};
constexpr Size kStandardOutputSize{80, 300};
constexpr int kFrameMs = 20;  // between paints, and between looks for input
constexpr int kRowsPerNotch = 3;
constexpr size_t kMaxRecords = 1 << 16;  // when nobody reads them, the oldest go

std::mutex& TheBufferLock() {
    static std::mutex& lock = *new std::mutex();  // the painter's thread may outlive the statics
    return lock;
}

char ByteOf(char32_t character) {
    if (character > 0xFFFF) return '?';
    return EncodeText(std::u16string(1, static_cast<char16_t>(character)), kCodePageTerminal).value_or("?")[0];
}

// The left Alt key with a letter types no text, but the letter belongs to the key all the same. The right one types
// what the layout puts there.
char AltLetterOf(const Message& press) {
    const auto key = static_cast<int>(press.key);
    if (!(press.state & kLeftAltKey) || (press.state & kControlKey) || key < 'A' || key > 'Z') return 0;
    const bool capital = ((press.state & kShiftKey) != 0) != ((press.state & kCapsLockOn) != 0);
    return static_cast<char>(capital ? key : key - 'A' + 'a');
}

// Takes back the echo of one character, also across a wrap.
void RubOut(ConsoleBuffer& buffer) {
    const Point cursor = buffer.Cursor();
    buffer.MoveCursor(cursor.x > 0 ? cursor - Point{1, 0} : Point{buffer.cells.Extent().width - 1, cursor.y - 1});
    buffer.WriteAt(buffer.Cursor(), " ");
}

class ConsoleWindow final : public Console {
public:
    bool Create() {
        const WindowOptions options{.title = "Console", .role = "console", .client_size = PixelsOf(size_)};
        window_ = Window::Create(options, [this](const Message& message) { Handle(message); });
        if (!window_.Show(ShowCommand::kShow)) window_.Destroy();
        const WindowRef record = Desktop::Get().Find(window_);
        if (const unsigned long id = record && record->native ? record->native->ServerId() : 0) {
            server_painter_ = ServerPainter::Start(id, TheBufferLock(), [this](Canvas& canvas) { Render(canvas); });
        }
        Poll();
        return IsOpen();
    }

    bool IsOpen() const override { return window_.Exists(); }

    ConsoleBuffer& StandardOutput() override { return standard_output_; }

    void SetActive(const std::shared_ptr<ConsoleBuffer>& buffer) override {
        {
            const auto lock = BufferLock();
            active_ = buffer;
            origin_ = {};
        }
        Changed();
    }

    void Changed() override {
        {
            const auto lock = BufferLock();
            follow_cursor_ = true;
        }
        window_.Invalidate();
        if (server_painter_) server_painter_->PaintSoon();
        if (TickCount() - last_poll_ >= kFrameMs) Poll();
    }

    void Poll() override {
        queue::DispatchFor(window_);
        queue::DispatchPaints();
        last_poll_ = TickCount();
    }

    std::string Title() const override { return window_.Title(); }
    void SetTitle(const std::string& title) override { window_.SetTitle(title); }

    Size WindowSize() const override { return size_; }

    void SetWindowSize(Size size) override {
        if (size.width < 1 || size.height < 1) return;
        const Size cell = painter_.CellSize();
        {
            const auto lock = BufferLock();
            size_ = {std::min(size.width, kMaxWindowExtent / cell.width),
                     std::min(size.height, kMaxWindowExtent / cell.height)};
            GrowToWindow(standard_output_);
        }
        window_.SetClientSize(PixelsOf(size_));
        Changed();
    }

    std::vector<InputRecord> PeekInput(int count) override {
        count = std::clamp(count, 0, InputCount());
        return {records_.begin(), records_.begin() + count};
    }

    std::vector<InputRecord> ReadInput(int count) override {
        while (count > 0 && InputCount() == 0 && IsOpen()) SleepMilliseconds(kFrameMs);
        const auto end = records_.begin() + std::clamp<ptrdiff_t>(count, 0, std::ssize(records_));
        std::vector<InputRecord> records(records_.begin(), end);
        records_.erase(records_.begin(), end);
        return records;
    }

    int InputCount() override {
        Poll();
        return static_cast<int>(records_.size());
    }

    void FlushInput() override {
        Poll();
        records_.clear();
    }

    std::string ReadLine(int count) override {
        if (count < 1) return {};
        if (unread_line_.empty()) unread_line_ = EditLine();
        std::string text = unread_line_.substr(0, count);
        unread_line_.erase(0, text.size());
        return text;
    }

private:
    ConsoleBuffer& Shown() { return active_.expired() ? standard_output_ : *active_.lock(); }

    Size PixelsOf(Size cells) const {
        return {cells.width * painter_.CellSize().width, cells.height * painter_.CellSize().height};
    }

    Point CellAt(Point pixel) const {
        return {pixel.x / painter_.CellSize().width, pixel.y / painter_.CellSize().height};
    }

    std::string EditLine() {
        std::string line;
        for (std::vector<InputRecord> next; !(next = ReadInput(1)).empty(); Changed()) {
            const auto* key = std::get_if<KeyRecord>(&next.front());
            if (!key || !key->down) continue;
            if (key->character == '\r') {
                Echo([](ConsoleBuffer& shown) { shown.Write("\n"); });
                Changed();
                return line + "\r\n";
            }
            if (key->character == '\b' && !line.empty()) {
                line.pop_back();
                Echo(RubOut);
            } else if (static_cast<unsigned char>(key->character) >= ' ') {
                line += key->character;
                Echo([&](ConsoleBuffer& shown) { shown.Write({&key->character, 1}); });
            }
        }
        return line;
    }

    template <typename Change>
    void Echo(Change change) {
        const auto lock = BufferLock();
        change(Shown());
    }

    void Handle(const Message& message) {
        using Action = MouseRecord::Action;
        switch (message.kind) {
            case MessageKind::kClose: return message.window.Destroy();
            // The window is still there, and the painter is not to outlive it.
            case MessageKind::kDestroy: return server_painter_.reset();
            case MessageKind::kPaint: return Paint();
            case MessageKind::kResize: return OnResize(message.size);
            case MessageKind::kActivate: return Record(FocusRecord{message.active});
            case MessageKind::kKeyDown:
            case MessageKind::kKeyUp: return OnKey(message);
            case MessageKind::kCharacter: return OnCharacter(message);
            case MessageKind::kMouseMove: return OnMouse(Action::kMove, message);
            case MessageKind::kButtonUp: return OnMouse(Action::kButton, message);
            case MessageKind::kButtonDown:
                return OnMouse(message.clicks == 2 ? Action::kDoubleClick : Action::kButton, message);
            case MessageKind::kWheel:
                OnMouse(message.notches > 0 ? Action::kWheelForward : Action::kWheelBack, message);
                {
                    const auto lock = BufferLock();
                    origin_.y -= static_cast<int>(message.notches * kRowsPerNotch);
                }
                return window_.Invalidate();
            default: return;
        }
    }

    void Record(const InputRecord& record) {
        if (records_.size() == kMaxRecords) records_.pop_front();
        records_.push_back(record);
    }

    void OnKey(const Message& message) {
        const bool down = message.kind == MessageKind::kKeyDown;
        char character = std::exchange(typed_by_[message.key], 0);
        if (down) character = typed_by_[message.key] = AltLetterOf(message);
        Record(KeyRecord{down, message.key, message.scan_code, character, message.state, message.enhanced});
    }

    // A character belongs to the key press just before it. One from an input method has none.
    void OnCharacter(const Message& message) {
        auto* press = records_.empty() ? nullptr : std::get_if<KeyRecord>(&records_.back());
        if (press && press->down && press->character == 0) {
            press->character = typed_by_[press->key] = ByteOf(message.character);
        } else {
            Record(KeyRecord{.down = true, .character = ByteOf(message.character), .state = message.state});
        }
    }

    void OnMouse(MouseRecord::Action action, const Message& message) {
        const Point cell = origin_ + CellAt(message.point);
        if (action == MouseRecord::Action::kMove && cell == pointer_cell_) return;
        pointer_cell_ = cell;
        Record(MouseRecord{action, cell, message.state});
    }

    void OnResize(Size pixels) {
        const Point cells = CellAt({pixels.width, pixels.height});
        const Size size{std::max(cells.x, 1), std::max(cells.y, 1)};
        window_.Invalidate();
        const auto lock = BufferLock();
        if (std::exchange(size_, size) == size) return;
        GrowToWindow(Shown());
        Record(SizeRecord{Shown().cells.Extent()});
        follow_cursor_ = true;
    }

    void GrowToWindow(ConsoleBuffer& buffer) const {
        const Size size = buffer.cells.Extent();
        buffer.Resize({std::max(size.width, size_.width), std::max(size.height, size_.height)});
    }

    void Paint() {
        if (server_painter_) return server_painter_->PaintNow();
        std::optional<Canvas> canvas = Canvas::Create(window_.ClientSize());
        if (!canvas) return;
        {
            const auto lock = BufferLock();
            Render(*canvas);
        }
        window_.Present(*canvas);
    }

    // With the lock held, on either thread.
    void Render(Canvas& canvas) {
        const ConsoleBuffer& buffer = Shown();
        if (std::exchange(follow_cursor_, false)) {
            const Point cursor = buffer.Cursor();
            origin_ = {std::clamp(origin_.x, cursor.x - size_.width + 1, cursor.x),
                       std::clamp(origin_.y, cursor.y - size_.height + 1, cursor.y)};
        }
        origin_ = {std::max(std::min(origin_.x, buffer.cells.Extent().width - size_.width), 0),
                   std::max(std::min(origin_.y, buffer.cells.Extent().height - size_.height), 0)};
        painter_.Paint(canvas, buffer, origin_);
    }

    Window window_;
    ConsolePainter painter_;
    ConsoleBuffer standard_output_{kStandardOutputSize};
    std::weak_ptr<ConsoleBuffer> active_;
    Size size_ = kFirstWindowSize;
    Point origin_;  // the cell in the window's top-left corner
    bool follow_cursor_ = false;
    int64_t last_poll_ = 0;

    std::deque<InputRecord> records_;
    std::map<Key, char> typed_by_;  // so that a release tells the character of its press
    Point pointer_cell_{-1, -1};
    std::string unread_line_;

    // Last, so that it stops before the rest goes.
    std::unique_ptr<ServerPainter> server_painter_;
};

std::shared_ptr<ConsoleWindow>& TheConsole() {
    static std::shared_ptr<ConsoleWindow> console;
    return console;
}

}  // namespace

std::unique_lock<std::mutex> Console::BufferLock() { return std::unique_lock(TheBufferLock()); }

bool Console::Open() {
    if (Get()) return false;
    TheConsole() = std::make_shared<ConsoleWindow>();
    return TheConsole()->Create();
}

std::shared_ptr<Console> Console::Get() { return TheConsole() && TheConsole()->IsOpen() ? TheConsole() : nullptr; }

}  // namespace platform
