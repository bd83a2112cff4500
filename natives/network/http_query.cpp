#include "natives/network/http_query.h"

#include <algorithm>
#include <array>

#include "foundation/string.h"
#include "platform/clock.h"

namespace natives::mynetwork {
namespace {

using Status = platform::Connection::Status;

constexpr int64_t kReceiveSize = 4096;
constexpr size_t kMaxHeaderLength = 256 << 10;  // also of the line with a chunk's size
constexpr size_t kMaxBodyLength = ZTools::kMaxStringLength;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

HttpQuery::HttpQuery(std::unique_ptr<platform::Connection> connection, int max_silence_ms)
    : connection_(std::move(connection)), max_silence_ms_(max_silence_ms) {}

void HttpQuery::Poll() {
    switch (state_) {
        case State::kHeader: return ReadHeader();
        case State::kChunkSize: return ReadChunkSize();
        case State::kUntilClosed:
        case State::kCounted:
        case State::kChunkData: return ReadBody();
        default: return;
    }
}

void HttpQuery::Abort() {
    if (IsRunning()) Stop(State::kAborted);
}

void HttpQuery::ReadHeader() {
    std::optional<std::string> text = ReadThrough("\r\n\r\n");
    if (!text) return Stop(State::kFailed);
    header_ = HttpHeader(std::move(*text));
    ChooseFraming();
    Notify(IHttpEvent::kHeaderComplete);
    if (state_ == State::kCounted && expected_ < 1) Complete();
}

void HttpQuery::ChooseFraming() {
    const std::optional<std::string_view> length = GetField("CONTENT-LENGTH");
    if (ZTools::LowerCased(GetField("TRANSFER-ENCODING").value_or("")) == "chunked") {
        state_ = State::kChunkSize;
    } else if (length) {
        state_ = State::kCounted;
        expected_ = LeadingNumber(*length).value_or(0);
    } else {
        state_ = State::kUntilClosed;
    }
}

void HttpQuery::ReadChunkSize() {
    std::optional<std::string> line = ReadThrough(kLineEnd);
    if (line == kLineEnd) line = ReadThrough(kLineEnd);  // that one ended the chunk before
    expected_ = LeadingNumber(line.value_or(""), 16).value_or(-1);
    if (expected_ < 0) return Stop(State::kFailed);
    if (expected_ == 0) return Complete();
    state_ = State::kChunkData;
}

void HttpQuery::ReadBody() {
    const bool framed = state_ != State::kUntilClosed;
    std::array<char, kReceiveSize> buffer;
    const auto [status, count] =
        connection_->Receive(std::span(buffer).first(framed ? std::min(kReceiveSize, expected_) : kReceiveSize));
    if (status == Status::kClosed && !framed) return Complete();
    if (status != Status::kOpen || body_.size() + count > kMaxBodyLength) return Stop(State::kFailed);

    // Only the server's silence counts, not that of a caller who polled late.
    const int64_t now = platform::TickCount();
    if (count == 0) {
        if (now - last_activity_ > max_silence_ms_) state_ = State::kFailed;
        return;
    }
    last_activity_ = now;
    body_.append(buffer.data(), count);

    if (!framed || (expected_ -= static_cast<int64_t>(count)) > 0) return;
    if (state_ == State::kCounted) return Complete();
    state_ = State::kChunkSize;
}

// Byte by byte, so as to take nothing of what follows.
std::optional<std::string> HttpQuery::ReadThrough(std::string_view terminator) {
    std::string text;
    while (!text.ends_with(terminator)) {
        char byte = 0;
        const auto [status, count] = connection_->Receive({&byte, 1});
        if (status != Status::kOpen || text.size() == kMaxHeaderLength) return std::nullopt;
        if (count > 0) {
            text += byte;
        } else if (!connection_->WaitForData(max_silence_ms_)) {
            return std::nullopt;
        }
    }
    last_activity_ = platform::TickCount();
    return text;
}

void HttpQuery::Complete() {
    state_ = State::kComplete;
    Notify(IHttpEvent::kBodyComplete);
}

void HttpQuery::Stop(State state) {
    state_ = state;
    body_.clear();
}

void HttpQuery::Notify(IHttpEvent::Type type) {
    if (listener_ && !IsRedirect()) listener_->OnHttpEvent(type, *this);
}

}  // namespace natives::mynetwork
