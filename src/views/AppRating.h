#pragma once

namespace engine {
class Component;
}

namespace game {

// The store page for rating the app, as the menu's rate button and the game scene's rate
// controls open it: on Android the configuration's rateAndroidURL, on iOS its rateiOSURL.
// Once the page has opened the player counts as having rated ("userRated" = "yes", saved),
// which ends the rating promotion. Any other platform gets the line "PWRateApp - Cannot
// rate issue" and nothing changes. False when no page opened. The caller reports the event
// and plays its own feedback.
bool OpenRatingPage(engine::Component& from);

}  // namespace game
