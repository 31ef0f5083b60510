#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// A rendered picture: 24-bit RGB, rows from the top, and the same picture as a PNG file.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> png;
  bool empty() const { return width <= 0 || height <= 0 || rgb.empty(); }
};

// Renders one camera's view of the scene off-screen, without the overlays that the camera
// does not draw. The camera is named by its scene object's id.
class CameraCapture {
 public:
  virtual ~CameraCapture() = default;
  // An empty picture when there is no such camera or nothing can be drawn.
  virtual Picture render(uint64_t cameraObjectId, int width, int height) = 0;
};

// Hands back a picture of the asked size in one colour, and remembers each request.
class RecordingCameraCapture : public CameraCapture {
 public:
  Picture render(uint64_t cameraObjectId, int width, int height) override {
    requests.push_back(cameraObjectId);
    Picture p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    p.rgb.assign(static_cast<size_t>(width) * height * 3, fill);
    p.png = {0x89, 'P', 'N', 'G'};
    return p;
  }
  std::vector<uint64_t> requests;
  uint8_t fill = 128;
};

}  // namespace platform
