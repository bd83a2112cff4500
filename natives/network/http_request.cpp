#include "natives/network/http_request.h"

#include <cstdint>
#include <string>

#include "foundation/string.h"
#include "natives/network/http_header.h"
#include "natives/network/http_query.h"

namespace natives {
namespace {

struct Address {
    std::string host;
    uint16_t port = 80;
    std::string path = "/";
};

std::optional<Address> ParseUrl(std::string_view url) {
    if (ZTools::LowerCased(url.substr(0, kHttpScheme.size())) != kHttpScheme) return std::nullopt;
    url.remove_prefix(kHttpScheme.size());
    url = url.substr(0, url.find('#'));

    Address address;
    if (const size_t slash = url.find('/'); slash != url.npos) {
        address.path = url.substr(slash);
        url = url.substr(0, slash);
    }
    if (const size_t colon = url.find(':'); colon != url.npos) {
        address.port = static_cast<uint16_t>(LeadingNumber(url.substr(colon + 1)).value_or(0));
        url = url.substr(0, colon);
    }
    address.host = url;
    return address;
}

bool IsOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

std::string GetText(const Address& address, const std::string& referrer, const std::string& user_agent) {
    return "GET " + address.path + " HTTP/1.1\r\nUser-Agent: " + user_agent +
           "\r\nAccept: */*\r\nHost: " + address.host + "\r\nReferer: " + referrer + "\r\nConnection: close\r\n\r\n";
}

std::string PostText(const Address& address, const std::string& form, const std::string& user_agent) {
    return "POST " + address.path + " HTTP/1.1\r\nHost: " + address.host + "\r\nUser-Agent: " + user_agent +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) +
           "\r\n\r\n" + form;
}

}  // namespace

std::unique_ptr<IHttpRequest> CreateHttpRequest(std::string_view method, std::string_view url, std::string_view extra,
                                                std::string_view user_agent) {
    const bool is_get = method == "GET";
    if (!is_get && method != "POST") return nullptr;
    if (!IsOneLine(url) || !IsOneLine(user_agent) || (is_get && !IsOneLine(extra))) return nullptr;
    const std::optional<Address> address = ParseUrl(url);
    if (!address) return nullptr;

    const std::string text = (is_get ? GetText : PostText)(*address, std::string(extra), std::string(user_agent));
    std::unique_ptr<platform::Connection> connection =
        platform::Connect(address->host, address->port, mynetwork::kMaxSilenceMs);
    if (!connection || !connection->Send(text, mynetwork::kMaxSilenceMs)) return nullptr;
    return std::make_unique<mynetwork::HttpQuery>(std::move(connection));
}

}  // namespace natives
