#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainThread.h"

namespace platform {

struct PushMessage {
  std::string from;
  std::string title;
  std::string body;
};

// Push messaging: the player's permission, the device's registration token and incoming
// messages. Handlers run on the main thread.
class Messaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage&)>;
  // A message file that could not be read, with the reason.
  using ProblemHandler = std::function<void(const std::string& problem)>;
  virtual ~Messaging() = default;
  // The answer is not awaited.
  virtual void requestPermission() = 0;
  // The token arrives soon after; then every message, until the service goes.
  virtual void listen(TokenHandler onToken, MessageHandler onMessage, ProblemHandler onProblem = {}) = 0;
};

// The desktop's messaging: permission is granted at once, the token is made once and kept in
// the data folder, and a message is a file dropped into inbox/ there: a JSON object with
// "from", "title" and "body", or plain text as the body. A file read is moved into
// inbox/read/, one that cannot be read into inbox/rejected/. Names starting with a dot or
// ending in .part are still being written and wait.
class InboxMessaging : public Messaging {
 public:
  static constexpr size_t kMaxMessageBytes = 64 * 1024;
  InboxMessaging(std::filesystem::path dataDir, MainThread mainThread, double scanSeconds = 0.25);
  ~InboxMessaging() override;
  InboxMessaging(const InboxMessaging&) = delete;
  InboxMessaging& operator=(const InboxMessaging&) = delete;

  void requestPermission() override { ++permissionRequests; }
  void listen(TokenHandler onToken, MessageHandler onMessage, ProblemHandler onProblem = {}) override;
  // The token of this installation, made and stored at the first call.
  std::string token();
  // Reads one message file; nullopt with the reason when it is not a message.
  static std::optional<PushMessage> readMessage(const std::filesystem::path& file, std::string& problem);

  std::atomic<int> permissionRequests{0};

 private:
  void watch(MessageHandler onMessage, ProblemHandler onProblem);
  void scanOnce(const MessageHandler& onMessage, const ProblemHandler& onProblem);

  std::filesystem::path dataDir_;
  MainThread main_;
  double scanSeconds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;
};

// Remembers what was asked and hands a test's messages to the handlers on the main thread.
class RecordingMessaging : public Messaging {
 public:
  explicit RecordingMessaging(MainThread mainThread) : main_(std::move(mainThread)) {}
  void requestPermission() override { ++permissionRequests; }
  void listen(TokenHandler onToken, MessageHandler onMessage, ProblemHandler onProblem = {}) override;
  void deliver(const PushMessage& message);

  int permissionRequests = 0;
  int listens = 0;
  std::string tokenToGive = "recorded-token";

 private:
  MainThread main_;
  MessageHandler onMessage_;
};

}  // namespace platform
