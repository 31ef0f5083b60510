/*
 * Destroys the object that card points to; once that object is gone, another press does nothing.
 */
#include "menu/PWRewardCardClose.h"

#include "engine/data/Registry.h"

#include "engine/Engine.h"

namespace game {

void PWRewardCardClose::describe(engine::TypeBuilder<PWRewardCardClose>& t) {
  t.field("card", &PWRewardCardClose::card).method("RemoveCard", &PWRewardCardClose::RemoveCard);
}

void PWRewardCardClose::RemoveCard() {
  if (auto* view = card.lock()) engine().destroy(*view);
}

}  // namespace game
