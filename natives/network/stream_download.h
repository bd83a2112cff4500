// A download that follows redirects and tells its owner how it is getting on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "natives/network/http_request.h"

namespace natives {

class StreamDownload final : private IHttpEvent {
public:
    // kContinue, kComplete and kError are the states; the positive ones are the events.
    enum Code { kError = -2, kTimeOut, kContinue, kHeaderComplete, kComplete, kFailed, kAborted };
    using Notification = std::function<void(Code event)>;

    // Connects and sends the request. `extra` is the referrer of a GET and the form data of a POST.
    StreamDownload(std::string_view url, std::string_view extra, std::string_view method);
    // A download of nothing, which has failed.
    StreamDownload() = default;
    StreamDownload(const StreamDownload&) = delete;
    StreamDownload& operator=(const StreamDownload&) = delete;

    // The owner must keep the download alive while it is being notified.
    void Manage(int queue_index, Notification notification);

    // Takes one step and answers the state. Does nothing from within its own notification.
    Code Poll();
    void Abort();

    Code Status() const { return status_; }
    int QueueIndex() const { return queue_index_; }
    const std::string& InitialUrl() const { return initial_url_; }
    const std::string& TargetUrl() const { return target_url_; }
    const std::string& Extra() const { return extra_; }

    int ResultCode() const { return request_ ? request_->GetResultCode() : 0; }
    std::string_view Header() const { return request_ ? request_->GetHeader() : ""; }
    // Empty when there is no such field.
    std::string_view Field(std::string_view name) const;
    int ContentLength() const;
    // Empty until the download is complete.
    std::string_view Content() const { return status_ == kComplete ? request_->GetData() : ""; }

private:
    static constexpr int kMaxRedirects = 4;

    void OnHttpEvent(Type type, IHttpRequest& request) override;
    void SendRequest();
    void FollowRedirect();
    void Notify(Code event);

    std::string initial_url_;
    std::string target_url_;
    std::string extra_;
    std::string method_;
    std::unique_ptr<IHttpRequest> request_;
    Notification notification_;
    Code status_ = kError;
    int redirects_ = 0;
    int queue_index_ = 0;
    bool notifying_ = false;
};

}  // namespace natives
