/*
 * Checks the lock that keeps two games off one data folder. Taking it gives either a lock object,
 * whose lifetime is the hold on the folder, or a problem text with a flag that tells "in use" from
 * "cannot be locked". That difference matters because only the first means another holder exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/DataFolderLock.h"
#include "support/AsPlayer.h"
#include "support/TempResources.h"

namespace fs = std::filesystem;
using platform::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATimeAndTheOthersAreToldWhoHoldsIt) {
  testsupport::TempDir root;
  const fs::path folder = root.path() / "not" / "yet" / "there";
  auto first = DataFolderLock::take(folder);
  ASSERT_NE(first.lock, nullptr) << first.problem;
  EXPECT_FALSE(first.busy);
  EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made for the lock";

  // Tried twice because a refused attempt must not loosen the first hold; the second pass would
  // succeed if it did.
  for (int again = 0; again < 2; ++again) {
    const auto second = DataFolderLock::take(folder);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.busy);
    // Both attempts come from this process, so the process named as the holder is the test itself.
    EXPECT_EQ(second.problem, "the game is already running on the data folder '" + folder.string() + "' (process " +
                                  std::to_string(getpid()) + ")");
  }
  first.lock.reset();
  const auto afterwards = DataFolderLock::take(folder);
  EXPECT_NE(afterwards.lock, nullptr) << afterwards.problem;
}

// Where nothing can be saved there is nothing to overwrite: no lock, and no refusal either.
TEST(DataFolderLock, AReadOnlyFolderWithoutALockFileIsNotBusy) {
  testsupport::TempDir root;
  const fs::path folder = root.path() / "data";
  fs::create_directories(folder);
  testsupport::openToPlayer(root.path());
  // Read and enter, but no write for anyone, so the lock file cannot be created.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  // Root ignores permission bits, so the attempt goes through reportAsPlayer() and comes back as
  // JSON.
  const auto report = testsupport::reportAsPlayer([&] {
    const auto attempt = DataFolderLock::take(folder);
    return nlohmann::json{{"locked", attempt.lock != nullptr}, {"busy", attempt.busy}, {"problem", attempt.problem}};
  });
  testsupport::openToPlayer(root.path());
  ASSERT_FALSE(report.contains("died")) << report.dump();
  EXPECT_FALSE(report["locked"]);
  EXPECT_FALSE(report["busy"]);
  EXPECT_NE(report["problem"].get<std::string>().find("cannot open " + (folder / "game.lock").string()), std::string::npos)
      << report.dump();
  EXPECT_FALSE(fs::exists(folder / "game.lock"));
}
