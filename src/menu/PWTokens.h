#pragma once
#include "engine/data/Describable.h"

namespace game {

// The tokens button: the game has no tokens, and says so.
class PWTokens : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWTokens>& t);

  void tokensPressed();

  static constexpr const char* kNoTokens = "no tokens available";
};

}  // namespace game
