/*
 * Runs a vertical picker wheel that lists levels and stores the chosen one. start measures the
 * window, Initialize fills the content with rows, and update then works in a fixed order: it moves
 * the content by coasting, wheel or drag, wraps it if endless, draws the rows and finally snaps.
 * These steps share the content's offset, where 0 centres the first row, and inertia, which is the
 * offset change per frame. currentCenter, set while drawing, picks the row that the snap, the
 * caption and CloseLevelSelect use.
 */
#include "menu/ScrollMechanic.h"

#include "engine/data/Registry.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/CurveCodec.h"
#include "engine/store/Store.h"
#include "feedback/PWVibrationManager.h"
#include "views/AutoSizeLayout.h"
#include "views/PressFeedback.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

float wheelClamp01(float x) { return std::clamp(x, 0.f, 1.f); }
// The clamp on t stops a long frame from overshooting: speedLerp * deltaTime above 1 lands on b.
float wheelLerp(float a, float b, float t) { return a + (b - a) * wheelClamp01(t); }

engine::TextLabel* wheelRowLabel(engine::SceneObject& row) {
  if (row.children().empty()) return nullptr;
  return row.children().front()->getComponent<engine::TextLabel>();
}

}  // namespace

void ScrollMechanic::describe(engine::TypeBuilder<ScrollMechanic>& t) {
  t.field("initTest", &ScrollMechanic::initTest)
      .field("isInfinite", &ScrollMechanic::isInfinite)
      .field("testData", &ScrollMechanic::testData)
      .field("templateValues", &ScrollMechanic::templateValues)
      .field("targetCanvas", &ScrollMechanic::targetCanvas)
      .field("contentTarget", &ScrollMechanic::contentTarget)
      .field("contentSize", &ScrollMechanic::contentSize)
      .field("heightTemplate", &ScrollMechanic::heightTemplate)
      .field("curve", &ScrollMechanic::curve)
      .field("curveShift", &ScrollMechanic::curveShift)
      .field("speedLerp", &ScrollMechanic::speedLerp)
      .field("minVelocity", &ScrollMechanic::minVelocity)
      .field("shiftUp", &ScrollMechanic::shiftUp)
      .field("shiftDown", &ScrollMechanic::shiftDown)
      .field("padding", &ScrollMechanic::padding)
      .field("colorPad", &ScrollMechanic::colorPad)
      .field("maxFontSize", &ScrollMechanic::maxFontSize)
      .field("isElastic", &ScrollMechanic::isElastic)
      .field("maxElastic", &ScrollMechanic::maxElastic)
      .field("inertiaSense", &ScrollMechanic::inertiaSense)
      .field("isCanUseMouseWheel", &ScrollMechanic::isCanUseMouseWheel)
      .field("isInvertMouseWheel", &ScrollMechanic::isInvertMouseWheel)
      .field("mouseWheelSensibility", &ScrollMechanic::mouseWheelSensibility)
      .field("touchpadSensibility", &ScrollMechanic::touchpadSensibility)
      .field("updatelabel", &ScrollMechanic::updatelabel)
      .method("CloseLevelSelect", &ScrollMechanic::CloseLevelSelect);
}

std::vector<std::string> ScrollMechanic::levelRows(int score, int finalLevel) {
  std::vector<std::string> rows;
  // A finalLevel of 0 or less means no cap. Score 3 gives two passed rows and level 3 to play;
  // with finalLevel 2 and score 5 both rows are passed, and score 0 gives no rows.
  const int last = finalLevel > 0 ? std::min(score, finalLevel) : score;
  for (int i = 1; i <= last; ++i)
    rows.push_back("level " + std::to_string(i) + (i < score ? ": passed" : ": to play *"));
  return rows;
}

void ScrollMechanic::onEnable() { engine().pointers().join(*this, *this); }
void ScrollMechanic::onDisable() {
  engine().pointers().leave(*this);
  isInArea = isDragging = false;
}

void ScrollMechanic::start() {
  if (auto* tagged = findWithTag("MenuCamera").lock()) {
    auto* camera = tagged->getComponent<engine::Camera>();
    cameraObj = camera ? camera->ref<engine::Camera>() : engine::Ref<engine::Camera>();
  }
  heightText = heightTemplate * 0.5f;
  auto* own = object().getComponent<engine::LayoutRect>();
  middle = own ? own->size.y * 0.5f : 0.f;
  // The padding lets the first and last rows reach the centre. A window 400 high with rows of 80
  // gives middle 200, heightText 40, pads of 160 and a countCheck of 5.
  if (auto* layout = contentSize.lock()) layout->topPad = layout->bottomPad = middle - heightText;
  countCheck = static_cast<int32_t>(std::ceil(2.f * middle / heightTemplate));
}

