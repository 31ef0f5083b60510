/*
 * Fills the label once, when the component starts: a stored Score of 1 blanks it, while 2 shows
 * the stored message unless that equals kHidden. An object without a text label is left alone.
 */
#include "menu/PromoMessageA.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/store/Store.h"
#include "state/StoredKeys.h"

namespace game {

void PromoMessageA::describe(engine::TypeBuilder<PromoMessageA>&) {}

void PromoMessageA::start() {
  auto* text = object().getComponent<engine::TextLabel>();
  if (!text) return;
  label = text->ref<engine::TextLabel>();
  const std::string message = store().getText(stored::PromoMessageA);
  const bool hidden = message == kHidden || store().getInt(stored::Score) < 2;
  text->text = hidden ? "" : message;
}

}  // namespace game
