// A bounded number of downloads that run side by side, with one listener for all their events.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "natives/network/stream_download.h"

namespace natives {

// The listener may keep the download, and may call the manager: then nothing waits, and downloads that it adds start
// when there is room. What it throws ends the manager's current call.
class DownloadManager {
public:
    using Listener = std::function<void(StreamDownload::Code event, const std::shared_ptr<StreamDownload>&)>;

    DownloadManager(int capacity, Listener listener);
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;
    ~DownloadManager();

    // Starts a download, and polls until there is room for another.
    void AddDownload(std::string url, std::string referrer);
    void WaitComplete() { PollWhileAtLeast(1); }
    // Polls every download once and answers how many are left.
    int CheckComplete();

    int Capacity() const { return capacity_; }
    int Size() const { return static_cast<int>(running_.size() + waiting_.size()); }

private:
    struct Order {
        std::string url;
        std::string referrer;
    };

    void PollWhileAtLeast(int size);
    void StartWaiting();
    void Start(const Order& order);
    void Notify(StreamDownload::Code event, const std::shared_ptr<StreamDownload>& download);

    int capacity_;
    Listener listener_;
    std::vector<std::shared_ptr<StreamDownload>> running_;
    std::deque<Order> waiting_;
    int next_queue_index_ = 0;
    bool notifying_ = false;
};

}  // namespace natives