float ScrollMechanic::contentHeight() const {
  const auto* content = contentTarget.lock();
  return content ? content->size.y : 0.f;
}
float ScrollMechanic::offset() const {
  const auto* content = contentTarget.lock();
  return content ? content->anchoredPosition.y : 0.f;
}
void ScrollMechanic::setOffset(float y) {
  if (auto* content = contentTarget.lock()) content->anchoredPosition.y = y;
}

void ScrollMechanic::clearRows() {
  if (auto* content = contentTarget.lock())
    for (const auto& child : std::vector(content->object().children())) {
      child->setActive(false);  // out of the layout now; gone at the end of the frame
      engine().destroy(*child);
    }
  rows_.clear();
}

void ScrollMechanic::addRow(int index) {
  auto* content = contentTarget.lock();
  if (!content) return;
  auto row = engine().instantiate(templateValues, {}, {1, 0, 0, 0}, &content->object());
  auto* o = row.lock();
  if (!o) return;
  // The name holds the index into the data, not the place in rows_; GetCurrentValue reads it back,
  // so the repeated rows of an endless wheel give the same value.
  o->name = std::to_string(index);
  if (auto* rect = o->getComponent<engine::LayoutRect>()) {
    const auto* own = object().getComponent<engine::LayoutRect>();
    rect->size = {own ? own->size.x : rect->size.x, heightTemplate};
  }
  if (auto* label = wheelRowLabel(*o)) label->text = testData.empty() ? "" : testData[static_cast<size_t>(index)];
  rows_.push_back(row);
}

void ScrollMechanic::Initialize(const std::vector<std::string>& dataToInit, bool infinite, int firstTarget) {
  testData = dataToInit;
  countTotal = static_cast<int32_t>(dataToInit.size());
  clearRows();
  isInfinite = infinite;
  // An endless wheel gets spare rows at both ends. With countCheck 5 and ten entries k is 3: rows
  // 7 to 9 come first, then 0 to 9, then 0 to 2, and with rows of 80 the offset starts at 80 * (3
  // + firstTarget). With only two entries whole sets are added instead, two at each end.
  const int k = countCheck / 2 + 1;
  float start = 0.f;
  if (isInfinite && countTotal > 0) {
    if (k < countTotal) {
      padCount = k;
      for (int i = countTotal - k; i < countTotal; ++i) addRow(i);
    } else {
      padCount = countTotal;
      const int sets = (k + countTotal - 1) / countTotal;
      for (int s = 0; s < sets; ++s)
        for (int i = 0; i < countTotal; ++i) addRow(i);
    }
    isElastic = false;
    start = 2.f * heightText * static_cast<float>(padCount + firstTarget);
  } else {
    padCount = k;
    start = 2.f * heightText * static_cast<float>(firstTarget);
  }
  setOffset(start);
  for (int i = 0; i < countTotal; ++i) addRow(i);
  if (isInfinite && countTotal > 0) {
    const int c = countCheck / 2;
    if (c + 1 < countTotal) {
      for (int i = 0; i <= c; ++i) addRow(i);
    } else {
      const int sets = (c + 1 + countTotal - 1) / countTotal;
      for (int s = 0; s < sets; ++s)
        for (int i = 0; i < countTotal; ++i) addRow(i);
    }
  }
  if (auto* layout = contentSize.lock()) layout->UpdateLayout(true, false);
  isInitialized = true;
}

int ScrollMechanic::GetCurrentValue() const {
  if (currentCenter < 0 || currentCenter >= static_cast<int>(rows_.size())) return 0;
  const auto* row = rows_[static_cast<size_t>(currentCenter)].lock();
  if (!row) return 0;
  try {
    return std::stoi(row->name);
  } catch (const std::exception&) {
    return 0;
  }
}

void ScrollMechanic::CloseLevelSelect() {
  PressFeedback::ClickAndVibrate(*this);
  const int v = GetCurrentValue();
  engine::Store& s = store();
  const int score = s.getInt(stored::Score);
  s.setInt(stored::FailCounter, 0);
  // Level v + 1 is to be replayed, but choosing the current level stores 0: with a score of 5, the
  // second row stores 2 and the fifth stores 0.
  s.setInt(stored::ReplayScore, v + 1 == score ? 0 : v + 1);
  s.save();
}

float ScrollMechanic::MouseScroll() const {
  const float wheel = engine().input().scrollDelta().y;
  return wheel != 0.f ? wheel : _padScroll;
}

