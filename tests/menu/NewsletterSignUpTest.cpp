// The newsletter sign-up from the settings view, against a local server standing in for the
// mailing-list service.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/ui/TextField.h"
#include "menu/NewsletterAccount.h"
#include "menu/PWMailChimpSubscriber.h"
#include "menu/PWMailSignUpView.h"
#include "menu/SettingsFixture.h"
#include "platform/HttpClient.h"
#include "support/LocalHttpServer.h"
#include "views/PWAlertView.h"

namespace {

using testsupport::LocalHttpServer;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef-us21";
constexpr const char* kList = "a1b2c3d4e5";

// Sets up an account that points at a local server, and drives the sign-up view through the same
// toggle, field and Go button as a player. Tests choose the server's answer through reply and find
// what was sent in received.
class NewsletterSignUp : public settingstest::SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    // The handler shares reply and received with the test body, so both sides take the mutex. It
    // returns whatever reply holds when the request arrives, which means a test has to set it
    // before pressing Go.
    server = std::make_unique<LocalHttpServer>([this](const LocalHttpServer::Request& r) {
      std::lock_guard<std::mutex> lock(mutex);
      received.push_back(r);
      return reply;
    });
    // The fixture keeps its own pointer to the account it provides, so a test can change the key,
    // the list or the address after the settings are already open.
    account = std::make_shared<game::NewsletterAccount>();
    account->apiKey = kKey;
    account->listId = kList;
    account->baseUrl = server->url("/");
    // Short enough to keep the stalling case quick: its server waits 3000 ms, so the client gives
    // up at 600 ms, long before an answer could come.
    account->timeoutMs = 600;
    session->engine().services().provide<game::NewsletterAccount>(account);
    session->engine().services().provide<platform::HttpClient>(std::make_shared<platform::CurlHttpClient>());
    openSettings();
  }
  // The handler uses the mutex, reply and received, which are declared after the server and so
  // destroyed before it. Stopping the server here ends its work while they still exist.
  void TearDown() override { server->stop(); }

  // The sign-up as the settings toggle opens it, its field focused.
  engine::TextField* openSignUp() {
    // Tests call this once per case, and a case that subscribed leaves "email" at "on". Starting
    // from "off" makes every press of the row a switch to on.
    store->setText("email", "off");
    menu()->emailTogglePressed(true, true, true);
    press("EmailRow");
    frames(20);  // the knob has slid to on
    auto o = tagged(game::PWMailSignUpView::kFieldTag);
    return o ? o->getComponent<engine::TextField>() : nullptr;
  }
  void type(const std::string& text) {
    session->engine().input().typeText(text);
    frame();
  }
  // The Go button stays in the scene while hidden, and only a scale of exactly 1 counts as shown.
  // The sign-up view must be open, as the tagged object is used without a check.
  bool goShown() { return tagged(game::PWMailSignUpView::kGoTag)->local.scale.x == 1.f; }
  void pressGo() { tagged(game::PWMailSignUpView::kGoTag)->getComponent<engine::Button>()->press(); }
  bool viewOpen() { return static_cast<bool>(tagged("MailSignUpCanvas")); }
  // Frames in real time until the view is gone or shown again, as the answer may take a while.
  void waitForTheAnswer() {
    // The request runs in real time, which frames alone do not let pass, hence the sleep in the
    // loop. Ten seconds is far above the 600 ms timeout, so it only ends the wait when no answer
    // is ever handled.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      auto view = tagged("MailSignUpCanvas");
      if (!view || view->local.scale.x == 1.f) break;
    } while (std::chrono::steady_clock::now() < until);
    frames(20);  // the toggle's knob slides
  }
  // Compares positions exactly, so it gives "on" or "off" only once the slide has finished. Let
  // the knob's frames run first, or the result is "between".
  std::string knobSide() {
    const float x = knobX("Email");
    if (x == onTarget("Email")) return "on";
    if (x == offTarget("Email")) return "off";
    return "between";
  }

  std::unique_ptr<LocalHttpServer> server;
  std::shared_ptr<game::NewsletterAccount> account;
  std::mutex mutex;
  LocalHttpServer::Reply reply;
  std::vector<LocalHttpServer::Request> received;
};

