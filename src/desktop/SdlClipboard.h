#pragma once
#include "platform/Clipboard.h"

namespace desktop {

// The desktop's clipboard through SDL; it needs SDL's video system, so without a display
// setting it fails and reading gives the empty text.
class SdlClipboard : public platform::Clipboard {
 public:
  bool setText(const std::string& text) override;
  std::string text() const override;
};

}  // namespace desktop
