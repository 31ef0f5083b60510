/*
 * Fetches a flat JSON document of texts, judges the answer and keeps two sets of values: the last
 * fetched and the active one that getString reads. fetch answers from its own record or sends a
 * request; the worker parses the reply and posts the result, and finish records it on the main
 * thread. Fetched values stay unread until activate copies them over. Posted results hold the
 * state weakly, so one that arrives after the object is gone is dropped and its completion is not
 * called.
 */
#include "platform/RemoteConfig.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// A server may ask for a long pause, but not for longer than this.
constexpr double kLongestThrottleSeconds = 24 * 60 * 60;

// Reads the document without building it: only one level of key → text is accepted, so a
// deeply nested or oversized value is refused as soon as it starts.
class ConfigReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  ParsedConfig result;

  bool null() override { return notText("null"); }
  bool boolean(bool) override { return notText("a true or false"); }
  bool number_integer(number_integer_t) override { return notText("a number"); }
  bool number_unsigned(number_unsigned_t) override { return notText("a number"); }
  bool number_float(number_float_t, const string_t&) override { return notText("a number"); }
  bool binary(binary_t&) override { return notText("binary data"); }
  bool string(string_t& value) override {
    if (depth_ == 0) return refuse("the document is a text, not an object");
    // A key that appears twice keeps its last text.
    result.values[key_] = value;
    return true;
  }
  bool start_object(std::size_t) override {
    // Depth 0 is the document's own opening brace; at depth 1 an object would be a value, so it is
    // refused and depth_ never passes 1.
    if (depth_ == 1) return notText("an object");
    ++depth_;
    return true;
  }
  bool key(string_t& key) override {
    key_ = key;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return notText("a list"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    return refuse("not JSON (unreadable at byte " + std::to_string(position) + ")");
  }

 private:
  bool notText(const std::string& what) {
    if (depth_ == 0) return refuse("the document is " + what + ", not an object");
    return refuse("the value of \"" + key_ + "\" is " + what + ", not a text");
  }
  // Returning false stops the parser. The first reason is kept, so a later refusal cannot hide it.
  bool refuse(std::string why) {
    if (result.error.empty()) result.error = std::move(why);
    return false;
  }
  int depth_ = 0;
  std::string key_;
};

bool configAllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

ParsedConfig parseConfigDocument(const std::string& body) {
  ConfigReader reader;
  // The last argument makes the parser demand that the whole body is consumed, so text after the
  // closing brace is an error.
  const bool read = nlohmann::json::sax_parse(body, &reader, nlohmann::json::input_format_t::json, true);
  if (!read && reader.result.error.empty()) reader.result.error = "not JSON";
  // Pairs read before the error are dropped: a document cut off halfway gives no values at all.
  if (!reader.result.error.empty()) reader.result.values.clear();
  return reader.result;
}

double retryAfterSeconds(const std::string& header, Clock::time_point now) {
  // "120" gives 120 and "100000" is cut to 86400. Ten digits or more go straight to the limit,
  // because stod throws on a number too large for a double.
  if (configAllDigits(header)) return header.size() > 9 ? kLongestThrottleSeconds : std::min(std::stod(header), kLongestThrottleSeconds);
  tm parts{};
  const char* end = strptime(header.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  // An empty header ends here too, as does a date with anything after GMT.
  if (!end || *end != '\0') return -1;
  // In seconds as doubles: a date centuries away is beyond what the clock's nanoseconds can hold.
  const double until = static_cast<double>(timegm(&parts));
  const double seconds = until - std::chrono::duration<double>(now.time_since_epoch()).count();
  // A date already past gives 0, because a negative result would mean an unreadable header.
  return std::clamp(seconds, 0.0, kLongestThrottleSeconds);
}

HttpRemoteConfig::HttpRemoteConfig(std::shared_ptr<HttpClient> http, std::string address, MainThread mainThread)
    : http_(std::move(http)), address_(std::move(address)), main_(std::move(mainThread)) {}

// Touches no member state, so it can run on a worker thread. The result starts as a failure and
// turns into a success after every check has passed.
HttpRemoteConfig::Result HttpRemoteConfig::judge(const HttpResponse& response) {
  Result r{FetchStatus::Failure, FetchFailure::Error, {}, -1, {}};
  if (!response.answered()) {
    r.detail = response.error;
    return r;
  }
  if (response.status == 429) {
    r.retryAfter = retryAfterSeconds(response.header("retry-after"), Clock::now());
    // Without a usable wait this stays a plain Error: no throttle end is recorded, and the next
    // fetch is not held back by one.
    if (r.retryAfter < 0) {
      r.detail = "the server is busy (429) and says not for how long";
      return r;
    }
    r.reason = FetchFailure::Throttled;
    r.detail = "the server is busy (429)";
    return r;
  }
  if (response.status != 200) {
    r.detail = "the server answered " + std::to_string(response.status);
    return r;
  }
  ParsedConfig parsed = parseConfigDocument(response.body);
  if (!parsed.error.empty()) {
    r.detail = parsed.error;
    return r;
  }
  r.status = FetchStatus::Success;
  r.reason = FetchFailure::None;
  r.values = std::move(parsed.values);
  return r;
}

// On the main thread: the record of the fetch, then its completion.
void HttpRemoteConfig::finish(State& state, Result result, const Done& done) {
  // Counted down first: with two fetches out, the first to finish leaves 1 and the record stays
  // Pending; the one that reaches 0 has its status recorded.
  --state.outstanding;
  FetchInfo& info = state.info;
  info.failureDetail = result.detail;
  // A fetch refused as "still throttled" carries -1, so it leaves the end time as the server set
  // it instead of moving it.
  if (result.reason == FetchFailure::Throttled && result.retryAfter >= 0)
    info.throttledEndTime =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(result.retryAfter));
  if (state.outstanding > 0) {
    info.lastFetchStatus = FetchStatus::Pending;  // a later fetch is still on its way
    info.lastFetchFailureReason = FetchFailure::None;
    if (done) done(FetchOutcome::Completed);
    return;
  }
  info.lastFetchStatus = result.status;
  info.lastFetchFailureReason = result.reason;
  if (result.status == FetchStatus::Success) {
    info.fetchTime = Clock::now();
    state.fetched = std::move(result.values);
    state.hasFetched = true;
  }
  if (done) done(result.status == FetchStatus::Success ? FetchOutcome::Completed : FetchOutcome::Faulted);
}

