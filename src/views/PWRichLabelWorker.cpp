/*
 * Writes text into one label if it still exists. LabelText is written at start, replacing anything
 * UpdateText wrote earlier, and later updates do not change LabelText.
 */
#include "views/PWRichLabelWorker.h"

#include "engine/data/Registry.h"

namespace game {

void PWRichLabelWorker::describe(engine::TypeBuilder<PWRichLabelWorker>& t) {
  t.field("richLabel", &PWRichLabelWorker::richLabel)
      .field("LabelText", &PWRichLabelWorker::LabelText)
      .method("EmptyText", &PWRichLabelWorker::EmptyText);
}

void PWRichLabelWorker::start() { UpdateText(LabelText); }

void PWRichLabelWorker::UpdateText(const std::string& text) {
  if (auto* label = richLabel.lock()) label->text = text;
}

void PWRichLabelWorker::EmptyText() { UpdateText(""); }

}  // namespace game
