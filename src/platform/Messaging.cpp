/*
 * Delivers messages dropped as files into an inbox folder, and keeps a token that identifies the
 * installation. listen() posts the token and starts one watcher thread, which scans the inbox,
 * moves each file it handles aside and posts the result to the main thread. The mutex guards the
 * stop flag, the watcher's start and the token file. A recording version posts a test's messages
 * without files or threads.
 */
#include "platform/Messaging.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool stillBeingWritten(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.empty() || name[0] == '.' || name.ends_with(".part");
}

std::string freshToken() {
  std::random_device random;
  std::ostringstream text;
  // Eight parts of eight hexadecimal digits make the 64 characters that token() checks for. The
  // ninth char of the buffer holds the terminating zero.
  for (int i = 0; i < 8; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", random());
    text << part;
  }
  return text.str();
}

// Into a sub-folder of the inbox, never over an older file of the same name.
void moveAside(const fs::path& file, const std::string& folder) {
  std::error_code ec;
  const fs::path target = file.parent_path() / folder;
  fs::create_directories(target, ec);
  fs::path to = target / file.filename();
  // Tries "a.json", then "a.json.1", "a.json.2" and so on until a name is free.
  for (int n = 1; fs::exists(to, ec); ++n) to = target / (file.filename().string() + "." + std::to_string(n));
  fs::rename(file, to, ec);
  if (ec) fs::remove(file, ec);  // never read the same file twice
}

std::string textField(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

InboxMessaging::InboxMessaging(fs::path dataDir, MainThread mainThread, double scanSeconds)
    : dataDir_(std::move(dataDir)), main_(std::move(mainThread)), scanSeconds_(scanSeconds) {}

InboxMessaging::~InboxMessaging() {
  {
    // Changed under the lock, so the watcher cannot miss the wake-up between testing the flag and
    // going to sleep. The lock is released before join() because the watcher needs it to finish.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

std::string InboxMessaging::token() {
  std::lock_guard lock(mutex_);
  const fs::path file = dataDir_ / "messaging-token";
  std::string token;
  // A missing file or a first line of another length leads to a new token.
  if (std::ifstream in(file); in && std::getline(in, token) && token.size() == 64) return token;
  token = freshToken();
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  {
    std::ofstream out(file, std::ios::trunc);
    out << token << "\n";
  }
  ::chmod(file.c_str(), 0600);  // the token is the player's: nobody else reads it
  return token;
}

std::optional<PushMessage> InboxMessaging::readMessage(const fs::path& file, std::string& problem) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) {
    problem = "cannot read " + file.filename().string();
    return std::nullopt;
  }
  if (size > kMaxMessageBytes) {
    problem = file.filename().string() + " is larger than " + std::to_string(kMaxMessageBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    problem = "cannot read " + file.filename().string();
    return std::nullopt;
  }
  PushMessage message;
  // The last argument turns off exceptions, so bad JSON comes back as a discarded value. That
  // text, and valid JSON that is no object, such as 42, becomes the body as it stands.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_discarded() && doc.is_object()) {
    message.from = textField(doc, "from");
    message.title = textField(doc, "title");
    message.body = textField(doc, "body");
  } else {
    message.body = text;
  }
  while (!message.body.empty() && (message.body.back() == '\n' || message.body.back() == '\r')) message.body.pop_back();
  if (message.from.empty()) message.from = "inbox";
  // The sender does not count, since it has just been given a default. A plain file holding only
  // line breaks is empty by now and is refused.
  if (message.title.empty() && message.body.empty()) {
    problem = file.filename().string() + " holds no message";
    return std::nullopt;
  }
  return message;
}

void InboxMessaging::listen(TokenHandler onToken, MessageHandler onMessage, ProblemHandler onProblem) {
  // Called before the lock below, because token() takes the same non-recursive mutex.
  const std::string t = token();
  if (onToken) main_.post([onToken, t] { onToken(t); });
  std::lock_guard lock(mutex_);
  if (watcher_.joinable()) return;  // one watcher: later handlers are not used
  watcher_ = std::thread([this, onMessage, onProblem] { watch(onMessage, onProblem); });
}

void InboxMessaging::scanOnce(const MessageHandler& onMessage, const ProblemHandler& onProblem) {
  const fs::path inbox = dataDir_ / "inbox";
  std::error_code ec;
  // The names are collected first, since moving files while iterating could upset the listing.
  // Sorting is by text, so "10" comes before "9".
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(inbox, ec))
    if (entry.is_regular_file(ec) && !stillBeingWritten(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // in the order they are named
  for (const auto& file : files) {
    std::string problem;
    if (auto message = readMessage(file, problem)) {
      // Moved before the handler is posted, so the next scan does not find the file again. The
      // message is copied because the handler runs after this loop has moved on.
      moveAside(file, "read");
      if (onMessage) main_.post([onMessage, m = *message] { onMessage(m); });
    } else {
      moveAside(file, "rejected");
      if (onProblem) main_.post([onProblem, problem] { onProblem(problem); });
    }
  }
}

void InboxMessaging::watch(MessageHandler onMessage, ProblemHandler onProblem) {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Scanning without the lock keeps token() and the destructor from waiting on file work. A stop
    // set meanwhile is noticed at once, as wait_for tests the flag before sleeping.
    lock.unlock();
    scanOnce(onMessage, onProblem);
    lock.lock();
    wake_.wait_for(lock, std::chrono::duration<double>(scanSeconds_), [this] { return stopping_; });
  }
}

void RecordingMessaging::listen(TokenHandler onToken, MessageHandler onMessage, ProblemHandler) {
  ++listens;
  onMessage_ = std::move(onMessage);
  if (onToken) main_.post([onToken, t = tokenToGive] { onToken(t); });
}

void RecordingMessaging::deliver(const PushMessage& message) {
  // The handler is copied into the posted work, so a later listen() does not change who gets this
  // message. Before the first listen() nothing is delivered.
  if (onMessage_) main_.post([handler = onMessage_, message] { handler(message); });
}

}  // namespace platform
