#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

class BitHelper;

// Marks on the ring that turn with it, so its spin shows before any bit sits on it: a ring of
// ticks, one of them the lead, kept at the ring's centre and turned each frame at the speed
// and in the direction the orbiting bits have now, stopping where they stop (a failed round).
// Only the picture changes: the marks carry no collider and touch no round value.
class RingMarkings : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<RingMarkings>& t);
  void update() override;

  std::string tickTemplate = "PW/PWCore/RingTick";
  std::string leadTemplate = "PW/PWCore/RingTickLead";
  int32_t tickCount = 12;

  // Degrees the marks have turned about the ring's axis since they were laid.
  float turned() const { return turned_; }
  bool laid() const { return laid_; }
  // Degrees per second the ring turns now, signed as the bits' orbit turns about +y.
  static float spinOf(const BitHelper& round);

 private:
  void lay(const BitHelper& round, engine::SceneObject& centre);
  void addTick(const std::string& path, float degrees, float radius);

  bool laid_ = false;
  float turned_ = 0.f;
};

}  // namespace game
