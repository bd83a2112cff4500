// Reads the response to a request that has been sent: the header, then the body in one of its three framings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "natives/network/http_header.h"
#include "natives/network/http_request.h"
#include "platform/socket.h"

namespace natives::mynetwork {

// A server that is silent for longer has failed.
inline constexpr int kMaxSilenceMs = 30'000;

class HttpQuery final : public IHttpRequest {
public:
    explicit HttpQuery(std::unique_ptr<platform::Connection> connection, int max_silence_ms = kMaxSilenceMs);

    void Poll() override;
    void Abort() override;

    bool IsComplete() const override { return state_ == State::kComplete; }
    bool IsFailed() const override { return state_ == State::kFailed; }
    bool IsAborted() const override { return state_ == State::kAborted; }

    bool HasHeader() const override { return !header_.Text().empty(); }
    std::string_view GetHeader() const override { return header_.Text(); }
    std::optional<std::string_view> GetField(std::string_view name) const override { return header_.Field(name); }
    std::string_view GetData() const override { return body_; }
    int GetResultCode() const override { return header_.ResultCode(); }

    void SetListener(IHttpEvent* listener) override { listener_ = listener; }
    IHttpEvent* GetListener() const override { return listener_; }

private:
    enum class State { kHeader, kUntilClosed, kCounted, kChunkSize, kChunkData, kComplete, kFailed, kAborted };

    bool IsRunning() const { return state_ < State::kComplete; }
    void ReadHeader();
    void ChooseFraming();
    void ReadChunkSize();
    void ReadBody();
    std::optional<std::string> ReadThrough(std::string_view terminator);
    void Complete();
    void Stop(State state);
    void Notify(IHttpEvent::Type type);

    std::unique_ptr<platform::Connection> connection_;
    int max_silence_ms_;
    State state_ = State::kHeader;
    HttpHeader header_;
    std::string body_;
    int64_t expected_ = 0;  // bytes still to come of a counted body or a chunk
    int64_t last_activity_ = 0;
    IHttpEvent* listener_ = nullptr;
};

}  // namespace natives::mynetwork
