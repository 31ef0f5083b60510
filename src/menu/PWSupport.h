#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

// The support button: a new mail to the studio in the device's mail app, naming the platform.
class PWSupport : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSupport>& t);

  void SendEmail();

  // Percent-encoding of UTF-8 bytes as mail addresses need it: letters, digits and - _ . ~ * ( )
  // stay, everything else becomes "%" and two lower-case hex digits, a space "%20".
  static std::string MyEscapeURL(const std::string& url);
  // "mailto:" + address + the escaped subject and body for the platform's name.
  static std::string SupportMailAddress(const std::string& address, const std::string& environmentName);
};

}  // namespace game