void ScrollMechanic::onScreenEvent(bool isScroll, glm::vec2 delta) {
  _padScroll = isScroll ? delta.y / -10.f * touchpadSensibility : 0.f;
}

float ScrollMechanic::pointerInCanvasUnits() const {
  const engine::Input& input = engine().input();
  const auto* camera = cameraObj.lock();
  const float pixels = camera ? static_cast<float>(camera->pixelHeight()) : static_cast<float>(engine().screenHeight);
  float canvasHeight = static_cast<float>(engine().screenHeight);
  if (const auto* canvas = targetCanvas.lock()) {
    const engine::Canvas* c = canvas->canvas();
    canvasHeight = canvas->screenRect().size().y / (c ? std::max(c->scale(), 1e-6f) : 1.f);
  }
  // The pointer's share of the pixel height is scaled to layout units: 400 of 1000 pixels on a
  // canvas 500 units high is 200. The lower bounds on scale and height prevent a division by zero.
  return input.pointerPosition().y / std::max(pixels, 1.f) * canvasHeight;
}

void ScrollMechanic::onBeginDrag(glm::vec2) {
  isDragging = true;
  startPosMouse = pointerInCanvasUnits();
  startPosContent = offset();
}

bool ScrollMechanic::wheelAccepted() const { return isCanUseMouseWheel && isInArea; }

// Falls from 1 at the end of the range to 0 at maxElastic: with 100, being 25 past the end leaves
// 0.75 of a movement.
float ScrollMechanic::resistance(float past) const { return wheelClamp01(1.f - std::abs(past) / maxElastic); }

void ScrollMechanic::coast(float limit) {
  float y = offset();
  if (y + inertia < 0.f) {
    if (isElastic) {
      y += inertia;
      // Past an end inertia shrinks without springing back; restAndSnap then draws the offset in,
      // because currentCenter is clamped to the existing rows.
      inertia *= resistance(y);
    } else {
      y = 0.f;
      inertia = 0.f;
    }
  } else if (y + inertia <= limit) {
    y += inertia;
    inertia = wheelLerp(inertia, 0.f, inertiaSense * time().deltaTime);
  } else if (isElastic) {
    y += inertia;
    inertia *= resistance(limit - y);
  } else {
    y = limit;
    inertia = 0.f;
  }
  setOffset(y);
}

void ScrollMechanic::scrollWithWheel(float limit, float w) {
  const float step = (isInvertMouseWheel ? -1.f : 1.f) * w * mouseWheelSensibility;
  float y = offset();
  if (!isElastic) {
    inertia += step;
    y = std::clamp(y + step, 0.f, limit);
  } else if (y < 0.f) {
    inertia = 0.f;
    y += step * resistance(y);
  } else if (y > limit) {
    inertia = 0.f;
    y += step * resistance(limit - y);
  } else {
    inertia += step;
    y += step;
  }
  setOffset(y);
}

void ScrollMechanic::dragWithPointer(float limit) {
  const float p = pointerInCanvasUnits();
  const float target = startPosContent + (p - startPosMouse);
  float y = offset();
  if (!isElastic) {
    // Within the range inertia takes this frame's movement, so a release carries on at the same
    // speed. The anchors stay at the drag's start here, so a pointer dragged past an end must come
    // back before the content moves.
    inertia = target - y;
    setOffset(std::clamp(target, 0.f, limit));
    return;
  }
  if (y < 0.f) {
    inertia = 0.f;
    y = startPosContent + (p - startPosMouse) * resistance(y);
  } else if (y <= limit) {
    inertia = target - y;
    y = target;
  } else {
    inertia = 0.f;
    y = startPosContent + (p - startPosMouse) * resistance(limit - y);
  }
  setOffset(y);
  // Resistance applies to one frame's travel, so the elastic drag anchors anew each frame;
  // otherwise the whole drag would be scaled again.
  startPosMouse = p;
  startPosContent = y;
}

void ScrollMechanic::wrapAround() {
  // A jump of exactly one set shows the same rows. With ten entries of 80, middle 200 and content
  // 1600 high, the bounds are 200 and 1000, so 190 becomes 990 and does not wrap straight back.
  const float y = offset(), set = 2.f * heightText * static_cast<float>(countTotal);
  const bool low = y < middle, high = y > contentHeight() - 3.f * middle;
  if (!low && !high) return;
  setOffset(low ? y + set : y - set);
  const size_t n = std::min(rows_.size(), static_cast<size_t>(countTotal));
  for (size_t i = 0; i < n; ++i) {
    // drawRows touches just the rows near the window, so labels at the end being left are shrunk
    // to 0 here; otherwise they would keep their last size.
    auto* row = rows_[low ? i : rows_.size() - 1 - i].lock();
    if (auto* label = row ? wheelRowLabel(*row) : nullptr) label->fontSize = 0.f;
  }
  // The drag continues from the jumped offset; old anchors would undo the jump in the next frame.
  startPosMouse = pointerInCanvasUnits();
  startPosContent = offset();
}

