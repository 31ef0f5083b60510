#pragma once
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/data/Describable.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class AutoSizeLayout;

// The level-select wheel: a drum of text rows dragged up and down with the pointer, the
// mouse wheel or a touchpad. It coasts, resists being pulled past its ends, and glides onto
// the nearest row when it slows down, with one medium pulse each time it comes to rest.
// y (the content's anchored height) grows as the list moves up; row i is centred at
// y = 2h * i, where h is half a row's height.
class ScrollMechanic : public engine::Component, public engine::PointerReceiver {
 public:
  static void describe(engine::TypeBuilder<ScrollMechanic>& t);
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  void Initialize(const std::vector<std::string>& dataToInit, bool isInfinite, int firstTarget);
  int GetCurrentValue() const;
  // Records the row at the centre as the level of the next round.
  void CloseLevelSelect();
  float MouseScroll() const;

  void onPointerEnter() override { isInArea = true; }
  void onPointerExit() override { isInArea = false; }
  void onBeginDrag(glm::vec2 at) override;
  void onDrop(glm::vec2) override { isDragging = false; }
  void onScreenEvent(bool isScroll, glm::vec2 delta) override;

  // The rows for a current level `score`: every level up to it, the current one last and
  // marked. Once every level is passed (score beyond the last level), every level is passed.
  static std::vector<std::string> levelRows(int score, int finalLevel);

  bool initTest = false;
  bool isInfinite = false;
  std::vector<std::string> testData;
  std::string templateValues;  // resource path of one row
  engine::Ref<engine::Camera> cameraObj;
  engine::Ref<engine::LayoutRect> targetCanvas;
  engine::Ref<engine::LayoutRect> contentTarget;
  engine::Ref<AutoSizeLayout> contentSize;
  float heightTemplate = 27.f;
  engine::Curve curve;
  engine::Curve curveShift;
  float speedLerp = 5.f;
  float minVelocity = 0.2f;
  float shiftUp = 32.f;
  float shiftDown = 32.f;
  float padding = 0.f;
  float colorPad = 0.115f;
  float maxFontSize = 48.2f;
  bool isElastic = true;
  float maxElastic = 50.f;
  float inertiaSense = 4.f;
  bool isCanUseMouseWheel = false;
  bool isInvertMouseWheel = false;
  float mouseWheelSensibility = 0.5f;
  float touchpadSensibility = 0.5f;
  bool isDragging = false;
  float inertia = 0.f;
  float startPosContent = 0.f;
  float startPosMouse = 0.f;
  float middle = 0.f;
  float heightText = 27.f;
  int32_t countCheck = 4;
  int32_t currentCenter = 0;
  bool isInitialized = false;
  int32_t countTotal = 0;
  int32_t padCount = 0;
  float _padScroll = 0.f;
  bool atPostion = false;
  engine::Ref<engine::TextLabel> updatelabel;
  bool isInArea = false;

  // The content's height H and its moving offset y, in canvas units.
  float contentHeight() const;
  float offset() const;
  void setOffset(float y);

 private:
  float pointerInCanvasUnits() const;
  bool wheelAccepted() const;
  void addRow(int index);
  void clearRows();
  void coast(float limit);
  void scrollWithWheel(float limit, float w);
  void dragWithPointer(float limit);
  void wrapAround();
  void drawRows();
  void restAndSnap();
  float resistance(float past) const;

  std::vector<engine::Ref<engine::SceneObject>> rows_;
  bool wasHeld_ = false;
};

}  // namespace game
