#include "natives/network/download_manager.h"

#include <algorithm>

#include "foundation/scoped_value.h"
#include "platform/clock.h"

namespace natives {

DownloadManager::DownloadManager(int capacity, Listener listener)
    : capacity_(std::max(capacity, 1)), listener_(std::move(listener)) {}

DownloadManager::~DownloadManager() {
    // A download that somebody has kept must never call back.
    for (const auto& download : running_) {
        if (download->Status() == StreamDownload::kContinue) download->Abort();
    }
}

void DownloadManager::AddDownload(std::string url, std::string referrer) {
    waiting_.push_back({std::move(url), std::move(referrer)});
    if (notifying_) return;
    StartWaiting();
    CheckComplete();
    PollWhileAtLeast(capacity_);
}

int DownloadManager::CheckComplete() {
    if (notifying_) return Size();
    for (const auto& download : std::vector(running_)) {
        if (download->Poll() != StreamDownload::kContinue) std::erase(running_, download);
    }
    StartWaiting();
    return Size();
}

void DownloadManager::PollWhileAtLeast(int size) {
    while (!notifying_ && Size() >= size && CheckComplete() >= size) platform::SleepMilliseconds(1);
}

void DownloadManager::StartWaiting() {
    while (!waiting_.empty() && std::ssize(running_) < capacity_) {
        const Order order = std::move(waiting_.front());
        waiting_.pop_front();
        Start(order);
    }
}

void DownloadManager::Start(const Order& order) {
    const auto download = std::make_shared<StreamDownload>(order.url, order.referrer, "GET");
    if (download->Status() == StreamDownload::kError) return Notify(StreamDownload::kFailed, download);
    download->Manage(next_queue_index_++, [this, weak = std::weak_ptr(download)](StreamDownload::Code event) {
        Notify(event, weak.lock());
    });
    running_.push_back(download);
}

void DownloadManager::Notify(StreamDownload::Code event, const std::shared_ptr<StreamDownload>& download) {
    const ZTools::ScopedValue notifying(notifying_, true);
    listener_(event, download);
}

}  // namespace natives
