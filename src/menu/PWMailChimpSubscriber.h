#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "menu/NewsletterAccount.h"
#include "state/TracedComponent.h"

namespace platform {
struct HttpResponse;
}

namespace game {

// Sends one sign-up to the mailing-list service and turns its answer into the stored "email"
// switch, the settings toggle and the alert the player sees. Lives on the sign-up view's
// object and ends with it.
class PWMailChimpSubscriber : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWMailChimpSubscriber>& t);

  // Subscribes the text of the text label on this object.
  void Subscribe();
  void Subscribe(const std::string& email);
  static bool IsEmail(const std::string& email);

  std::function<void(const std::string&)> SubscribeSuccess;
  std::function<void(const std::string&)> SubscribeError;

  static constexpr const char* JsonFormat = R"({"email_address":"{0}", "status":"subscribed"})";
  static std::string requestBody(const std::string& address);

 private:
  struct Pending;
  std::optional<std::string> BuildUrl() const;
  engine::Routine SendToMailChimp(std::string url, std::string address);
  void handleAnswer(const platform::HttpResponse& answer, const std::string& address);
  void succeeded(const platform::HttpResponse& answer, const std::string& address);
  void failed(const std::string& address, const std::string& message);
  void notSent(const std::string& address, const std::string& message);
  void CloseProgressView();
  void showAlert(const std::string& message);
  void say(const std::string& line) const;  // the subscriber's lines carry an em dash

  NewsletterAccount account_;
};

}  // namespace game
