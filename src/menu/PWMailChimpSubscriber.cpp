/*
 * Runs a sign-up from the address to the stored switch. Subscribe loads the account, checks
 * settings and address, and starts a routine that posts the request and polls once a frame for the
 * answer. The HTTP callback only fills a shared Pending; stores, menus and alerts are touched by
 * the routine. handleAnswer then sorts the answer into already subscribed, succeeded or failed,
 * while notSent covers sign-ups stopped before a request.
 */
#include "menu/PWMailChimpSubscriber.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "menu/EmailPattern.h"
#include "menu/PWMailSignUpView.h"
#include "menu/PWSettingsMenu.h"
#include "platform/HttpClient.h"
#include "services/PWFirebaseManager.h"
#include "state/StoredKeys.h"
#include "views/PWAlertView.h"

namespace game {

// What the worker thread hands back; the routine reads it once `done` is set.
struct PWMailChimpSubscriber::Pending {
  // Guards answer: it is written before done is set and read only after done is seen.
  std::atomic<bool> done{false};
  platform::HttpResponse answer;
};

namespace {

constexpr const char* kNotSetUp = "newsletter sign-up is not set up";

// The answer's kind, as the sign-up tells them apart.
enum class MailAnswer { Success, ConnectionError, ProtocolError, DataProcessingError };

MailAnswer classifyMailAnswer(const platform::HttpResponse& r) {
  if (!r.answered()) return MailAnswer::ConnectionError;
  // Redirects count as protocol errors too. A 200 with an empty body passes here but fails the
  // JSON check below, since empty text is not valid JSON.
  if (r.status < 200 || r.status >= 300) return MailAnswer::ProtocolError;
  // The service answers a sign-up with the member as JSON; anything else was not its answer.
  if (!nlohmann::json::accept(r.body)) return MailAnswer::DataProcessingError;
  return MailAnswer::Success;
}

// The address as a mail address: one local part and one domain around the last "@", within
// the length a mail address may have.
void parseMailAddress(const std::string& address) {
  const auto at = address.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 >= address.size()) throw std::invalid_argument("no address");
  // The index of the "@" is also the byte length of the local part: 64 passes, 65 throws. For text
  // that passed IsEmail this is the only check here that can still fail.
  if (address.size() > 254 || at > 64) throw std::invalid_argument("address too long");
}

}  // namespace

void PWMailChimpSubscriber::describe(engine::TypeBuilder<PWMailChimpSubscriber>& t) {
  t.field("DEBUG_MODE", &PWMailChimpSubscriber::DEBUG_MODE).field("pwP", &PWMailChimpSubscriber::pwP);
}

bool PWMailChimpSubscriber::IsEmail(const std::string& email) { return IsEmailAddress(email); }

std::string PWMailChimpSubscriber::requestBody(const std::string& address) {
  std::string body = JsonFormat;
  // The address goes in without JSON escaping. That relies on IsEmail having passed it first,
  // since its pattern admits only word characters, hyphens, dots and the "@", none of which needs
  // escaping.
  body.replace(body.find("{0}"), 3, address);
  return body;
}

void PWMailChimpSubscriber::say(const std::string& line) const {
  if (DEBUG_MODE) engine().log().write("PWMailChimpSubscriber \u2014 " + line);
}

std::optional<std::string> PWMailChimpSubscriber::BuildUrl() const { return account_.membersUrl(); }

void PWMailChimpSubscriber::Subscribe() {
  copyDebugFlag();
  auto* label = object().getComponent<engine::TextLabel>();
  if (!label) {
    say("No UI Text found at this GameObject");
    // There is no text to hand back, so the callback gets an empty address.
    if (SubscribeError) SubscribeError("");
    CloseProgressView();
    showAlert("email failed");
    return;
  }
  Subscribe(label->text);
}

void PWMailChimpSubscriber::Subscribe(const std::string& email) {
  copyDebugFlag();
  const NewsletterAccount* given = services().get<NewsletterAccount>();
  // The account is taken anew for each sign-up, and one registered as a service replaces the
  // environment and the file as a whole.
  account_ = given ? *given : NewsletterAccount::fromEnvironment();
  const std::optional<std::string> url = BuildUrl();
  say("Subscribe");
  // Tested before the address, because an empty key or list also yields no url and would otherwise
  // be reported to the player as an invalid email.
  if (!account_.configured()) {
    say("No API key or list configured");
    notSent(email, kNotSetUp);
    return;
  }
  if (!url || !IsEmail(email)) {
    say("Invalid API Key format");
    notSent(email, "invalid email");
    return;
  }
  try {
    parseMailAddress(email);
    // The routine takes both strings by value, as it runs on after this call and its arguments are
    // gone.
    startRoutine(SendToMailChimp(*url, email));
  } catch (const std::exception& e) {
    say(std::string("Invalid email: ") + e.what());
    notSent(email, "invalid email");
  }
}

