#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Ads.h"
#include "platform/CrashReports.h"
#include "platform/HttpClient.h"
#include "platform/Messaging.h"
#include "platform/RemoteConfig.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "services/PWShareApp.h"
#include "state/PWConfig.h"
#include "support/LaunchFixture.h"
#include "support/LocalHttpServer.h"

namespace onlinetest {

using Doc = std::map<std::string, std::string>;

inline std::string documentText(const Doc& doc) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : doc) j[k] = v;
  return j.dump();
}

// The launched app fetching its configuration from a server on 127.0.0.1 that this fixture
// runs; the answer is whatever the test sets.
class OnlineFixture : public testsupport::LaunchFixture {
 protected:
  OnlineFixture()
      : server([this](const testsupport::LocalHttpServer::Request&) {
          std::lock_guard lock(replyMutex);
          return reply;
        }) {
    serve(Doc{});
    messaging = std::make_shared<platform::RecordingMessaging>(mainThreadOf());
  }

  void serve(const Doc& doc) { answer(testsupport::LocalHttpServer::answer(200, documentText(doc))); }
  void answer(testsupport::LocalHttpServer::Reply r) {
    std::lock_guard lock(replyMutex);
    reply = std::move(r);
  }

  game::SessionOptions onlineOptions() {
    game::SessionOptions o = options();
    o.debug = true;
    o.http = http;
    o.messaging = messaging;
    o.crashReporter = crashes;
    o.ads = houseAds ? nullptr : ads;
    o.houseAds = houseAds;
    auto remote = std::make_shared<platform::HttpRemoteConfig>(http, server.url("/config"), mainThreadOf());
    remote->totalTimeoutMs = 1500;
    o.remoteConfig = remote;
    return o;
  }
  // The session's main thread, before the session exists: filled in by launchOnline.
  platform::MainThread mainThreadOf() {
    return {[this](std::function<void()> w) { if (post) post(std::move(w)); },
            [this](double s, std::function<void()> w) { if (postAfter) postAfter(s, std::move(w)); }};
  }

  // Launches and waits (in real time) until the boot's first fetch has been handled.
  void launchOnline(bool waitForTheFirstFetch = true) {
    const size_t before = server.requestCount();
    session = std::make_unique<game::GameSession>(onlineOptions());
    post = session->engine().poster();
    postAfter = session->engine().delayedPoster();
    session->engine().log().capture = &logLines;
    session->engine().services().provide<platform::GameServices>(boards);
    ASSERT_TRUE(session->launch());
    if (!waitForTheFirstFetch) return;
    ASSERT_TRUE(waitFor([&] { return server.requestCount() > before && !fetching(); })) << "the first fetch never ended";
    frames(2);
  }
  bool fetching() {
    auto* f = component<game::PWFirebaseManager>();
    return !f || f->fetchingData;
  }
  // Frames with short real pauses, so workers can answer; gives up after a few seconds.
  bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  // One more fetch, as the polling makes it, waited for.
  void fetchAgain() {
    const size_t before = server.requestCount();
    component<game::PWFirebaseManager>()->FetchData();
    ASSERT_TRUE(waitFor([&] { return server.requestCount() > before && !fetching(); }));
    frames(1);
  }
  bool loggedContaining(const std::string& fragment) const {
    for (const auto& line : logLines)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::string text(const char* key) { return store->getText(key); }
  game::PWConfig& config() { return *component<game::PWConfig>(); }

  std::mutex replyMutex;
  testsupport::LocalHttpServer::Reply reply;
  testsupport::LocalHttpServer server;
  std::shared_ptr<platform::CurlHttpClient> http = std::make_shared<platform::CurlHttpClient>();
  std::shared_ptr<platform::RecordingMessaging> messaging;
  std::shared_ptr<platform::RecordingCrashReporter> crashes = std::make_shared<platform::RecordingCrashReporter>();
  std::shared_ptr<platform::RecordingAds> ads = std::make_shared<platform::RecordingAds>();
  bool houseAds = false;  // the build's house ads instead of the recording double
  std::function<void(std::function<void()>)> post;
  std::function<void(double, std::function<void()>)> postAfter;
};

}  // namespace onlinetest
