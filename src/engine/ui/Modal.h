#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace engine {

class Button;

// A dialog that holds the input: while its object is active, presses reach only buttons inside
// it (or on canvases drawn above it), a tap on its backdrop reaches nothing, and taps meant for
// the scene behind it are not delivered. Only one dialog of a kind is up at a time: a second
// copy opened over a live one closes itself at once.
class Modal : public Component {
 public:
  static void describe(TypeBuilder<Modal>& t);
  void awake() override;

  // Dialogs with the same kind are the same dialog; empty: the object's name.
  std::string kind;

  std::string kindName() const { return kind.empty() ? object().name : kind; }
  int sortOrder() const;
  bool holds(const SceneObject& candidate) const;
};

// The dialog on top, the one that has the input now; nullptr when none is up.
Modal* topModal(const Engine& engine);
// Whether a press may reach this button with the dialogs now up.
bool reachable(const Engine& engine, const Component& target);

}  // namespace engine
