#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/HttpClient.h"
#include "platform/MainThread.h"

namespace platform {

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailure { None = 0, Throttled = 1, Error = 2 };
// How the fetch task itself ended.
enum class FetchOutcome { Completed, Faulted, Cancelled };

using Clock = std::chrono::system_clock;

// The record of the last fetch that finished.
struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::Failure;
  FetchFailure lastFetchFailureReason = FetchFailure::None;
  Clock::time_point fetchTime{};          // of the last successful fetch
  Clock::time_point throttledEndTime{};   // while throttled, when asking again is allowed
  std::string failureDetail;              // why the last fetch failed, for the log
};

// Remote configuration: a document of key → text fetched from the game's server. Every
// call is made on the main thread; the completion of a fetch arrives there too.
class RemoteConfig {
 public:
  using Done = std::function<void(FetchOutcome)>;
  virtual ~RemoteConfig() = default;
  // Asks the server unless the last successful fetch is younger than cacheSeconds.
  virtual void fetch(double cacheSeconds, Done done) = 0;
  // The fetched values become the ones read; true when anything changed.
  virtual bool activate() = 0;
  // The active value of the key, empty when the key is missing.
  virtual std::string getString(const std::string& key) const = 0;
  virtual FetchInfo info() const = 0;
  // Blocks the caller until no fetch is out to the server, for at most maxSeconds; true when
  // none is. Only for runs that keep to game time (a recording of frames): the game's own
  // frames never wait on the network.
  virtual bool waitForServer(double /*maxSeconds*/) { return true; }
};

// Turns a server's answer into values, or says why it cannot: only a JSON object whose
// values are all texts is a configuration.
struct ParsedConfig {
  std::map<std::string, std::string> values;
  std::string error;  // empty when values hold the document
};
ParsedConfig parseConfigDocument(const std::string& body);
// Retry-After in seconds or as an HTTP date; negative when absent or unreadable.
double retryAfterSeconds(const std::string& header, Clock::time_point now);

// Over HTTP(S) or a file:// address. An empty address fails every fetch.
class HttpRemoteConfig : public RemoteConfig {
 public:
  static constexpr size_t kMaxDocumentBytes = 256 * 1024;
  HttpRemoteConfig(std::shared_ptr<HttpClient> http, std::string address, MainThread mainThread);

  void fetch(double cacheSeconds, Done done) override;
  bool activate() override;
  std::string getString(const std::string& key) const override;
  FetchInfo info() const override { return state_->info; }
  bool waitForServer(double maxSeconds) override;
  const std::string& address() const { return address_; }
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;

 private:
  struct State {
    FetchInfo info;
    std::map<std::string, std::string> fetched, active;
    bool hasFetched = false;
    int outstanding = 0;  // fetches asked for and not yet finished
  };
  // Requests whose answer has not yet been handed to the main thread; shared with the workers.
  struct ServerWait {
    std::mutex mutex;
    std::condition_variable answered;
    int asked = 0;
  };
  struct Result {
    FetchStatus status;
    FetchFailure reason;
    std::string detail;
    double retryAfter = -1;
    std::map<std::string, std::string> values;
  };
  static Result judge(const HttpResponse& response);
  static void finish(State& state, Result result, const Done& done);
  void finishLater(Result result, Done done);

  std::shared_ptr<HttpClient> http_;
  std::string address_;
  MainThread main_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::shared_ptr<ServerWait> serverWait_ = std::make_shared<ServerWait>();
};

// Answers from a script through the main thread, like the real client.
class RecordingRemoteConfig : public RemoteConfig {
 public:
  explicit RecordingRemoteConfig(MainThread mainThread) : main_(std::move(mainThread)) {}
  void fetch(double cacheSeconds, Done done) override;
  bool activate() override;
  std::string getString(const std::string& key) const override;
  FetchInfo info() const override { return result; }

  // What the next fetches come to.
  FetchOutcome outcome = FetchOutcome::Completed;
  FetchInfo result;
  std::map<std::string, std::string> serverValues;
  std::map<std::string, std::string> active;
  int fetches = 0;
  double lastCacheSeconds = -1;

 private:
  MainThread main_;
};

}  // namespace platform
