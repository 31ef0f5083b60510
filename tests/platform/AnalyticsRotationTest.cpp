/*
 * Checks that the analytics log stays bounded: once the live file reaches its limit it is moved
 * aside, and two older files are kept. The tests write events, then read the folder while the
 * logger is still alive, so events have to be on disk by the time logEvent() returns. A small
 * limit forces many moves in a short run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Analytics.h"
#include "support/TempResources.h"

namespace {

namespace fs = std::filesystem;

// A missing file counts as 0 lines, the same as an empty one.
size_t linesIn(const fs::path& file) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// One event line is about 90 bytes: a limit of 1000 holds eleven or twelve.
constexpr std::uintmax_t kSmallLimit = 1000;

TEST(FileAnalyticsRotation, MovesTheFileAsideAtTheSizeAndKeepsTheLastTwo) {
  const testsupport::TempDir dir("wobblet-analytics");
  platform::FileAnalytics analytics(dir.path() / "analytics.jsonl", kSmallLimit);
  analytics.setCollectionEnabled(true);
  // At about 90 bytes each, 2000 events come to some 180,000 bytes, enough for well over a hundred
  // moves.
  for (int i = 0; i < 2000; ++i) analytics.logEvent("app_flow_level_" + std::to_string(i), "level", 1.0);

  const fs::path live = dir.path() / "analytics.jsonl";
  EXPECT_EQ(analytics.olderFile(1), dir.path() / "analytics.jsonl.1");
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) total += entry.file_size();
  // the live file and two older ones, nothing else, however many events went in
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
  // The 200 bytes per file leave room for an event that carries a file past the limit.
  EXPECT_LE(total, 3 * (kSmallLimit + 200));
  for (const fs::path& f : {live, analytics.olderFile(1), analytics.olderFile(2)}) {
    EXPECT_LE(fs::file_size(f), kSmallLimit + 200) << f;
    EXPECT_GT(linesIn(f), 0u) << f;
  }
  // the newest events are in the live file, the ones before them in the first older file
  std::ifstream in(live);
  std::string last, line;
  while (std::getline(in, line)) last = line;
  EXPECT_NE(last.find("app_flow_level_1999"), std::string::npos) << last;
  const size_t kept = linesIn(live) + linesIn(analytics.olderFile(1)) + linesIn(analytics.olderFile(2));
  std::ifstream oldest(analytics.olderFile(2));
  std::getline(oldest, line);
  // Shows that the three files hold an unbroken run of the newest events. If they keep 30 lines,
  // the oldest must be event 2000 - 30 = 1970; a lost or doubled line would shift that number.
  EXPECT_NE(line.find("app_flow_level_" + std::to_string(2000 - kept)), std::string::npos) << line;
}

TEST(FileAnalyticsRotation, LeavesASmallFileAlone) {
  const testsupport::TempDir dir("wobblet-analytics");
  platform::FileAnalytics analytics(dir.path() / "analytics.jsonl");
  EXPECT_EQ(analytics.rotateAtBytes(), platform::FileAnalytics::kDefaultRotateAtBytes);
  analytics.setCollectionEnabled(true);
  for (int i = 0; i < 50; ++i) analytics.logEvent("app_flow_menu", "app_flow_menu", 1.0);
  EXPECT_EQ(linesIn(dir.path() / "analytics.jsonl"), 50u);
  EXPECT_FALSE(fs::exists(analytics.olderFile(1)));
}

TEST(FileAnalyticsRotation, AnOversizedFileFromAnEarlierGameMovesAsideAtTheFirstEvent) {
  const testsupport::TempDir dir("wobblet-analytics");
  const fs::path live = dir.path() / "analytics.jsonl";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the logger sees it.
  std::ofstream(live) << std::string(5000, 'x') << "\n";
  platform::FileAnalytics analytics(live, kSmallLimit);
  analytics.setCollectionEnabled(true);
  analytics.logEvent("app_flow_menu", "app_flow_menu", 1.0);
  EXPECT_EQ(linesIn(live), 1u);
  // 5000 characters and the newline: the old file is moved whole, and the new event starts a fresh
  // one.
  EXPECT_EQ(fs::file_size(analytics.olderFile(1)), 5001u);
}

}  // namespace
