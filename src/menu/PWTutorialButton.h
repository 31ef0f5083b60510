#pragma once
#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"

namespace game {

class PWAlertView;
class PWFullScreenVideoPlayer;
class VideoPlayer;

// Plays the tutorial clip full screen on demand, with its close button. The video view's two
// close buttons carry one of these too: button A ends the tutorial that the loader plays
// before the first game, button R closes the view the menu's button opened.
class PWTutorialButton : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWTutorialButton>& t);

  void TutorialPressed();
  void TutorialClosePressed();
  void CloseVideoPressed();
  engine::Routine WaitForVideoPrepare(engine::Ref<VideoPlayer> player);

  static constexpr const char* kVideoName = "ATutVid";

  engine::Ref<PWAlertView> alertView;

 private:
  engine::Routine waitForClipEnd(float seconds);
  engine::Ref<PWFullScreenVideoPlayer> pwVa;
};

}  // namespace game
