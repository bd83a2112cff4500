// HTTP responses, as a server sends them: the header, then a body in any of its framings, arriving in pieces of a
// size that the first byte chooses, until the connection closes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "natives/network/http_query.h"

namespace {

class Connection final : public platform::Connection {
public:
    Connection(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}

    bool Send(std::string_view, int) override { return true; }
    Received Receive(std::span<char> buffer) override {
        if (bytes_.empty()) return {Status::kClosed, 0};
        const size_t count = std::min({buffer.size(), piece_, bytes_.size()});
        std::memcpy(buffer.data(), bytes_.data(), count);
        bytes_.remove_prefix(count);
        return {Status::kOpen, count};
    }
    bool WaitForData(int) override { return true; }

private:
    std::string_view bytes_;
    size_t piece_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (256 << 10)) return -1;
    const std::string_view response(reinterpret_cast<const char*>(data) + 1, size - 1);

    natives::mynetwork::HttpQuery query(std::make_unique<Connection>(response, data[0] % 64 * 64 + 1));
    // Every poll takes a byte or more, so this many are enough to see the end.
    for (size_t polls = 0; polls <= response.size() + 2 && !query.IsComplete() && !query.IsFailed(); ++polls) {
        query.Poll();
    }
    if (!query.IsComplete() && !query.IsFailed()) __builtin_trap();
    if (query.GetData().size() > response.size()) __builtin_trap();
    for (const char* name : {"0", "1", "2", "HTTP-RESULT", "FIELD-COUNT", "Content-Length", "Location"}) {
        query.GetField(name);
    }

    const natives::HttpHeader header{std::string(response)};
    header.Field("FIELD-COUNT");
    natives::LeadingNumber(response, 16);
    natives::LeadingNumber(response);
    return 0;
}
