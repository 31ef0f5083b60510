#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"

namespace game {

// Writes one rich-text label: its text at start, or what a screen hands it later.
class PWRichLabelWorker : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWRichLabelWorker>& t);
  void start() override;

  void UpdateText(const std::string& text);
  void EmptyText();

  engine::Ref<engine::TextLabel> richLabel;
  std::string LabelText;
};

}  // namespace game
