#pragma once
#include <string>

#include "state/PWConfig.h"
#include "engine/data/Describable.h"

namespace game {

// The five social-network icons: each opens the studio's page in the system browser.
class PWSocial : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWSocial>& t);

  void PWInstaSocial();
  void PWTwitterSocial();
  void PWFacebookSocial();
  void PWYouTubeSocial();
  void PWTikTokSocial();

 private:
  void open(const char* event, std::string PWConfig::*address, bool logAddress = false);
};

}  // namespace game
