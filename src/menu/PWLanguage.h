#pragma once
#include "engine/data/Describable.h"

namespace game {

// The language button: the next language of the cycle.
class PWLanguage : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWLanguage>& t);

  void languagePressed();
};

}  // namespace game
