// A web server on the loopback address that answers each path with the bytes it was given for it.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/descriptor.h"

namespace test {

class HttpServer {
public:
    // It hangs up after each answer, except on paths that begin with "/stall".
    HttpServer(std::initializer_list<std::pair<const std::string, std::string>> answers) : answers_(answers) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (bind(listener_.Get(), generic, size) || listen(listener_.Get(), SOMAXCONN) ||
            getsockname(listener_.Get(), generic, &size)) {
            throw std::runtime_error("cannot listen");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::jthread([this] { Serve(); });
    }
    ~HttpServer() { shutdown(listener_.Get(), SHUT_RDWR); }

    uint16_t Port() const { return port_; }
    std::string Url(const std::string& path = {}) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::string LastRequest() {
        const std::lock_guard lock(mutex_);
        return last_request_;
    }

private:
    void Serve() {
        std::vector<platform::Descriptor> stalled;
        while (platform::Descriptor client{accept(listener_.Get(), nullptr, nullptr)}) {
            const std::string request = ReadRequest(client);
            {
                const std::lock_guard lock(mutex_);
                last_request_ = request;
            }
            const size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            const std::string& answer = answers_[path];
            send(client.Get(), answer.data(), answer.size(), MSG_NOSIGNAL);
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
            return length < end && request.size() < end + 4 + std::stoul(request.substr(length + 16, 12));
        });
        return request;
    }

    std::map<std::string, std::string> answers_;
    platform::Descriptor listener_{socket(AF_INET, SOCK_STREAM, 0)};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::string last_request_;
    std::jthread thread_;
};

}  // namespace test
