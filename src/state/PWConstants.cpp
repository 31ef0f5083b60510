/*
 * Gives the type description of the element names, pairing each string field with a text key. The
 * fields' values are set in the class itself; the calls here only name them and say where they
 * live in the object. Keys, fields and their order match the class declaration, so the two lists
 * are best changed together.
 */
#include "state/PWConstants.h"

#include "engine/data/Registry.h"

namespace game {

// Nothing here reads a field's value, as the function is static and has no object: a member
// pointer such as &PWConstants::PWLaunchS stands for the field in whichever instance it is applied
// to.
void PWConstants::describe(engine::TypeBuilder<PWConstants>& t) {
  // Each key repeats the C++ member name and not the element name the field holds: the key is
  // "PWAppIconS" while the default value is "PWAppIcon". PWSettingsMenuLogo has no ending S, so
  // there the key and the default value are the same text. The compiler checks the member pointer
  // but not the quoted key, so a misspelt key still builds.
  t.field("PWAppIconS", &PWConstants::PWAppIconS)
      .field("PWLaunchS", &PWConstants::PWLaunchS)
      .field("PWLaunchLogoS", &PWConstants::PWLaunchLogoS)
      .field("PWMainMenuCardS", &PWConstants::PWMainMenuCardS)
      .field("PWMainMenuCardTopS", &PWConstants::PWMainMenuCardTopS)
      .field("PWMainMenuCardTopLogoS", &PWConstants::PWMainMenuCardTopLogoS)
      .field("PWMainMenuCardGameImageS", &PWConstants::PWMainMenuCardGameImageS)
      .field("PWMainMenuFBIconS", &PWConstants::PWMainMenuFBIconS)
      .field("PWMainMenuInstaS", &PWConstants::PWMainMenuInstaS)
      .field("PWMainMenuTwitterS", &PWConstants::PWMainMenuTwitterS)
      .field("PWMainMenuTikTokS", &PWConstants::PWMainMenuTikTokS)
      .field("PWMainMenuYouTubeS", &PWConstants::PWMainMenuYouTubeS)
      .field("PWMainMenuLeaderboardS", &PWConstants::PWMainMenuLeaderboardS)
      .field("PWMainMenuLeaderboardIconS", &PWConstants::PWMainMenuLeaderboardIconS)
      .field("PWMainMenuMoreGamesS", &PWConstants::PWMainMenuMoreGamesS)
      .field("PWMainMenuMoreGamesIconS", &PWConstants::PWMainMenuMoreGamesIconS)
      .field("PWMainMenuShareS", &PWConstants::PWMainMenuShareS)
      .field("PWMainMenuShareIconS", &PWConstants::PWMainMenuShareIconS)
      .field("PWMainMenuRateS", &PWConstants::PWMainMenuRateS)
      .field("PWMainMenuRateIconS", &PWConstants::PWMainMenuRateIconS)
      .field("PWMainMenuEarnS", &PWConstants::PWMainMenuEarnS)
      .field("PWMainMenuEarnIconS", &PWConstants::PWMainMenuEarnIconS)
      .field("PWMainMenuPlayS", &PWConstants::PWMainMenuPlayS)
      .field("PWMainMenuPlayIconS", &PWConstants::PWMainMenuPlayIconS)
      .field("PWMainMenuSettingsS", &PWConstants::PWMainMenuSettingsS)
      .field("PWMainMenuSettingsIconS", &PWConstants::PWMainMenuSettingsIconS)
      .field("PWSettingsMenuBackIconS", &PWConstants::PWSettingsMenuBackIconS)
      .field("PWSettingsMenuBackTextS", &PWConstants::PWSettingsMenuBackTextS)
      .field("PWSettingsMenuGoIconS", &PWConstants::PWSettingsMenuGoIconS)
      .field("PWSettingsMenuGoTextS", &PWConstants::PWSettingsMenuGoTextS)
      .field("PWSettingsMenuLogo", &PWConstants::PWSettingsMenuLogo)
      .field("PWSettingsButtonBaseS", &PWConstants::PWSettingsButtonBaseS)
      .field("PWSettingsCreditsS", &PWConstants::PWSettingsCreditsS)
      .field("PWSettingsEmailS", &PWConstants::PWSettingsEmailS)
      .field("PWSettingsLanguageS", &PWConstants::PWSettingsLanguageS)
      .field("PWSettingsNotificationsS", &PWConstants::PWSettingsNotificationsS)
      .field("PWSettingsPrivacyS", &PWConstants::PWSettingsPrivacyS)
      .field("PWSettingsSoundS", &PWConstants::PWSettingsSoundS)
      .field("PWSettingsTermsS", &PWConstants::PWSettingsTermsS)
      .field("PWSettingsTokensS", &PWConstants::PWSettingsTokensS)
      .field("PWSettingsSupportS", &PWConstants::PWSettingsSupportS)
      .field("PWSettingsVibrationS", &PWConstants::PWSettingsVibrationS)
      .field("PWSettingsToggleCircleS", &PWConstants::PWSettingsToggleCircleS)
      .field("PWSettingsToggleS", &PWConstants::PWSettingsToggleS);
}

}  // namespace game
