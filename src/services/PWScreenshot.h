#pragma once
#include <functional>
#include <vector>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"
#include "engine/render/Renderers.h"
#include "engine/routine/Routine.h"
#include "services/RectInsets.h"

namespace game {

// Captures its camera's own picture, rendered off-screen, as the screenshot PWShareApp
// shares. After a share it retires: no further capture in that scene.
class PWScreenshot : public TracedComponent, public RectInsets {
 public:
  static void describe(engine::TypeBuilder<PWScreenshot>& t);
  void awake() override;
  void start() override;

  // The newest screenshot component of the running game that has not retired.
  static PWScreenshot* instance(const engine::Component& asking);
  void TakeScreenshot_Share();
  void TakeScreenshot(int width, int height);
  engine::Routine RecordFrame();

  // What the end of a share does in place of destroying the component.
  void retire();
  bool capturing() const { return pending_ > 0; }
  // Runs once the captures under way have landed (at once when none is).
  void whenCaptured(std::function<void()> then);

  engine::Ref<engine::Camera> cam;

 private:
  void capture();
  int pending_ = 0;
  bool retired_ = false;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace game
