#pragma once
#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"

namespace game {

// The promotional message of the game scene's promotion view, from the remote
// configuration; hidden before the first pass and when the configuration says so.
class PromoMessageA : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PromoMessageA>& t);
  void start() override;

  static constexpr const char* kHidden = "do_not_show";

  engine::Ref<engine::TextLabel> label;
};

}  // namespace game
