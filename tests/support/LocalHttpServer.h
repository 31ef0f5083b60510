/*
 * Accepts connections on one thread and serves each on a thread of its own: read the request,
 * record it, ask the handler, send the answer, close. The threads share a stop flag, and one mutex
 * guards the connection list and the recorded requests. Waits for a connection or for incoming
 * bytes are short polls that look at the flag again, and a stalled answer sleeps on a condition
 * variable that stop() notifies. The handler runs on the connection threads, possibly several at
 * once, so what it touches must allow for that.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 and a port of the system's choosing, for tests of
// the game's web requests. Each connection gets one answer from the handler and is closed.
// It serves only loopback and stops with the test.
class LocalHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;
    // HTTP header names ignore case, so both sides are lowered. The first match wins, and a
    // missing header looks the same as an empty one.
    std::string header(const std::string& name) const {
      for (const auto& [k, v] : headers)
        if (lower(k) == lower(name)) return v;
      return {};
    }
  };
  struct Reply {
    int status = 200;
    // serve() adds Content-Length and Connection itself; setting either here would send it twice.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Waits this long before answering (cut short when the server stops): a stalled server.
    int stallMs = 0;
    // When set, these bytes go out in place of a well-formed answer.
    std::string raw;
  };
  using Handler = std::function<Reply(const Request&)>;
  static Reply answer(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
  }

  explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("cannot open a socket");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, and getsockname below reads back which one.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0) {
      ::close(listener_);
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket is listening. A client that connects before this thread runs
    // waits in the listen queue.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LocalHttpServer() { stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void stop() {
    // Lets just the first call through, so an explicit stop() followed by the destructor joins and
    // closes once.
    if (stopping_.exchange(true)) return;
    wake_.notify_all();
    // Joined before the list is taken: from here on no new connection thread can be added.
    if (acceptor_.joinable()) acceptor_.join();
    std::list<std::thread> connections;
    {
      std::lock_guard lock(mutex_);
      connections.swap(connections_);
    }
    // Joined without the lock, because serve() needs the same mutex to record a request; holding
    // it here would deadlock.
    for (auto& t : connections) t.join();
    ::close(listener_);
  }

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Returns a copy, so the test can go through it while connections are still adding requests.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  size_t requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }

 private:
  static std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  void acceptLoop() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      // Gives up after 20 ms to check the stop flag; a blocking accept would hold stop() up until
      // another client came.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard lock(mutex_);
      // A finished thread stays in the list until stop() joins it.
      connections_.emplace_back([this, client] { serve(client); });
    }
  }

  // Reads until the headers are complete and the body's Content-Length has arrived.
  bool readRequest(int fd, Request& request) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
      // The body begins 4 bytes after headerEnd, past the blank line. With headerEnd at 100 and a
      // Content-Length of 20, reading ends at 124 bytes; without a Content-Length the headers are
      // enough.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted) break;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
      // Searches all the data so far, so a blank line split between two reads is still found. The
      // first check keeps the head from being parsed twice.
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        parseHead(data.substr(0, headerEnd), request);
        const std::string length = request.header("Content-Length");
        wanted = length.empty() ? 0 : std::stoul(length);
      }
    }
    if (headerEnd == std::string::npos) return false;
    request.body = data.substr(headerEnd + 4, wanted);
    return true;
  }

  static void parseHead(const std::string& head, Request& request) {
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const size_t sp1 = first.find(' ');
    const size_t sp2 = first.find(' ', sp1 + 1);
    request.method = first.substr(0, sp1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4 on:
    // "/a".
    request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    // The head comes without its final line break, so the last header finds no further one: it
    // takes the rest of the text, and the loop ends.
    while (lineEnd != std::string::npos) {
      const size_t start = lineEnd + 2;
      lineEnd = head.find("\r\n", start);
      const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      request.headers.emplace_back(line.substr(0, colon), value);
    }
  }

  static const char* reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 400: return "Bad Request";
      case 404: return "Not Found";
      case 429: return "Too Many Requests";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  void sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size() && !stopping_) {
      // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
      // hung up into an error return; otherwise SIGPIPE could end the test process.
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  void serve(int fd) {
    Request request;
    if (readRequest(fd, request)) {
      {
        // Recorded before the handler runs, so a request counts even while its answer stalls. The
        // lock is released first, which lets a handler call requests() itself.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      const Reply reply = handler_(request);
      if (reply.stallMs > 0) {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, so other connections carry on meanwhile. When a stop cuts
        // the wait short, sendAll sends nothing and the client just sees the connection close.
        wake_.wait_for(lock, std::chrono::milliseconds(reply.stallMs), [this] { return stopping_.load(); });
      }
      if (!reply.raw.empty()) {
        sendAll(fd, reply.raw);
      } else {
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        out += reply.body;
        sendAll(fd, out);
      }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  // Also the lock that wake_ waits with; mutable so the const readers can take it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::thread acceptor_;
  std::list<std::thread> connections_;
  std::vector<Request> requests_;
};

}  // namespace testsupport
