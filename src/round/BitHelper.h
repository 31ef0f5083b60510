#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

class PWGameManager;
class RotateAroundCirc;

// Runs one round: builds the queue of bits, sends the front bit to the ring on each tap,
// starts bits orbiting when they arrive, passes the round once the queue has stayed empty
// and stages the outcome for the game manager.
class BitHelper : public TracedComponent {
 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  static constexpr int32_t kMaxBitsInQueue = 500;  // far more than a ring can hold apart
  static constexpr const char* kBitTemplate = "PW/PWCore/Bit_Fab";
  static void describe(engine::TypeBuilder<BitHelper>& t);
  void start() override;
  void update() override;

  void CreateBitQueue();
  void UserTap();
  std::string eggCLabel() const;
  void Passed();
  void Failed();
  void Base();

  bool inQueue(const engine::SceneObject& bit) const;
  static float passDelay(int level);
  static float failDelay(float startCount, float sentCount);
  static std::string shortCount(int32_t n);
  // The queue could not be built (no bits asked for, or none could be made): no round.
  bool refused() const { return refused_; }

  engine::Ref<PWGameManager> PWGameManagerObj;
  int32_t bitsInQueue = 0;
  float bitRadius = 0.f;
  float bitSpinSpeed = 0.f;
  float bitMoveInSpeed = 3.35f;
  float queueInc = 0.25f;
  ObjectRef queueStartObj;
  glm::vec3 enterCircPos{0.f};
  std::vector<ObjectRef> bitQueueArray;
  std::vector<ObjectRef> bitCircArray;
  ObjectRef target;
  ObjectRef Ground;
  engine::MaterialRef BaseColor;
  engine::MaterialRef FailColor;
  engine::MaterialRef PassColor;
  bool GoLeft = false;
  float TimeOK = 0.f;
  float StartC = 0.f;
  float CircC = 0.f;
  bool SpeedChangeOnTap = false;
  float SpeedChangeOnTapValue = 0.f;
  float SpeedChangeOnTapValueOriginal = 0.f;
  bool SpeedChanged = false;
  bool DirChangeOnTap = false;
  ObjectRef RearWall;
  bool movingBits = false;
  std::vector<ObjectRef> bitCircEnteringArray;

 private:
  bool gameOver() const;
  void moveEnteringBits(float dt);
  void arrive(engine::SceneObject& bit, RotateAroundCirc& orbit);
  void dropArrivalsFromQueue();
  void moveQueue(float dt);
  void passRule(float dt);
  void recolour(const engine::MaterialRef& material);
  void showCounter();
  glm::vec3 slot(const engine::SceneObject& bit, int index) const;
  void refuseRound();

  bool refused_ = false;
  // The queue's objects by id, for inQueue: each bit asks as it starts, and a whole queue's
  // bits start in one frame, so a search each would cost the square of the queue. Taken
  // again when the frame or the queue's length differs; within a frame the queue only grows
  // (it is built in a start) or only shrinks (arrivals leave it in the update).
  mutable std::unordered_set<uint64_t> queuedIds_;
  mutable uint64_t queuedIdsFrame_ = ~uint64_t{0};
  mutable size_t queuedIdsLength_ = 0;
};

}  // namespace game
