#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One web request. Every request has both timeouts: a server that stalls costs the worker
// thread at most totalTimeoutMs and never the frame.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;  // sent when not empty, or whenever the method is POST, PUT or PATCH
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  // A longer answer is cut off and reported as an error rather than held in memory.
  size_t maxResponseBytes = 1u << 20;
  // Schemes the request may use, in libcurl's list form; redirects are not followed.
  std::string protocols = "http,https";
};

// What came back. error is empty when an answer arrived, whatever its status; status is 0
// when none did (no connection, timeout, too large, refused scheme).
struct HttpResponse {
  long status = 0;
  std::string body;
  HttpHeaders headers;  // names in lower case
  std::string error;

  bool answered() const { return error.empty(); }
  // The first header of that name (any case), or empty.
  std::string header(const std::string& name) const;
};

class HttpClient {
 public:
  // Runs on a worker thread, never on the caller's: post to the main thread from it.
  using Done = std::function<void(HttpResponse)>;
  virtual ~HttpClient() = default;
  virtual void send(HttpRequest request, Done done) = 0;
};

// libcurl, one worker thread per request, TLS peer and host verification on. Destroying the
// client aborts the requests still running and waits for their threads; their completions
// then report the abort.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, Done done) override;
  // Runs one request on the calling thread (tools, and the workers themselves).
  static HttpResponse perform(const HttpRequest& request, const std::atomic<bool>* abort = nullptr);

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  void reapFinished();

  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::list<Worker> workers_;
};

// Answers from a script, on the caller's thread, and remembers every request.
class RecordingHttpClient : public HttpClient {
 public:
  void send(HttpRequest request, Done done) override;
  std::vector<HttpRequest> requests;
  // Given the request, the answer; an answered 200 with an empty body when not set.
  std::function<HttpResponse(const HttpRequest&)> answer;
  // When set, completions wait in `held` until the test calls release().
  bool hold = false;
  std::vector<std::pair<HttpResponse, Done>> held;
  void release();
};

}  // namespace platform