void ScrollMechanic::drawRows() {
  const float y = offset(), h = heightText, m = middle;
  const int count = static_cast<int>(rows_.size());
  // The first row within reach of the window: at offset 240 with m 200, h 40 and countCheck 5 it
  // is 0, and rows 0 to 5 are drawn around row 3.
  const int first = static_cast<int>(std::ceil((y - (m + h)) / (2.f * h)));
  currentCenter = std::clamp(static_cast<int>(std::nearbyint(y / (2.f * h))), 0, std::max(0, count - 1));
  for (int i = std::max(0, first); i < std::min(count, first + countCheck + 1); ++i) {
    auto* row = rows_[static_cast<size_t>(i)].lock();
    if (!row || row->children().empty()) continue;
    auto* rowRect = row->getComponent<engine::LayoutRect>();
    auto& labelObject = *row->children().front();
    auto* label = labelObject.getComponent<engine::TextLabel>();
    auto* labelRect = labelObject.getComponent<engine::LayoutRect>();
    if (!rowRect || !label) continue;
    // d is 0 when the row sits at the centre and positive above it. For m 200 and no padding, d 80
    // gives t 0.6 and samples the shift curve at 0.4; a colorPad of 0.2 makes the alpha 0.5.
    const float d = y + rowRect->anchoredPosition.y + m;
    const float t = wheelClamp01(1.f - std::abs(d) / std::max(m - padding, 1e-6f));
    const float shift = curveShift.evaluate(1.f - t);
    if (labelRect) labelRect->anchoredPosition = {0.f, d > 0.f ? -(shift * shiftUp) : shift * shiftDown};
    label->fontSize = maxFontSize * curve.evaluate(t);
    label->color.a = wheelClamp01((t - colorPad) / (1.f - colorPad));
  }
}

void ScrollMechanic::restAndSnap() {
  const engine::Input& input = engine().input();
  // Relies on the currentCenter just set by drawRows. atPostion limits the vibration to one pulse
  // per stop, until the wheel is fast or the pointer held again.
  if (std::abs(inertia) >= minVelocity || input.pointerHeld()) {
    atPostion = false;
    return;
  }
  if (!atPostion)
    if (auto v = find<PWVibrationManager>()) v->MediumVibrate();
  atPostion = true;
  if (auto* caption = updatelabel.lock())
    caption->text = "selecting level " + std::to_string(GetCurrentValue() + 1) + " to play";
  inertia = 0.f;
  float centreRow = 0.f;
  if (currentCenter < static_cast<int>(rows_.size()))
    if (auto* row = rows_[static_cast<size_t>(currentCenter)].lock())
      if (auto* rect = row->getComponent<engine::LayoutRect>()) centreRow = rect->anchoredPosition.y;
  // The target offset puts the centre row on the window's centre: a row anchored at -440 with
  // middle 200 gives 240.
  setOffset(wheelLerp(offset(), -centreRow - middle, speedLerp * time().deltaTime));
}

void ScrollMechanic::update() {
  const engine::Input& input = engine().input();
  if (input.pointerReleased()) isDragging = false;
  const float w = MouseScroll();
  if (wheelAccepted() && w != 0.f) isDragging = true;
  else if (!input.pointerHeld()) isDragging = false;
  // A finger that comes down on a coasting wheel stops it, as on a native picker.
  if (input.pointerHeld() && !wasHeld_ && isInArea) inertia = 0.f;
  wasHeld_ = input.pointerHeld();
  if (initTest) {
    initTest = false;
    Initialize(levelRows(store().getInt(stored::Score), store().getInt(stored::FinalLevel)), isInfinite, 0);
  }
  if (!isInitialized) return;
  // The offset that centres the last row: ten rows of 80 with two pads of 160 make 1120, and less
  // 400 that is 720, nine rows on.
  const float limit = contentHeight() - 2.f * middle;
  if (!isDragging) coast(limit);
  else if (wheelAccepted() && w != 0.f) scrollWithWheel(limit, w);
  else dragWithPointer(limit);
  if (isInfinite) wrapAround();
  drawRows();
  restAndSnap();
}

}  // namespace game
