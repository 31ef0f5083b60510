/*
 * Holds interface element names as plain string members of a component, with defaults set in the
 * class and a static function that describes them by name. Because they are ordinary members and
 * not static constants, each instance has its own copies, and changing one instance leaves the
 * others alone. A default applies from construction until something assigns the field.
 */
#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

// The names of the interface elements of the launch screen, the main menu and the settings
// menu, one field per element, each holding the element's name.
class PWConstants : public engine::Component {
 public:
  // A field added below also needs its own entry in this function to be part of the description.
  static void describe(engine::TypeBuilder<PWConstants>& t);

  // The default is the member name without its ending S: PWAppIconS holds "PWAppIcon".
  std::string PWAppIconS = "PWAppIcon";
  std::string PWLaunchS = "PWLaunch";
  std::string PWLaunchLogoS = "PWLaunchLogo";
  std::string PWMainMenuCardS = "PWMainMenuCard";
  std::string PWMainMenuCardTopS = "PWMainMenuCardTop";
  std::string PWMainMenuCardTopLogoS = "PWMainMenuCardTopLogo";
  std::string PWMainMenuCardGameImageS = "PWMainMenuCardGameImage";
  std::string PWMainMenuFBIconS = "PWMainMenuFBIcon";
  std::string PWMainMenuInstaS = "PWMainMenuInsta";
  std::string PWMainMenuTwitterS = "PWMainMenuTwitter";
  std::string PWMainMenuTikTokS = "PWMainMenuTikTok";
  std::string PWMainMenuYouTubeS = "PWMainMenuYouTube";
  // From here to the settings button, names come in pairs, the element and then its icon, told
  // apart by the ending "Icon" in the value.
  std::string PWMainMenuLeaderboardS = "PWMainMenuLeaderboard";
  std::string PWMainMenuLeaderboardIconS = "PWMainMenuLeaderboardIcon";
  std::string PWMainMenuMoreGamesS = "PWMainMenuMoreGames";
  std::string PWMainMenuMoreGamesIconS = "PWMainMenuMoreGamesIcon";
  std::string PWMainMenuShareS = "PWMainMenuShare";
  std::string PWMainMenuShareIconS = "PWMainMenuShareIcon";
  std::string PWMainMenuRateS = "PWMainMenuRate";
  std::string PWMainMenuRateIconS = "PWMainMenuRateIcon";
  std::string PWMainMenuEarnS = "PWMainMenuEarn";
  std::string PWMainMenuEarnIconS = "PWMainMenuEarnIcon";
  std::string PWMainMenuPlayS = "PWMainMenuPlay";
  std::string PWMainMenuPlayIconS = "PWMainMenuPlayIcon";
  std::string PWMainMenuSettingsS = "PWMainMenuSettings";
  std::string PWMainMenuSettingsIconS = "PWMainMenuSettingsIcon";
  std::string PWSettingsMenuBackIconS = "PWSettingsMenuBackIcon";
  std::string PWSettingsMenuBackTextS = "PWSettingsMenuBackText";
  std::string PWSettingsMenuGoIconS = "PWSettingsMenuGoIcon";
  std::string PWSettingsMenuGoTextS = "PWSettingsMenuGoText";
  // The one member here without the ending S, so its name and its value are identical.
  std::string PWSettingsMenuLogo = "PWSettingsMenuLogo";
  std::string PWSettingsButtonBaseS = "PWSettingsButtonBase";
  std::string PWSettingsCreditsS = "PWSettingsCredits";
  std::string PWSettingsEmailS = "PWSettingsEmail";
  std::string PWSettingsLanguageS = "PWSettingsLanguage";
  std::string PWSettingsNotificationsS = "PWSettingsNotifications";
  std::string PWSettingsPrivacyS = "PWSettingsPrivacy";
  std::string PWSettingsSoundS = "PWSettingsSound";
  std::string PWSettingsTermsS = "PWSettingsTerms";
  std::string PWSettingsTokensS = "PWSettingsTokens";
  std::string PWSettingsSupportS = "PWSettingsSupport";
  std::string PWSettingsVibrationS = "PWSettingsVibration";
  // "PWSettingsToggle" is also the start of "PWSettingsToggleCircle", so these two must be
  // compared whole and not by prefix.
  std::string PWSettingsToggleCircleS = "PWSettingsToggleCircle";
  std::string PWSettingsToggleS = "PWSettingsToggle";
};

}  // namespace game
