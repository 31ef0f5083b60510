#include "views/AppRating.h"

#include "engine/Engine.h"
#include "engine/store/Store.h"
#include "state/PWConfig.h"
#include "state/PWEnvironment.h"
#include "state/StoredKeys.h"
#include "views/PWWebView.h"

namespace game {

bool OpenRatingPage(engine::Component& from) {
  auto environment = from.find<PWEnvironment>();
  auto config = from.find<PWConfig>();
  const bool android = environment && environment->RunningInAndroid();
  const bool ios = environment && environment->RunningIniOS();
  if (!config || (!android && !ios)) {
    from.log().write("PWRateApp", "Cannot rate issue");  // written whatever the debug flag says
    return false;
  }
  // A refused address is logged by the web view; the player has not been to the page then.
  if (!PWWebView::OpenAddress(from, android ? config->rateAndroidURL : config->rateiOSURL)) return false;
  from.store().setText(stored::UserRated, "yes");
  from.store().save();
  return true;
}

}  // namespace game
