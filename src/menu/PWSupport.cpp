/*
 * Builds a mailto address from the configured support address and the environment's name, then has
 * PWWebView open it. Only the subject and body are escaped; the address goes in as it stands.
 */
#include "menu/PWSupport.h"

#include "engine/data/Registry.h"

#include <cctype>

#include "state/PWConfig.h"
#include "state/PWEnvironment.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWWebView.h"
#include "views/PressFeedback.h"

namespace game {

void PWSupport::describe(engine::TypeBuilder<PWSupport>& t) { t.method("SendEmail", &PWSupport::SendEmail); }

std::string PWSupport::MyEscapeURL(const std::string& url) {
  static constexpr char kHex[] = "0123456789abcdef";
  static const std::string kKept = "-_.~*()";
  std::string escaped;
  // Reading the bytes as unsigned keeps the shift below within 0 to 15 for bytes above 127, and
  // keeps isalnum within its allowed range; the UTF-8 bytes of "é" become %c3%a9.
  for (unsigned char byte : url) {
    if (byte < 0x80 && (std::isalnum(byte) || kKept.find(static_cast<char>(byte)) != std::string::npos)) {
      escaped += static_cast<char>(byte);
    } else if (byte == ' ') {
      escaped += "%20";  // a "+" of the input is already "%2b", so only spaces get here
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xf];
    }
  }
  return escaped;
}

std::string PWSupport::SupportMailAddress(const std::string& address, const std::string& environmentName) {
  // With "iOS" the subject reads iOS%20Support%20Issue; a missing environment object arrives here
  // as an empty name too.
  const std::string platform = environmentName.empty() ? "Unknown Platform" : environmentName;
  return "mailto:" + address + "?subject=" + MyEscapeURL(platform + " Support Issue") +
         "&body=" + MyEscapeURL("Hi, Please see my issue below:");
}

void PWSupport::SendEmail() {
  reportEvent(*this, "app_support");
  PressFeedback::ClickAndVibrate(*this);
  auto environment = find<PWEnvironment>();
  auto config = find<PWConfig>();
  if (!config) return;
  PWWebView::OpenAddress(*this, SupportMailAddress(config->supportEmail, environment ? environment->environment : ""));
}

}  // namespace game
