/*
 * Listens on a loopback port and answers one connection at a time on its own thread. The
 * constructor finishes the socket set-up before it starts that thread, so baseUrl() can be used as
 * soon as the object exists. run() waits for a connection or a wake-up byte, and serve() reads the
 * head, records the request, calls the handler and writes the reply. The request list is shared
 * with the test's thread under a mutex; the destructor joins the thread before it closes any
 * descriptor.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the online look-ups:
// every request goes to a handler that says what to answer, or to hold the
// connection without an answer (a server that never replies). One thread;
// it stops when the object is destroyed. In-process use:
//   LocalHttpServer server([](const auto& r) { return Reply::json(200, "{...}"); });
//   setenv("KARVO_LRCLIB_URL", server.baseUrl().c_str(), 1);
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace karvo::test {

class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query as sent: "/ws/2/discid/abc?fmt=json"
        std::vector<std::pair<std::string, std::string>> headers;
        // Ignores case, as HTTP header names do, and returns the first match; a missing header and
        // an empty one both give an empty string.
        std::string header(const std::string& name) const {
            for (const auto& [k, v] : headers)
                if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
            return {};
        }
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool never = false;  // keep the connection open and say nothing

        static Reply json(int status, std::string body) {
            Reply r;
            r.status = status;
            r.body = std::move(body);
            return r;
        }
        static Reply silence() {
            Reply r;
            r.never = true;
            return r;
        }
    };
    using Handler = std::function<Reply(const Request&)>;

    // The handler runs on the server's thread, so anything it shares with the test needs its own
    // synchronization.
    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so servers in parallel tests do not collide;
        // getsockname then tells which one it was.
        addr.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::pipe2(wake_, O_CLOEXEC);
        thread_ = std::thread([this] { run(); });
    }
    ~LocalHttpServer() {
        // Set before the byte is written, so the woken thread finds the flag when it tests the
        // loop condition. The byte is never read, which keeps the pipe readable even if the thread
        // was busy serving at the time.
        stop_ = true;
        char c = 0;
        (void)!::write(wake_[1], &c, 1);
        // The thread still uses the sockets and held_ until it ends, so nothing may be closed
        // earlier. A request in progress, including its handler, is finished first.
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listenFd_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    // The thread holds this object's address, and the descriptors have a single owner.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy, so the caller can examine it while further requests arrive.
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void run() {
        while (!stop_) {
            pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) serve(fd);
        }
    }
    // Reads one request head (bodies are not expected: the clients only GET).
    void serve(int fd) {
        std::string head;
        char buf[4096];
        // Stops at the blank line that ends the head, or once 64 KiB have been gathered, since
        // data may arrive in pieces of any size.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd p{fd, POLLIN, 0};
            // The two seconds apply to each wait, not to the whole head. After a timeout or a
            // closed connection, whatever has arrived is still parsed, recorded and passed to the
            // handler.
            if (::poll(&p, 1, 2000) <= 0) break;
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        Request request;
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // The target lies between the first and last space: "GET /a?b=c HTTP/1.1" has them at 3
        // and 10, giving "/a?b=c". With fewer than two spaces both fields stay empty.
        size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        if (sp1 != std::string::npos && sp2 > sp1) {
            request.method = first.substr(0, sp1);
            request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        }
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos || end == pos) break;
            std::string line = head.substr(pos, end - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t v = line.find_first_not_of(' ', colon + 1);
                request.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
            }
            pos = end + 2;
        }
        {
            std::lock_guard lock(mutex_);
            // Recorded before the handler runs, so a client that has its reply, or is being held
            // without one, is already in the list.
            requests_.push_back(request);
        }
        Reply reply = handler_(request);
        if (reply.never) {
            // Closing here would give the client an end of stream instead of silence, so the
            // descriptor is kept until the destructor.
            held_.push_back(fd);
            return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                          "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + reply.body;
        // A write may take only part of the data, so it continues from where the last one ended
        // and gives up on an error.
        for (size_t sent = 0; sent < out.size();) {
            ssize_t n = ::write(fd, out.data() + sent, out.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(fd);
    }

    Handler handler_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Needs no lock: the server thread alone adds to it, and the destructor reads it after the
    // join.
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

} // namespace karvo::test