// Nothing was sent: the player is told why and gets the view back with the address kept.
void PWMailChimpSubscriber::notSent(const std::string& address, const std::string& message) {
  // The callback runs first, then open alerts are cleared before the new one is shown, so the
  // clearing acts only on earlier alerts.
  if (SubscribeError) SubscribeError(address);
  CloseProgressView();
  showAlert(message);
  if (auto* view = object().getComponent<PWMailSignUpView>()) view->ShowMailViewAgain(address);
}

engine::Routine PWMailChimpSubscriber::SendToMailChimp(std::string url, std::string address) {
  say("Send To Mail Chimp");
  platform::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "apikey " + account_.apiKey}};
  request.body = requestBody(address);
  request.totalTimeoutMs = account_.timeoutMs;
  // Plain http is permitted only when the base address differs from the default, for instance for
  // a local test server.
  request.protocols = account_.insecureAllowed() ? "http,https" : "https";
  auto pending = std::make_shared<Pending>();
  if (auto* http = services().get<platform::HttpClient>()) {
    // The callback holds only the shared Pending and not this component, so an answer that arrives
    // after the view has closed still has valid memory to write to.
    http->send(std::move(request), [pending](platform::HttpResponse r) {
      pending->answer = std::move(r);
      // The release store pairs with the acquire load in the waiting loop, which makes the whole
      // answer visible to the routine once it sees done.
      pending->done.store(true, std::memory_order_release);
    });
  } else {
    pending->answer.error = "no web requests on this platform";
    pending->done = true;
  }
  // Waits at least one frame, so the answer is handled after Subscribe has returned even when
  // there is no HTTP client and done is already set.
  co_await engine::nextFrame();
  while (!pending->done.load(std::memory_order_acquire)) {
    if (DEBUG_MODE) engine().log().write("PWMailChimpSubscriber - Waiting for callback");
    co_await engine::nextFrame();
  }
  handleAnswer(pending->answer, address);
}

void PWMailChimpSubscriber::handleAnswer(const platform::HttpResponse& answer, const std::string& address) {
  say("Sent To Mail Chimp");
  say("Error " + answer.body + ": ");
  auto settings = find<PWSettingsMenu>();
  // Looked for before the status is judged, so a refusal because the address is already on the
  // list still ends with the switch on.
  if (answer.body.find("Member Exists") != std::string::npos) {
    say("Already Subscribed");
    store().setText(stored::Email, "on");
    store().save();
    if (auto* s = settings.lock()) s->TurnEmailOn();
    CloseProgressView();
    showAlert("already subscribed");
    if (auto* view = object().getComponent<PWMailSignUpView>()) view->CloseMailViewFast();
    return;
  }
  say("Not Already Subscribed");
  // Holds for each remaining kind of answer; on success, succeeded stores "on" again a moment
  // later, so the order of the two matters.
  store().setText(stored::Email, "off");
  store().save();
  if (auto* s = settings.lock()) s->emailTogglePressed(true, true, true);
  const std::string code = std::to_string(answer.status);
  switch (classifyMailAnswer(answer)) {
    case MailAnswer::ConnectionError:
      say("ConnectionError error: " + answer.error);
      // No answer came at all: the address may be fine, so the player is not told otherwise.
      return failed(address, "email failed");
    case MailAnswer::ProtocolError:
      say("ProtocolError error " + code + ": " + answer.error + "\n" + answer.body);
      return failed(address, "invalid email");
    case MailAnswer::DataProcessingError:
      say("DataProcessingError error " + code + ": " + answer.error + "\n" + answer.body);
      return failed(address, "invalid email");
    case MailAnswer::Success:
      say("Subscribe success " + code + "\n" + answer.body);
      return succeeded(answer, address);
  }
}

void PWMailChimpSubscriber::succeeded(const platform::HttpResponse&, const std::string& address) {
  CloseProgressView();
  showAlert("email subscribed");
  store().setText(stored::Email, "on");
  store().save();
  if (SubscribeSuccess) SubscribeSuccess(address);
  if (auto s = find<PWSettingsMenu>()) s->TurnEmailOn();
  reportEvent(*this, "mc_email_subscribe");
  // Closing the view comes last, since this component sits on the same object and ends with it.
  if (auto* view = object().getComponent<PWMailSignUpView>()) view->CloseMailViewFast();
}

void PWMailChimpSubscriber::failed(const std::string& address, const std::string& message) {
  if (SubscribeError) SubscribeError(address);
  CloseProgressView();
  showAlert(message);
  // Unlike notSent, which brings the view back with the address, a failed request closes it.
  if (auto* view = object().getComponent<PWMailSignUpView>()) view->CloseMailView(false);
}

void PWMailChimpSubscriber::CloseProgressView() {
  if (auto alerts = find<PWAlertView>()) alerts->ClearAlerts();
}

// The alert outlives the sign-up view, which closes right after: it sits on an object of
// its own in the scene.
void PWMailChimpSubscriber::showAlert(const std::string& message) {
  auto& host = engine().createObject("MailSignUpAlert");
  PWAlertView::Show(host, message);
}

}  // namespace game
