#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "platform/Analytics.h"
#include "platform/CrashReports.h"
#include "platform/Messaging.h"

namespace {

namespace fs = std::filesystem;

// A main thread of the test's own: work waits in a list until the test runs it.
struct TestMainThread {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  platform::MainThread handle() {
    return {[this](std::function<void()> w) {
              std::lock_guard lock(mutex);
              work.push_back(std::move(w));
            },
            {}};
  }
  void run() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex);
      now.swap(work);
    }
    for (auto& w : now) w();
  }
};

fs::path freshFolder(const char* name) {
  auto dir = fs::temp_directory_path() / (std::string("wobblet-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(InboxMessaging, TheTokenIsMadeOnceAndKept) {
  const auto dir = freshFolder("token");
  TestMainThread main;
  std::string first, second;
  {
    platform::InboxMessaging messaging(dir, main.handle());
    first = messaging.token();
  }
  platform::InboxMessaging again(dir, main.handle());
  second = again.token();
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(fs::status(dir / "messaging-token").permissions() & fs::perms::others_read, fs::perms::none);
  fs::remove_all(dir);
}

TEST(InboxMessaging, FilesDroppedIntoTheInboxArriveOnTheMainThread) {
  const auto dir = freshFolder("inbox");
  fs::create_directories(dir / "inbox");
  std::ofstream(dir / "inbox" / "1.json") << R"({"from": "studio", "title": "Hi", "body": "New levels"})";
  std::ofstream(dir / "inbox" / "2.txt") << "Plain words\n";
  std::ofstream(dir / "inbox" / "3.json") << "";
  std::ofstream(dir / "inbox" / "4.part") << "still writing";
  TestMainThread main;
  std::vector<platform::PushMessage> got;
  std::vector<std::string> problems, tokens;
  {
    platform::InboxMessaging messaging(dir, main.handle(), 0.01);
    messaging.listen([&](const std::string& t) { tokens.push_back(t); },
                     [&](const platform::PushMessage& m) { got.push_back(m); },
                     [&](const std::string& p) { problems.push_back(p); });
    for (int i = 0; i < 500 && got.size() + problems.size() < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      main.run();
    }
  }
  main.run();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].from, "studio");
  EXPECT_EQ(got[0].title, "Hi");
  EXPECT_EQ(got[0].body, "New levels");
  EXPECT_EQ(got[1].from, "inbox");
  EXPECT_EQ(got[1].body, "Plain words");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("holds no message"), std::string::npos);
  EXPECT_EQ(tokens.size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "inbox" / "read" / "1.json"));
  EXPECT_TRUE(fs::exists(dir / "inbox" / "rejected" / "3.json"));
  EXPECT_TRUE(fs::exists(dir / "inbox" / "4.part"));
  fs::remove_all(dir);
}

TEST(FileAnalytics, WritesOnlyWhileCollectionIsOn) {
  const auto dir = freshFolder("analytics");
  platform::FileAnalytics analytics(dir / "analytics.jsonl");
  analytics.logEvent("before", "before", 1.0);
  analytics.setCollectionEnabled(true);
  analytics.logEvent("app_flow_menu", "app_flow_menu", 1.0);
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"event\":\"app_flow_menu\""), std::string::npos);
  fs::remove_all(dir);
}

TEST(FileCrashReporter, WritesOneFilePerErrorUpToABound) {
  const auto dir = freshFolder("crashes");
  platform::FileCrashReporter reporter(dir);
  for (int i = 0; i < platform::FileCrashReporter::kMaxReportsPerRun + 5; ++i) reporter.report("PWFirebaseManager", "Test exception please ignore");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir / "crash-reports")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, platform::FileCrashReporter::kMaxReportsPerRun);
  fs::remove_all(dir);
}

}  // namespace