// Carries answers known without the server through the same post as real ones, so callers meet one
// order of events for both.
void HttpRemoteConfig::finishLater(Result result, Done done) {
  main_.post([weak = std::weak_ptr<State>(state_), result = std::move(result), done = std::move(done)]() mutable {
    if (auto state = weak.lock()) finish(*state, std::move(result), done);
  });
}

void HttpRemoteConfig::fetch(double cacheSeconds, Done done) {
  // Raised before the early returns, since those paths also end in finish, which lowers it.
  ++state_->outstanding;
  const auto now = Clock::now();
  const FetchInfo& info = state_->info;
  if (address_.empty())
    return finishLater({FetchStatus::Failure, FetchFailure::Error, "no configuration address is set", -1, {}}, done);
  // The refusal is itself recorded as Throttled, so repeated calls stay refused until the end time
  // passes.
  if (info.lastFetchFailureReason == FetchFailure::Throttled && now < info.throttledEndTime)
    return finishLater({FetchStatus::Failure, FetchFailure::Throttled, "still throttled", -1, {}}, done);
  // With cacheSeconds 3600, a success recorded 600 seconds ago is answered from the stored values;
  // 0 or less skips them.
  if (state_->hasFetched && cacheSeconds > 0 &&
      std::chrono::duration<double>(now - info.fetchTime).count() < cacheSeconds)
    return finishLater({FetchStatus::Success, FetchFailure::None, {}, -1, state_->fetched}, done);

  HttpRequest request;
  request.url = address_;
  request.protocols = "http,https,file";
  request.headers = {{"Accept", "application/json"}};
  request.connectTimeoutMs = connectTimeoutMs;
  request.totalTimeoutMs = totalTimeoutMs;
  request.maxResponseBytes = kMaxDocumentBytes;
  {
    // Counted before sending, so a quick answer cannot lower the count first and a waiter cannot
    // miss the request.
    std::lock_guard lock(serverWait_->mutex);
    ++serverWait_->asked;
  }
  // The answer is judged on the worker thread (parsing stays off the frame) and handed over.
  http_->send(std::move(request), [post = main_.post, weak = std::weak_ptr<State>(state_), wait = serverWait_,
                                   done = std::move(done)](HttpResponse response) mutable {
    // judge runs here, while the capture is built; the posted function does no more than finish.
    // Posting comes before the count drops, so once waitForServer returns true the result is
    // already handed over.
    post([weak, result = judge(response), done = std::move(done)]() mutable {
      if (auto state = weak.lock()) finish(*state, std::move(result), done);
    });
    {
      std::lock_guard lock(wait->mutex);
      --wait->asked;
    }
    wait->answered.notify_all();
  });
}

// True does not mean the completions have run: they still wait for the main thread to work through
// its posts. A negative limit counts as 0.
bool HttpRemoteConfig::waitForServer(double maxSeconds) {
  std::unique_lock lock(serverWait_->mutex);
  return serverWait_->answered.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)),
                                        [&] { return serverWait_->asked == 0; });
}

bool HttpRemoteConfig::activate() {
  // Equal values count as no change, so a fetch that brought nothing new returns false.
  if (!state_->hasFetched || state_->fetched == state_->active) return false;
  state_->active = state_->fetched;
  return true;
}

std::string HttpRemoteConfig::getString(const std::string& key) const {
  auto it = state_->active.find(key);
  return it == state_->active.end() ? std::string() : it->second;
}

void RecordingRemoteConfig::fetch(double cacheSeconds, Done done) {
  ++fetches;
  lastCacheSeconds = cacheSeconds;
  main_.post([this, done = std::move(done)] {
    // outcome is read when the post runs, so a test can still change it after calling fetch.
    if (done) done(outcome);
  });
}

bool RecordingRemoteConfig::activate() {
  // Needs no fetch first: serverValues is compared directly.
  if (active == serverValues) return false;
  active = serverValues;
  return true;
}

std::string RecordingRemoteConfig::getString(const std::string& key) const {
  auto it = active.find(key);
  return it == active.end() ? std::string() : it->second;
}

}  // namespace platform
