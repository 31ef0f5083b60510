/*
 * Checks the loading of shared libraries at run time and the reasons given when that fails.
 * RuntimeLibrary opens one file and looks up functions by name; FfmpegLibrary and CurlLibrary are
 * filled through load(), which yields null and a reason, or through shared(), which hands out one
 * common copy. The failures are provoked with a file name that does not exist and with the maths
 * library, which opens but lacks the wanted functions.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <thread>

#include "platform/CurlLibrary.h"
#include "platform/FfmpegLibrary.h"
#include "platform/RuntimeLibrary.h"

namespace {

using platform::CurlLibrary;
using platform::FfmpegLibrary;
using platform::RuntimeLibrary;

constexpr const char* kNoSuchLibrary = "libwobblet-no-such-library.so.1";

TEST(RuntimeLibrary, AMissingFileOrFunctionIsNamedInTheReason) {
  RuntimeLibrary missing(kNoSuchLibrary);
  EXPECT_FALSE(missing.opened());
  EXPECT_NE(missing.why().find(std::string(kNoSuchLibrary) + " cannot be loaded"), std::string::npos) << missing.why();
  // The pointer's type tells find() what to fill in. The same pointer is used again below, once a
  // library that has the function is open.
  double (*cosine)(double) = nullptr;
  EXPECT_FALSE(missing.find("cos", cosine));

  RuntimeLibrary maths("libm.so.6");
  ASSERT_TRUE(maths.opened()) << maths.why();
  ASSERT_TRUE(maths.find("cos", cosine));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  // A successful lookup leaves no reason behind, so the text checked below comes from the failed
  // lookup alone.
  EXPECT_TRUE(maths.why().empty());
  void (*nothing)() = nullptr;
  EXPECT_FALSE(maths.find("wobblet_no_such_function", nothing));
  EXPECT_EQ(maths.why(), "libm.so.6 lacks wobblet_no_such_function");
}

TEST(RuntimeLibrary, TheVideoLibrariesOpenOnFirstUseOrSayWhichIsMissing) {
  std::string why;
  const FfmpegLibrary* shared = FfmpegLibrary::shared(why);
  ASSERT_NE(shared, nullptr) << why;
  EXPECT_EQ(FfmpegLibrary::shared(why), shared);  // one copy for the game
  char text[64] = {};
  EXPECT_EQ(shared->av_strerror(AVERROR_EOF, text, sizeof text), 0);
  EXPECT_STRNE(text, "");

  // Each of the four files, missing in turn, is the one the reason names.
  const FfmpegLibrary::Files real = FfmpegLibrary::builtAgainst();
  // Walks over pointers to the four name members, so that one loop body can replace a different
  // file name in each pass.
  for (std::string FfmpegLibrary::Files::*file :
       {&FfmpegLibrary::Files::format, &FfmpegLibrary::Files::codec, &FfmpegLibrary::Files::scaler,
        &FfmpegLibrary::Files::utilities}) {
    // Starts from the real names each time, so exactly one file is missing per pass.
    FfmpegLibrary::Files files = real;
    files.*file = kNoSuchLibrary;
    why.clear();
    EXPECT_EQ(FfmpegLibrary::load(files, why), nullptr);
    EXPECT_NE(why.find(kNoSuchLibrary), std::string::npos) << why;
  }
  // A library that is there but is not FFmpeg.
  FfmpegLibrary::Files wrong = real;
  // This file opens without trouble, so the failure comes from the function lookup, and the reason
  // names the function instead of a load error.
  wrong.scaler = "libm.so.6";
  why.clear();
  EXPECT_EQ(FfmpegLibrary::load(wrong, why), nullptr);
  EXPECT_EQ(why, "libm.so.6 lacks sws_getCachedContext");
}

TEST(RuntimeLibrary, TheWebLibraryOpensOnFirstUseOrSaysWhatIsMissing) {
  std::string why;
  const CurlLibrary* shared = CurlLibrary::shared(why);
  ASSERT_NE(shared, nullptr) << why;
  EXPECT_STREQ(shared->curl_easy_strerror(CURLE_OK), "No error");

  why.clear();
  EXPECT_EQ(CurlLibrary::load(kNoSuchLibrary, why), nullptr);
  EXPECT_NE(why.find(std::string(kNoSuchLibrary) + " cannot be loaded"), std::string::npos) << why;
  why.clear();
  EXPECT_EQ(CurlLibrary::load("libm.so.6", why), nullptr);
  EXPECT_EQ(why, "libm.so.6 lacks curl_global_init");
}

// The one copy is opened by the first call only: a library that cannot be opened is tried
// once, and every later call, from any thread, gets the same reason.
TEST(RuntimeLibrary, AMissingLibraryIsTriedOnceAndSaidTheSameEachTime) {
  int tries = 0;
  auto ask = [&tries] {
    std::string why;
    // The opener counts its own runs. Three calls to ask() follow, one of them on another thread,
    // and the count must still be 1 at the end.
    const CurlLibrary* opened = platform::openedOnce<CurlLibrary>(why, [&tries](std::string& missing) {
      ++tries;
      return CurlLibrary::load(kNoSuchLibrary, missing);
    });
    EXPECT_EQ(opened, nullptr);
    return why;
  };
  const std::string first = ask();
  EXPECT_NE(first.find(kNoSuchLibrary), std::string::npos) << first;
  std::string fromThread;
  // Joined at once, so fromThread is written before it is compared and the calls never overlap.
  std::thread([&] { fromThread = ask(); }).join();
  EXPECT_EQ(fromThread, first);
  EXPECT_EQ(ask(), first);
  EXPECT_EQ(tries, 1);
}

}  // namespace
