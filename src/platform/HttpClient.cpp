/*
 * Runs web requests through libcurl, one thread per request, and offers a scripted client that
 * uses no threads. send() starts a worker that calls perform(), which sets up a libcurl handle
 * whose callbacks fill a Transfer and watch the abort flag. The response then goes to the
 * completion on that same worker. The mutex guards the worker list; the stopping flag is atomic
 * because transfers read it without the lock.
 */
#include "platform/HttpClient.h"

#include "platform/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

std::string httpLowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string httpTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// What a transfer collects while it runs.
struct Transfer {
  const HttpRequest* request;
  const std::atomic<bool>* abort;
  HttpResponse response;
  bool tooLarge = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before the append, so the body never passes the limit: with a limit of 1000 and 900
  // bytes held, a chunk of 100 still fits and one of 101 ends the transfer.
  if (t.response.body.size() + n > t.request->maxResponseBytes) {
    t.tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  t.response.body.append(data, n);
  return n;
}

size_t collectHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) t.response.headers.clear();  // a new answer (after a 100 Continue)
  // A line without a colon, such as "HTTP/1.1 200 OK" or the blank last one, is not stored. Only
  // the first colon splits, so "X: a:b" gives "x" and "a:b".
  const auto colon = line.find(':');
  if (colon != std::string::npos)
    t.response.headers.emplace_back(httpLowerCase(httpTrimmed(line.substr(0, colon))), httpTrimmed(line.substr(colon + 1)));
  return size * count;
}

int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  // Non-zero makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. The flag is optional, hence the
  // null test.
  return t.abort && t.abort->load() ? 1 : 0;
}

struct CurlDeleter {
  const CurlLibrary* lib;
  void operator()(CURL* c) const { lib->curl_easy_cleanup(c); }
};
struct SlistDeleter {
  const CurlLibrary* lib;
  void operator()(curl_slist* l) const { lib->curl_slist_free_all(l); }
};

bool httpSendsBody(const HttpRequest& r) {
  return !r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH";
}

void configureTransfer(const CurlLibrary& lib, CURL* curl, Transfer& t, curl_slist* headers) {
  const HttpRequest& r = *t.request;
  lib.curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
  lib.curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, r.protocols.c_str());
  lib.curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  lib.curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals, safe on worker threads
  lib.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  lib.curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
  lib.curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
  // This changes only the verb. Without NOBODY below, a HEAD request would wait for a body that
  // never comes.
  lib.curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  if (r.method == "HEAD") lib.curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (httpSendsBody(r)) {
    // libcurl does not copy the body, so the request must stay unchanged until the transfer ends.
    // The explicit size lets the body contain zero bytes.
    lib.curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
    lib.curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  }
  if (headers) lib.curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  lib.curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
  lib.curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  lib.curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
  lib.curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  // The progress callback runs only with NOPROGRESS at 0; without this line checkAbort() would not
  // be called.
  lib.curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
  lib.curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
}

std::string httpFailureText(const CurlLibrary& lib, CURLcode code, const Transfer& t, const char* detail) {
  // Tested first because collectBody() ends the transfer with a general write error, which would
  // hide the real cause.
  if (t.tooLarge) return "answer larger than " + std::to_string(t.request->maxResponseBytes) + " bytes";
  if (code == CURLE_ABORTED_BY_CALLBACK) return "request abandoned";
  std::string text = lib.curl_easy_strerror(code);
  if (detail && *detail) text += std::string(": ") + detail;
  return text;
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
  // Stored names are already in lower case, so only the wanted one is converted. A header with an
  // empty value looks the same as a missing one.
  const std::string wanted = httpLowerCase(name);
  for (const auto& [key, value] : headers)
    if (key == wanted) return value;
  return {};
}

HttpResponse CurlHttpClient::perform(const HttpRequest& request, const std::atomic<bool>* abort) {
  Transfer t{&request, abort, {}, false};
  std::string missing;
  const CurlLibrary* lib = CurlLibrary::shared(missing);
  if (!lib) {
    t.response.error = "cannot start a web request: " + missing;
    return t.response;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(lib->curl_easy_init(), CurlDeleter{lib});
  if (!curl) {
    t.response.error = "cannot start a web request";
    return t.response;
  }
  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) list = lib->curl_slist_append(list, (name + ": " + value).c_str());
  std::unique_ptr<curl_slist, SlistDeleter> headers(list, SlistDeleter{lib});
  configureTransfer(*lib, curl.get(), t, headers.get());
  char detail[CURL_ERROR_SIZE] = {};
  lib->curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, detail);

  const CURLcode code = lib->curl_easy_perform(curl.get());
  // A partly received body is dropped, so a failed request cannot pass for a short answer.
  if (code != CURLE_OK) {
    t.response.error = httpFailureText(*lib, code, t, detail);
    t.response.status = 0;
    t.response.body.clear();
    return t.response;
  }
  long status = 0;
  lib->curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // A file:// address has no status of its own; reading it is a plain success.
  t.response.status = status == 0 ? 200 : status;
  return t.response;
}

// libcurl is opened by the first request, on its worker thread.
CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
  // Set before joining, so running transfers stop at a progress callback instead of lasting up to
  // their timeouts.
  stopping_ = true;
  std::lock_guard lock(mutex_);
  for (auto& w : workers_)
    if (w.thread.joinable()) w.thread.join();
}

// The caller holds mutex_. A worker sets finished as its last step, after its completion has
// returned, so join() has almost nothing to wait for.
void CurlHttpClient::reapFinished() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->finished) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void CurlHttpClient::send(HttpRequest request, Done done) {
  std::lock_guard lock(mutex_);
  reapFinished();
  // The thread keeps a reference to its entry. A std::list leaves entries in place when others are
  // added or erased; a vector could move them.
  Worker& worker = workers_.emplace_back();
  worker.thread = std::thread([this, &worker, request = std::move(request), done = std::move(done)] {
    HttpResponse response = perform(request, &stopping_);
    if (done) done(std::move(response));
    worker.finished = true;
  });
}

void RecordingHttpClient::send(HttpRequest request, Done done) {
  requests.push_back(request);
  HttpResponse response;
  if (answer)
    response = answer(request);
  else
    response.status = 200;
  if (hold)
    held.emplace_back(std::move(response), std::move(done));
  else if (done)
    done(std::move(response));
}

void RecordingHttpClient::release() {
  // Moved out first, so a completion that calls send() while hold is set adds to the emptied list
  // and does not disturb this loop.
  auto waiting = std::move(held);
  held.clear();
  for (auto& [response, done] : waiting)
    if (done) done(std::move(response));
}

}  // namespace platform
