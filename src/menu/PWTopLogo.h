#pragma once

#include "engine/data/Describable.h"

namespace game {

// The studio logo: the studio's web site in the system browser.
class PWTopLogo : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWTopLogo>& t);

  void TopLogoPressed();
};

}  // namespace game