// Runs every kind of answer through the whole sign-up. A new subscription and an address already
// on the list both leave the switch on, although the second arrives as status 400. A refusal or an
// unreadable body gives "invalid email", while no answer at all gives "email failed".
TEST_F(NewsletterSignUp, TheServicesAnswerDecidesTheSwitchTheAlertTheToggleAndTheView) {
  struct Case {
    const char* name;
    LocalHttpServer::Reply reply;
    bool refuse;  // nothing listens at the address
    const char* email;
    const char* alert;
    const char* knob;
  };
  // The stalled answer would be a success if it arrived, so "email failed" in this case can only
  // come from the timeout.
  LocalHttpServer::Reply stall = LocalHttpServer::answer(200, R"({"id":"1"})");
  stall.stallMs = 3000;
  const std::vector<Case> cases = {
      {"success", LocalHttpServer::answer(200, R"({"id":"x","status":"subscribed"})"), false, "on", "email subscribed",
       "on"},
      {"already on the list",
       LocalHttpServer::answer(400, R"({"title":"Member Exists","status":400,"detail":"is already a list member"})"),
       false, "on", "already subscribed", "on"},
      {"wrong key", LocalHttpServer::answer(401, R"({"title":"API Key Invalid","status":401})"), false, "off",
       "invalid email", "off"},
      {"server error", LocalHttpServer::answer(500, "oops"), false, "off", "invalid email", "off"},
      {"not json", LocalHttpServer::answer(200, "<html>hello</html>"), false, "off", "invalid email", "off"},
      {"stalls past the timeout", stall, false, "off", "email failed", "off"},
      {"connection refused", {}, true, "off", "email failed", "off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The scope ends the lock before Go is pressed; holding it any longer would block the
      // handler that has to answer.
      std::lock_guard<std::mutex> lock(mutex);
      reply = c.reply;
      received.clear();
    }
    // Set on every pass, so that a case that refuses the connection does not leave its address
    // behind for the next one.
    account->baseUrl = c.refuse ? "http://127.0.0.1:1" : server->url("/");
    engine::TextField* field = openSignUp();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->focused());
    type("ada@example.org");
    ASSERT_TRUE(goShown());
    pressGo();
    waitForTheAnswer();
    EXPECT_EQ(text("email"), c.email);
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_EQ(knobSide(), c.knob);
    EXPECT_FALSE(viewOpen()) << "the view closes after every answer";
    EXPECT_FALSE(tagged("PWLoadingViewCanvas")) << "the progress view is cleared";
    // An alert left up would let the next case read the old text.
    if (auto alert = component<game::PWAlertView>()) alert->ClearAlerts();
  }
}

TEST_F(NewsletterSignUp, TheRequestCarriesTheKeyTheBodyAndTheListPath) {
  reply = LocalHttpServer::answer(200, "{}");
  openSignUp();
  type("ada@example.org");
  pressGo();
  waitForTheAnswer();
  // Held to the end of the test, because r refers to an element inside received.
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(received.size(), 1u);
  const auto& r = received[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, std::string("/3.0/lists/") + kList + "/members");
  EXPECT_EQ(r.header("Authorization"), std::string("apikey ") + kKey);
  EXPECT_EQ(r.header("Content-Type"), "application/json");
  // Compared as plain text, so the order of the fields and the space after the comma count as
  // well.
  EXPECT_EQ(r.body, R"({"email_address":"ada@example.org", "status":"subscribed"})");
  for (const std::string& line : logLines) EXPECT_EQ(line.find(kKey), std::string::npos) << "the key is never logged";
}

TEST_F(NewsletterSignUp, WithoutAnAccountNothingIsSentAndTheAddressIsKept) {
  struct Case {
    const char* name;
    const char* key;
    const char* list;
    const char* alert;
  };
  // An empty key or list is reported as not set up. A key that is present but has no usable data
  // centre after its hyphen gives "invalid email" instead. Neither kind may reach the server.
  for (const Case& c : std::vector<Case>{{"no key", "", kList, "newsletter sign-up is not set up"},
                                         {"no list", kKey, "", "newsletter sign-up is not set up"},
                                         {"key without a data centre", "0123456789abcdef", kList, "invalid email"},
                                         {"data centre that names a host", "0123-evil.example:80/x", kList,
                                          "invalid email"}}) {
    SCOPED_TRACE(c.name);
    account->apiKey = c.key;
    account->listId = c.list;
    received.clear();
    auto* field = openSignUp();
    type("ada@example.org");
    pressGo();
    // A few frames are enough, as no answer from the network is awaited here.
    frames(3);
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_EQ(text("email"), "off");
    ASSERT_TRUE(viewOpen()) << "the player can try again or close";
    EXPECT_EQ(tagged("MailSignUpCanvas")->local.scale.x, 1.f);
    EXPECT_EQ(field->text, "ada@example.org");
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(received.empty());
    if (auto alert = component<game::PWAlertView>()) alert->ClearAlerts();
    // The view stays open after these failures, so it is closed by hand to let the next case open
    // a new one.
    tagged("MailCloseButton")->getComponent<engine::Button>()->press();
    frame();
    EXPECT_FALSE(viewOpen());
  }
}

TEST_F(NewsletterSignUp, TheGoButtonShowsOnlyForAnAddressAndSelectingAgainEmptiesTheField) {
  auto* field = openSignUp();
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(goShown());
  // There is no top-level label yet, so this is not an address; the ".org" typed next is added to
  // the same text and completes it.
  type("ada@example");
  EXPECT_FALSE(goShown());
  type(".org");
  EXPECT_TRUE(goShown());
  // Three presses remove "org" but leave the dot, which makes the address incomplete again, and Go
  // must hide.
  session->engine().input().pressEditKey(engine::EditKey::Backspace);
  session->engine().input().pressEditKey(engine::EditKey::Backspace);
  session->engine().input().pressEditKey(engine::EditKey::Backspace);
  frame();
  EXPECT_EQ(field->text, "ada@example.");
  EXPECT_FALSE(goShown());
  field->setText("ada@example.org");
  field->select();
  EXPECT_EQ(field->text, "") << "selecting again empties the field, also after a valid address";
  EXPECT_FALSE(goShown());
  // Enter on something that is not an address empties the field and sends nothing.
  type("not an address");
  session->engine().input().pressEditKey(engine::EditKey::Enter);
  frame();
  EXPECT_EQ(field->text, "");
  EXPECT_TRUE(viewOpen());
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(received.empty());
}

}  // namespace
