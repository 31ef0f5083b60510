/*
 * Sends the five icon handlers through one private method, open, which reports the press, gives
 * feedback, reads one address from PWConfig and hands it to PWWebView. The handlers differ only in
 * event name, address field and whether the address is logged.
 */
#include "menu/PWSocial.h"

#include "engine/data/Registry.h"

#include "state/PWConfig.h"
#include "engine/Engine.h"
#include "services/PWFirebaseManager.h"
#include "views/PWWebView.h"
#include "views/PressFeedback.h"

namespace game {

void PWSocial::describe(engine::TypeBuilder<PWSocial>& t) {
  t.method("PWInstaSocial", &PWSocial::PWInstaSocial)
      .method("PWTwitterSocial", &PWSocial::PWTwitterSocial)
      .method("PWFacebookSocial", &PWSocial::PWFacebookSocial)
      .method("PWYouTubeSocial", &PWSocial::PWYouTubeSocial)
      .method("PWTikTokSocial", &PWSocial::PWTikTokSocial);
}

void PWSocial::open(const char* event, std::string PWConfig::*address, bool logAddress) {
  reportEvent(*this, event);
  PressFeedback::ClickAndVibrate(*this);
  auto config = find<PWConfig>();
  if (!config) return;
  // The address arrives as a pointer to member, so it is read from the configuration found at this
  // press; &PWConfig::shareTwitter yields that object's shareTwitter.
  const std::string& url = (*config).*address;
  if (logAddress) logLine("OPEN: " + url);  // written whatever the debug flag says
  PWWebView::OpenAddress(*this, url);
}

void PWSocial::PWInstaSocial() { open("socials_insta", &PWConfig::shareInstagram, true); }
void PWSocial::PWTwitterSocial() { open("socials_twitter", &PWConfig::shareTwitter); }
void PWSocial::PWFacebookSocial() { open("socials_facebook", &PWConfig::shareFacebook); }
void PWSocial::PWYouTubeSocial() { open("socials_youtube", &PWConfig::shareYouTube); }
void PWSocial::PWTikTokSocial() { open("socials_tiktok", &PWConfig::shareTikTok); }

}  // namespace game
