#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/Analytics.h"
#include "platform/CrashReports.h"
#include "platform/Messaging.h"
#include "support/QueuedMainThread.h"
#include "support/TempResources.h"

namespace {

namespace fs = std::filesystem;
using testsupport::QueuedMainThread;

TEST(InboxMessaging, TheTokenIsMadeOnceAndKept) {
  const testsupport::TempDir folder("wobblet-token");
  const fs::path& dir = folder.path();
  QueuedMainThread main;
  std::string first, second;
  {
    // The first instance is gone before the second is made, so an equal token can only have come
    // from the folder.
    platform::InboxMessaging messaging(dir, main.handle());
    first = messaging.token();
  }
  platform::InboxMessaging again(dir, main.handle());
  second = again.token();
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(fs::status(dir / "messaging-token").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST(InboxMessaging, FilesDroppedIntoTheInboxArriveOnTheMainThread) {
  const testsupport::TempDir folder("wobblet-inbox");
  const fs::path& dir = folder.path();
  fs::create_directories(dir / "inbox");
  std::ofstream(dir / "inbox" / "1.json") << R"({"from": "studio", "title": "Hi", "body": "New levels"})";
  std::ofstream(dir / "inbox" / "2.txt") << "Plain words\n";
  std::ofstream(dir / "inbox" / "3.json") << "";
  // The .part file stands for one still being written: it must stay where it is and cause neither
  // a message nor a problem.
  std::ofstream(dir / "inbox" / "4.part") << "still writing";
  QueuedMainThread main;
  std::vector<platform::PushMessage> got;
  std::vector<std::string> problems, tokens;
  {
    platform::InboxMessaging messaging(dir, main.handle(), 0.01);
    messaging.listen([&](const std::string& t) { tokens.push_back(t); },
                     [&](const platform::PushMessage& m) { got.push_back(m); },
                     [&](const std::string& p) { problems.push_back(p); });
    // Waits for two messages and one problem, at most 500 rounds of 5 ms, about 2.5 seconds of
    // sleep. The queue is run in each round, as the counts grow only there.
    for (int i = 0; i < 500 && got.size() + problems.size() < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      main.run();
    }
  }
  // Runs whatever was still queued when the messaging object was destroyed.
  main.run();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].from, "studio");
  EXPECT_EQ(got[0].title, "Hi");
  EXPECT_EQ(got[0].body, "New levels");
  // Plain text names no sender, so "inbox" takes its place, and the line end after the words is
  // dropped.
  EXPECT_EQ(got[1].from, "inbox");
  EXPECT_EQ(got[1].body, "Plain words");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("holds no message"), std::string::npos);
  EXPECT_EQ(tokens.size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "inbox" / "read" / "1.json"));
  EXPECT_TRUE(fs::exists(dir / "inbox" / "rejected" / "3.json"));
  EXPECT_TRUE(fs::exists(dir / "inbox" / "4.part"));
}

TEST(FileAnalytics, WritesOnlyWhileCollectionIsOn) {
  const testsupport::TempDir folder("wobblet-analytics");
  const fs::path& dir = folder.path();
  platform::FileAnalytics analytics(dir / "analytics.jsonl");
  analytics.logEvent("before", "before", 1.0);
  analytics.setCollectionEnabled(true);
  analytics.logEvent("app_flow_menu", "app_flow_menu", 1.0);
  // The file is read while the analytics object still exists, so a logged line must be written out
  // at once and not held until destruction.
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"event\":\"app_flow_menu\""), std::string::npos);
}

TEST(FileCrashReporter, WritesOneFilePerErrorUpToABound) {
  const testsupport::TempDir folder("wobblet-crashes");
  const fs::path& dir = folder.path();
  platform::FileCrashReporter reporter(dir);
  // Five reports more than the bound are made; the extra ones must leave no file.
  for (int i = 0; i < platform::FileCrashReporter::kMaxReportsPerRun + 5; ++i) reporter.report("PWFirebaseManager", "Test exception please ignore");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir / "crash-reports")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, platform::FileCrashReporter::kMaxReportsPerRun);
}

}  // namespace
