// A web server on the loopback address that answers each path with the bytes it was given for it.
#pragma once

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/loopback_listener.h"

namespace test {

// One thread serves the clients one after the other, so a request is read and answered in full
// before the next is accepted.
class HttpServer {
public:
    // It hangs up after each answer, except on paths that begin with "/stall".
    HttpServer(std::initializer_list<std::pair<const std::string, std::string>> answers) : answers_(answers) {
        if (listener_.Port() == 0) throw std::runtime_error("cannot listen");
        thread_ = std::jthread([this] { Serve(); });
    }
    // The thread waits in Accept, and its member is joined right after this body. Without Stop
    // that join would not end.
    ~HttpServer() { listener_.Stop(); }

    uint16_t Port() const { return listener_.Port(); }
    std::string Url(const std::string& path = {}) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }

    std::string LastRequest() {
        // The server's thread writes the text while a test may read it, so the caller gets a copy
        // made under the lock.
        const std::lock_guard lock(mutex_);
        return last_request_;
    }

private:
    void Serve() {
        // Holding the descriptors here keeps their connections open until the server ends. Other
        // clients are closed at the end of their turn.
        std::vector<platform::Descriptor> stalled;
        while (platform::Descriptor client = listener_.Accept()) {
            const std::string request = ReadRequest(client);
            {
                const std::lock_guard lock(mutex_);
                // Stored before the answer goes out, so a client that has its answer finds its own
                // request here.
                last_request_ = request;
            }
            const size_t start = request.find(' ') + 1;
            // For "GET /a?b=1 HTTP/1.1" start is 4 and the path is "/a?b=1", so the query is part
            // of the key.
            const std::string path = request.substr(start, request.find(' ', start) - start);
            // An unknown path gets an empty entry, which means a hang-up without an answer.
            const std::string& answer = answers_[path];
            platform::LoopbackListener::Send(client, answer);
            if (path.starts_with("/stall")) stalled.push_back(std::move(client));
        }
    }

    static std::string ReadRequest(const platform::Descriptor& client) {
        std::string request;
        client.ReadAll([&](std::string_view more) {
            request += more;
            const size_t end = request.find("\r\n\r\n");
            if (end == request.npos) return true;
            const size_t length = request.find("Content-Length: ");
            // True asks for more bytes. Without a length, find answers npos, which is not below
            // end, and reading stops at the blank line. Otherwise it goes on until the body is
            // whole; 16 is the size of "Content-Length: ".
            return length < end && request.size() < end + 4 + std::stoul(request.substr(length + 16, 12));
        });
        return request;
    }

    std::map<std::string, std::string> answers_;
    platform::LoopbackListener listener_;
    std::mutex mutex_;
    std::string last_request_;
    // Declared last, so the thread starts after the members it uses exist and is joined before
    // they go.
    std::jthread thread_;
};

}  // namespace test
