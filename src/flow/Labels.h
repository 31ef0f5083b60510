#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"
#include "state/TracedComponent.h"

namespace game {

// Small components that each write one label once, at start, from the stored progress,
// the level being played, the product name or a promotion text.
#define WOBBLET_LABEL(Name)                                     \
  class Name : public engine::Component {                       \
   public:                                                      \
    static void describe(engine::TypeBuilder<Name>& t);         \
    void start() override;                                      \
    engine::Ref<engine::TextLabel> label;                       \
  };

WOBBLET_LABEL(SetLevel)
WOBBLET_LABEL(SetThisLevelText)
WOBBLET_LABEL(SetNextLevelText)
WOBBLET_LABEL(SetBestScore)
WOBBLET_LABEL(RoundL)
WOBBLET_LABEL(BestScore)
WOBBLET_LABEL(SetTitle)
WOBBLET_LABEL(SetTitleEnd)
WOBBLET_LABEL(SetRateText)
WOBBLET_LABEL(SetShareText)
WOBBLET_LABEL(SetMailText)
#undef WOBBLET_LABEL

class SetLevelEnd : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<SetLevelEnd>& t);
  void start() override;
  void SetLabel(const std::string& labelS);
  engine::Ref<engine::TextLabel> label;
};

// The product name with every space turned into a line break.
std::string titleText(const std::string& productName);

// The best-and-last card: the current level, turning purple with white text after a pass.
class PWBestLastView : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWBestLastView>& t);
  void start() override;

  engine::Ref<engine::SceneObject> cardView;
  engine::Ref<engine::SceneObject> bestScoreIcon;
  engine::Ref<engine::TextLabel> bestScoreLabel;
  engine::Ref<engine::TextLabel> bestScoreValue;
};

}  // namespace game
