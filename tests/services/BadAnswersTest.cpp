/*
 * Feeds the configuration fetch broken, refused, slow and overlapping answers and checks that the
 * game still settles its ads and keeps what it had stored. Most tests set one reply on the
 * fixture's server and let launchOnline wait until the boot fetch has been handled, so the store,
 * the log and the config can be read straight after. The overlap test needs a delay that differs
 * per request, so it runs its own server and builds the session by hand. The last test calls the
 * Retry-After parser directly, without a session.
 */
#include <gtest/gtest.h>

#include "services/OnlineFixture.h"

namespace {

using onlinetest::OnlineFixture;
using testsupport::LocalHttpServer;

class BadAnswers : public OnlineFixture {};

LocalHttpServer::Reply answerWith(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
  return LocalHttpServer::answer(status, std::move(body), std::move(headers));
}

// Whatever the server does wrong, the fetch counts as failed, nothing is applied, the ads are
// settled, and the log says what went wrong.
TEST_F(BadAnswers, EveryBadAnswerIsAFailedFetchThatAppliesNothing) {
  LocalHttpServer::Reply stall;
  // Longer than the 1500 ms total timeout set in onlineOptions, so the client gives up first, and
  // well inside the 8 seconds that waitFor allows.
  stall.stallMs = 5000;
  LocalHttpServer::Reply garbage;
  garbage.raw = "\x16\x03\x01 this is not an answer\r\n\r\n";
  struct Case {
    const char* name;
    LocalHttpServer::Reply reply;
    const char* logged;
  };
  // A single bad value rejects the whole document: in the row with a null, the rate text "x" is
  // valid by itself and must still not replace "kept". The oversized row carries 8 MiB of text in
  // otherwise valid JSON, so only its size can fail it.
  const std::vector<Case> cases = {
      {"not JSON", answerWith(200, "<html>hello</html>"), "not JSON"},
      {"empty", answerWith(200, ""), "not JSON"},
      {"a list", answerWith(200, "[\"rate_text\", \"x\"]"), "the document is a list, not an object"},
      {"a text", answerWith(200, "\"hello\""), "the document is a text, not an object"},
      {"a number value", answerWith(200, R"({"wobblet_promo_rate_text_android": 5})"), "is a number, not a text"},
      {"an object value", answerWith(200, R"({"wobblet_promo_rate_text_android": {"a": "b"}})"), "is an object, not a text"},
      {"a value after a bad one", answerWith(200, R"({"wobblet_promo_rate_text_android": "x", "b": null})"), "is null"},
      {"many megabytes", answerWith(200, "{\"a\":\"" + std::string(8u << 20, 'x') + "\"}"), "larger than"},
      {"a stalled server", stall, "Timeout"},
      {"a server error", answerWith(500, "{}"), "the server answered 500"},
      {"a 404", answerWith(404, "{}"), "the server answered 404"},
      {"busy, without saying for how long", answerWith(429, "{}"), "says not for how long"},
      {"not HTTP", garbage, "Fetch failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store = engine::Store::inMemory();
    store->setText("rate_text", "kept");
    logLines.clear();
    answer(c.reply);
    launchOnline();
    EXPECT_EQ(text("rate_text"), "kept");
    EXPECT_TRUE(config().adsSetForRelease);
    EXPECT_TRUE(logged("PWFirebaseManager - Fetch failed for unknown reason"));
    EXPECT_TRUE(loggedContaining(c.logged));
    // Settled does not mean started: adsSetForRelease becomes true so that the game can go on, but
    // the ad service is never initialised.
    EXPECT_EQ(ads->initialisations, 0);
    session.reset();
  }
}

TEST_F(BadAnswers, ABusyServerThrottlesTheFetchesUntilItsRetryAfter) {
  answer(answerWith(429, "", {{"Retry-After", "600"}}));
  launchOnline();
  EXPECT_TRUE(config().adsSetForRelease);
  EXPECT_TRUE(loggedContaining("PWFirebaseManager - Fetch throttled until "));
  const auto info = session->engine().services().get<platform::RemoteConfig>()->info();
  EXPECT_EQ(info.lastFetchFailureReason, platform::FetchFailure::Throttled);
  // Some time has passed since the answer came, so the rest is at most 600 seconds; the lower
  // bound leaves ten seconds for a slow machine.
  const double wait = std::chrono::duration<double>(info.throttledEndTime - platform::Clock::now()).count();
  EXPECT_GT(wait, 590);
  EXPECT_LE(wait, 600);
  // Asking again inside the period does not reach the server.
  serve({{"wobblet_promo_rate_text_android", "too soon"}});
  // fetchAgain would not do here, because it waits for the request count to rise, and a throttled
  // fetch must end without any request.
  component<game::PWFirebaseManager>()->FetchData();
  ASSERT_TRUE(waitFor([&] { return !fetching(); }));
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_NE(text("rate_text"), "too soon");
}

TEST_F(BadAnswers, AFetchThatEndsWhileALaterOneIsOnItsWayIsPending) {
  // Atomic because the server's handler changes it while the test reads it. It is declared before
  // the server, so it outlives the handler that refers to it.
  std::atomic<int> seen{0};
  // The first answer comes soon, the second later.
  testsupport::LocalHttpServer slowSecond([&seen](const LocalHttpServer::Request&) {
    LocalHttpServer::Reply r = LocalHttpServer::answer(200, R"({"wobblet_promo_rate_text_android": "late"})");
    r.stallMs = seen++ == 0 ? 300 : 1500;
    return r;
  });
  auto options = onlineOptions();
  auto remote = std::make_shared<platform::HttpRemoteConfig>(http, slowSecond.url("/config"), mainThreadOf());
  options.remoteConfig = remote;
  ads->initialiseAnswers = false;
  session = std::make_unique<game::GameSession>(options);
  // mainThreadOf looks these two up at the moment work arrives and drops the work while they are
  // empty, so they must be set before launch starts the first fetch.
  post = session->engine().poster();
  postAfter = session->engine().delayedPoster();
  session->engine().log().capture = &logLines;
  ASSERT_TRUE(session->launch());
  // Once the first request is in, its answer is held for 300 ms, and the second fetch has to start
  // within that time. The second answer takes 1500 ms, so the first ends while the second is still
  // out.
  ASSERT_TRUE(waitFor([&] { return seen.load() >= 1; }));
  component<game::PWFirebaseManager>()->FetchData();  // before the first has been handled
  ASSERT_TRUE(waitFor([&] { return logged("PWFirebaseManager - Latest Fetch call still pending."); }));
  EXPECT_TRUE(config().adsSetForRelease);
  ASSERT_TRUE(waitFor([&] { return text("rate_text") == "late"; }));
}

}  // namespace

namespace {

// A Retry-After date is read in seconds: one centuries away (a typo, or a hostile server) is
// as far as the game waits at most, or not at all, never beyond what the clock can count.
TEST(RetryAfterDate, FarAwayDatesAreClampedToTheLongestWait) {
  // One fixed time for all the calls, so that the waits can be compared exactly. Past dates give
  // 0, far future ones the same cap as an oversized number of seconds, and text that cannot be
  // read gives a negative value, which keeps it apart from a wait that is over.
  const auto now = platform::Clock::now();
  const double longest = platform::retryAfterSeconds("99999999999", now);
  EXPECT_GT(longest, 0.0);
  EXPECT_EQ(platform::retryAfterSeconds("Wed, 2 Oct 0227 07:28:00 GMT", now), 0.0);
  EXPECT_EQ(platform::retryAfterSeconds("Fri, 1 Jan 9999 00:00:00 GMT", now), longest);
  EXPECT_EQ(platform::retryAfterSeconds("Thu, 1 Jan 1970 00:00:00 GMT", now), 0.0);
  EXPECT_LT(platform::retryAfterSeconds("yesterday", now), 0.0);
}

}  // namespace
