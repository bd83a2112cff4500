// One HTTP/1.1 request, advanced by polling on the caller's thread.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace natives {

class IHttpRequest;

class IHttpEvent {
public:
    enum Type { kHeaderComplete = 1, kBodyComplete = 2 };

    virtual ~IHttpEvent() = default;
    // Not called for a redirect. The listener may abort the request, but not destroy it.
    virtual void OnHttpEvent(Type type, IHttpRequest& request) = 0;
};

// Destroying a request closes its connection. Complete, failed and aborted are final.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;

    // Takes one step. It waits for the header and for the size of a chunk, but never for the body's bytes.
    virtual void Poll() = 0;
    // Ends a request that is still running, and drops its body.
    virtual void Abort() = 0;

    virtual bool IsComplete() const = 0;
    virtual bool IsFailed() const = 0;
    virtual bool IsAborted() const = 0;

    virtual bool HasHeader() const = 0;
    virtual std::string_view GetHeader() const = 0;
    // By name, in any case, or by running number: "0" is the version, "1" the status code, "2" the first field.
    virtual std::optional<std::string_view> GetField(std::string_view name) const = 0;

    // The body as far as it has arrived.
    virtual std::string_view GetData() const = 0;
    int GetDataSize() const { return static_cast<int>(GetData().size()); }

    // The status code; 0 before the header.
    virtual int GetResultCode() const = 0;
    bool IsRedirect() const { return GetResultCode() == kMovedPermanently || GetResultCode() == kFound; }

    virtual void SetListener(IHttpEvent* listener) = 0;
    virtual IHttpEvent* GetListener() const = 0;

private:
    static constexpr int kMovedPermanently = 301;
    static constexpr int kFound = 302;
};

inline constexpr std::string_view kHttpScheme = "http://";
inline constexpr std::string_view kDefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

// Connects and sends a "GET", with `extra` as the referrer, or a "POST", with `extra` as the form data. Null for any
// other method, for a URL that is not http, for a line end where it would forge a header line, and when the server
// cannot be reached.
std::unique_ptr<IHttpRequest> CreateHttpRequest(std::string_view method, std::string_view url, std::string_view extra,
                                                std::string_view user_agent = kDefaultUserAgent);

}  // namespace natives
