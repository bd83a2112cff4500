#include "natives/network/stream_download.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "foundation/scoped_value.h"
#include "foundation/string.h"
#include "natives/network/http_header.h"

namespace natives {
namespace {

bool NamesAScheme(std::string_view location) {
    const size_t end = location.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+.-");
    return end > 0 && end != location.npos && location[end] == ':';
}

// Where a Location field leads from a URL. Another scheme comes out as it is, and then fails like any such URL.
std::string ResolveLocation(std::string_view location, std::string url) {
    const std::string lowered = ZTools::LowerCased(location).Str();
    if (NamesAScheme(lowered)) return std::string(location);
    if (const size_t start = lowered.find(kHttpScheme); start != lowered.npos) {
        return std::string(location.substr(start));
    }
    if (url.find('/', kHttpScheme.size()) == url.npos) url += '/';
    url.resize(location.starts_with('/') ? url.find('/', kHttpScheme.size()) : url.rfind('/') + 1);
    return url.append(location);
}

}  // namespace

StreamDownload::StreamDownload(std::string_view url, std::string_view extra, std::string_view method)
    : initial_url_(url), target_url_(url), extra_(extra), method_(method) {
    SendRequest();
}

void StreamDownload::Manage(int queue_index, Notification notification) {
    queue_index_ = queue_index;
    notification_ = std::move(notification);
}

void StreamDownload::SendRequest() {
    request_ = CreateHttpRequest(method_, target_url_, extra_);
    status_ = request_ ? kContinue : kError;
    if (request_) request_->SetListener(this);
}

StreamDownload::Code StreamDownload::Poll() {
    if (status_ != kContinue || notifying_) return status_;
    request_->Poll();
    if (request_->IsRedirect()) {
        FollowRedirect();
    } else if (request_->IsAborted() || request_->IsFailed()) {
        status_ = kError;
        Notify(request_->IsAborted() ? kAborted : kFailed);
    }
    return status_;
}

void StreamDownload::FollowRedirect() {
    status_ = kError;
    const std::optional<std::string_view> location = request_->GetField("LOCATION");
    if (!location || ++redirects_ > kMaxRedirects) return;
    std::string url = ResolveLocation(*location, target_url_);
    if (url == target_url_) return;
    target_url_ = std::move(url);
    SendRequest();
}

void StreamDownload::Abort() {
    if (request_) request_->Abort();
    status_ = kError;
}

std::string_view StreamDownload::Field(std::string_view name) const {
    return request_ ? request_->GetField(name).value_or("") : "";
}

int StreamDownload::ContentLength() const {
    return ZTools::SaturateToInt(LeadingNumber(Field("CONTENT-LENGTH")).value_or(0));
}

void StreamDownload::OnHttpEvent(Type type, IHttpRequest&) {
    if (type == kBodyComplete) status_ = kComplete;
    Notify(type == kBodyComplete ? kComplete : kHeaderComplete);
}

void StreamDownload::Notify(Code event) {
    const ZTools::ScopedValue notifying(notifying_, true);
    if (notification_) notification_(event);
}

}  // namespace natives
