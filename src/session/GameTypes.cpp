/*
 * Builds the table that links the class names in the data files to the C++ component classes. The
 * engine's own types go in first, then the game's, then those of registerLaunchTypes, and finally
 * the caller's extras. GameSession builds it before the engine, which takes it as part of its
 * configuration, so scenes and templates can be read from the start.
 */
#include "session/GameTypes.h"

#include "session/LaunchTypes.h"
#include "state/PWConfig.h"
#include "loading/PWFullScreenVideoPlayer.h"
#include "loading/PWLoaderCallback.h"
#include "loading/PWLoading.h"
#include "loading/PWLoadingViewScript.h"
#include "loading/PWProgressBar.h"
#include "loading/VideoPlayer.h"
#include "state/PWPreferences.h"
#include "flow/Labels.h"
#include "services/PWFirebaseManager.h"
#include "services/PWGoogleAdManager.h"
#include "services/PWGooglePlayServices.h"
#include "services/PWLeaderboardScreen.h"
#include "services/PWScreenshot.h"
#include "services/PWShareNotice.h"
#include "views/PWAlertView.h"
#include "engine/EngineTypes.h"
#include "engine/data/Registry.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "round/ChapterPalette.h"
#include "round/MatchMaterial.h"
#include "round/OutcomeStage.h"
#include "round/RingMarkings.h"
#include "round/RuleHint.h"
#include "round/BlockCollider.h"
#include "round/PWChicken.h"
#include "round/PoseAnimator.h"
#include "round/PWTouchManager.h"
#include "round/QueueWindow.h"
#include "round/StageFit.h"
#include "round/RotateAroundCirc.h"

namespace game {

std::shared_ptr<const engine::Registry> makeRegistry(const std::function<void(engine::Registry&)>& extra) {
  // Can be changed only inside this function: it is returned as a pointer to const, so later
  // additions have to go through extra.
  auto r = std::make_shared<engine::Registry>();
  engine::registerEngineTypes(*r);
  // The text is what the data files use, and the template argument is the class it stands for.
  // Renaming a class in C++ does not change the text, and changing the text breaks data that still
  // uses the old one.
  r->add<PWPreferences>("PWPreferences");
  r->add<BitHelper>("BitHelper");
  r->add<RotateAroundCirc>("RotateAroundCirc");
  r->add<BlockCollider>("BlockCollider");
  r->add<PWTouchManager>("PWTouchManager");
  r->add<QueueWindow>("QueueWindow");
  r->add<StageFit>("StageFit");
  r->add<RingMarkings>("RingMarkings");
  r->add<ChapterPalette>("ChapterPalette");
  r->add<MatchMaterial>("MatchMaterial");
  r->add<RuleHint>("RuleHint");
  r->add<OutcomeStage>("OutcomeStage");
  r->add<UIManager>("UIManager");
  r->add<PWChicken>("PWChicken");
  r->add<PoseAnimator>("PoseAnimator");
  r->add<PWGameManager>("PWGameManager");
  // GameSession::startRound looks for this component to set the level of a round.
  r->add<PWLevelManager>("PWLevelManager");
  r->add<PWAudioManager>("PWAudioManager");
  r->add<PWVibrationManager>("PWVibrationManager");
  r->add<PWChickenBackground>("PWChickenBackground");
  // RandomChicken, like several other classes here, has no header of its own name among the
  // includes; it arrives through another one. Check for this before removing an include that seems
  // unused.
  r->add<RandomChicken>("RandomChicken");
  r->add<PWScoringLogic>("PWScoringLogic");
  r->add<PWScoreManager>("PWScoreManager");
  r->add<PWCredits>("PWCredits");
  r->add<PWConfig>("PWConfig");
  r->add<PWLoading>("PWLoading");
  r->add<PWLoaderCallback>("PWLoaderCallback");
  r->add<PWLoadingViewScript>("PWLoadingViewScript");
  r->add<PWProgressBar>("PWProgressBar");
  r->add<VideoPlayer>("VideoPlayer");
  r->add<PWFullScreenVideoPlayer>("PWFullScreenVideoPlayer");
  r->add<PWAlertView>("PWAlertView");
  r->add<PWFirebaseManager>("PWFirebaseManager");
  r->add<PWGooglePlayServices>("PWGooglePlayServices");
  r->add<PWGoogleAdManager>("PWGoogleAdManager");
  r->add<PWLeaderboardScreen>("PWLeaderboardScreen");
  r->add<PWScreenshot>("PWScreenshot");
  // PWShareNotice::Show expects this component on the object made from its template; without it
  // the share ends at once with a log line.
  r->add<PWShareNotice>("PWShareNotice");
  r->add<AdsCheck>("AdsCheck");
  r->add<SetLevel>("SetLevel");
  r->add<SetThisLevelText>("SetThisLevelText");
  r->add<SetNextLevelText>("SetNextLevelText");
  r->add<SetBestScore>("SetBestScore");
  r->add<SetLevelEnd>("SetLevelEnd");
  r->add<RoundL>("RoundL");
  r->add<BestScore>("BestScore");
  r->add<SetTitle>("SetTitle");
  r->add<SetTitleEnd>("SetTitleEnd");
  r->add<SetRateText>("SetRateText");
  r->add<SetShareText>("SetShareText");
  r->add<SetMailText>("SetMailText");
  r->add<PWBestLastView>("PWBestLastView");
  registerLaunchTypes(*r);
  // Runs last, when the names above are already in the registry. The test is needed because
  // calling an empty std::function throws, and an empty one is the default argument.
  if (extra) extra(*r);
  return r;
}

}  // namespace game
