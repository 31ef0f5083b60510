// Built on its own, outside the folder's unity build: the X11 headers define macros (None,
// True, Bool, Status...) that other files' names must not meet.
#include "desktop/X11ShmPresenter.h"

#include <SDL_syswm.h>

#include <cstring>

#include "desktop/Rasteriser.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace desktop {

namespace {

// The few Xlib and MIT-SHM calls used, looked up in the libraries SDL's X11 driver has
// already loaded: the game links no X library, and a headless run loads none.
struct XCalls {
  Bool (*shmQueryExtension)(Display*);
  XImage* (*shmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned, unsigned);
  Bool (*shmAttach)(Display*, XShmSegmentInfo*);
  Bool (*shmDetach)(Display*, XShmSegmentInfo*);
  Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool);
  GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*);
  int (*freeGC)(Display*, GC);
  int (*sync)(Display*, Bool);
  int (*flush)(Display*);
  int (*eventsQueued)(Display*, int);
  Status (*getWindowAttributes)(Display*, ::Window, XWindowAttributes*);
  XErrorHandler (*setErrorHandler)(XErrorHandler);
  XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
};

template <class F>
bool lookUp(void* library, const char* name, F& into) {
  into = reinterpret_cast<F>(library ? SDL_LoadFunction(library, name) : nullptr);
  return into != nullptr;
}

// Null when a library or a call is missing. Loaded once and kept: SDL keeps them loaded too.
const XCalls* xCalls() {
  static const XCalls* calls = [] () -> const XCalls* {
    static XCalls c;
    void* x11 = SDL_LoadObject("libX11.so.6");
    void* xext = SDL_LoadObject("libXext.so.6");
    const bool all = lookUp(xext, "XShmQueryExtension", c.shmQueryExtension) &&
                     lookUp(xext, "XShmCreateImage", c.shmCreateImage) && lookUp(xext, "XShmAttach", c.shmAttach) &&
                     lookUp(xext, "XShmDetach", c.shmDetach) && lookUp(xext, "XShmPutImage", c.shmPutImage) &&
                     lookUp(x11, "XCreateGC", c.createGC) && lookUp(x11, "XFreeGC", c.freeGC) &&
                     lookUp(x11, "XSync", c.sync) && lookUp(x11, "XFlush", c.flush) &&
                     lookUp(x11, "XEventsQueued", c.eventsQueued) &&
                     lookUp(x11, "XGetWindowAttributes", c.getWindowAttributes) &&
                     lookUp(x11, "XSetErrorHandler", c.setErrorHandler) && lookUp(x11, "XGetImage", c.getImage);
    return all ? &c : nullptr;
  }();
  return calls;
}

struct X11Target {
  Display* display = nullptr;
  ::Window window = 0;
};

bool x11TargetOf(SDL_Window* window, X11Target& target) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  target.display = info.info.x11.display;
  target.window = info.info.x11.window;
  return target.display && target.window;
}

// Set while an X request that may be refused is tried; X reports the refusal to a handler.
bool xRequestRefused = false;
int noteRefusal(Display*, XErrorEvent*) {
  xRequestRefused = true;
  return 0;
}

// Runs `requests` and waits for the server's answer with refusals caught: without the catch,
// SDL's error handler would end the game over a request the game can do without.
template <class Requests>
bool acceptedByServer(const XCalls& x, Display* display, Requests&& requests) {
  xRequestRefused = false;
  const XErrorHandler before = x.setErrorHandler(&noteRefusal);
  const bool asked = requests();
  x.sync(display, False);
  x.setErrorHandler(before);
  return asked && !xRequestRefused;
}

// Memory is shared only with a server on this machine, reached through its local socket
// (":0", "unix:0", a socket's path). A shared memory id sent to a server elsewhere names
// some other segment there, or none: its picture would never be the game's.
bool onLocalServer(Display* display) {
  const char* name = DisplayString(display);
  return name && (name[0] == ':' || name[0] == '/' || std::strncmp(name, "unix:", 5) == 0);
}

// Whether the server has handled request `serial` (serials wrap around).
bool handled(Display* display, unsigned long serial) {
  return static_cast<long>(LastKnownRequestProcessed(display) - serial) >= 0;
}

class X11ShmPresenter final : public WindowPresenter {
 public:
  X11ShmPresenter(const XCalls& x, SDL_Window* window, X11Target target, Visual* visual, int depth, GC gc)
      : x_(x), window_(window), display_(target.display), xwindow_(target.window), visual_(visual), depth_(depth), gc_(gc) {}
  ~X11ShmPresenter() override {
    dropImage();
    x_.freeGC(display_, gc_);
    x_.sync(display_, False);
  }
  // Whether an image can be shared with the server at all, tried at the window's size.
  bool start() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return makeImage(w, h);
  }

  SDL_Surface* beginFrame() override {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (!surface_ || surface_->w != w || surface_->h != h) {
      dropImage();  // waits for the present in flight first
      if (w <= 0 || h <= 0 || !makeImage(w, h)) return nullptr;
    }
    kept_ = drawnOn_;
    drawnOn_ = true;
    return surface_;
  }
  bool pictureKept() const override { return kept_; }
  void beforePainting() override { settle(); }
  void pictureSize(int& width, int& height) override { SDL_GetWindowSizeInPixels(window_, &width, &height); }
  void present(const std::vector<SDL_Rect>& changed) override {
    settle();
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    // A window hidden, or resized since the frame's picture was made, is sent whole later.
    if (!surface_ || !drawnOn_ || hidden() || w != surface_->w || h != surface_->h) {
      stale_ = true;
      return;
    }
    const SDL_Rect everything{0, 0, w, h};
    const SDL_Rect* rects = stale_ ? &everything : changed.data();
    const int count = stale_ ? 1 : static_cast<int>(changed.size());
    stale_ = false;
    sending_.clear();  // keeps its capacity: no allocation once warmed up
    for (int i = 0; i < count; ++i) {
      SDL_Rect r;
      if (SDL_IntersectRect(&rects[i], &everything, &r)) sending_.push_back(r);
    }
    if (sending_.empty()) return;
    // The last put asks for the server's word when it is done with the image (an event SDL
    // reads past): it tells the frame the image is free again without a round trip.
    for (size_t i = 0; i < sending_.size(); ++i) {
      const SDL_Rect& r = sending_[i];
      x_.shmPutImage(display_, xwindow_, gc_, image_, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), i + 1 == sending_.size() ? True : False);
    }
    lastPut_ = NextRequest(display_) - 1;
    x_.flush(display_);  // the server starts copying now, while the next frame is made
    inFlight_ = true;
  }
  // The server reads the image while handling the puts; once it has answered anything sent
  // after them, it is done. What it has sent so far is read without a round trip, and only
  // when that does not show the puts handled does XSync wait for the server.
  void settle() override {
    if (!inFlight_) return;
    if (!handled(display_, lastPut_)) x_.eventsQueued(display_, QueuedAfterReading);
    if (!handled(display_, lastPut_)) x_.sync(display_, False);
    inFlight_ = false;
  }
  void invalidate() override { stale_ = true; }
  bool waitsForDisplay() const override { return false; }

 private:
  bool hidden() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

  bool makeImage(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    image_ = x_.shmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                               static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!image_) return false;
    // 24 bits a pixel in 32, in the machine's byte order: a deeper visual would read the
    // fourth byte as transparency, which the game does not draw.
    const int nativeOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    if (depth_ != 24 || image_->bits_per_pixel != 32 || image_->byte_order != nativeOrder ||
        !attach(static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(h))) {
      dropImage();
      return false;
    }
    surface_ = SDL_CreateRGBSurfaceFrom(image_->data, w, h, 32, image_->bytes_per_line, static_cast<Uint32>(visual_->red_mask),
                                        static_cast<Uint32>(visual_->green_mask), static_cast<Uint32>(visual_->blue_mask), 0);
    if (!surface_ || !Rasteriser::canDrawOn(surface_)) {
      dropImage();
      return false;
    }
    drawnOn_ = false;
    stale_ = true;
    return true;
  }
  // Makes the shared memory and has the server attach it; the segment goes away once both
  // sides have let go of it, however the game ends.
  bool attach(size_t bytes) {
    shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm_.shmid < 0) return false;
    void* at = shmat(shm_.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(shm_.shmid, IPC_RMID, nullptr);
      return false;
    }
    shm_.shmaddr = image_->data = static_cast<char*>(at);
    shm_.readOnly = False;
    attached_ = acceptedByServer(x_, display_, [&] { return x_.shmAttach(display_, &shm_) != False; });
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    return attached_;
  }
  void dropImage() {
    settle();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (!image_) return;
    if (attached_) {
      x_.shmDetach(display_, &shm_);
      x_.sync(display_, False);
    }
    attached_ = false;
    if (image_->data) shmdt(image_->data);
    image_->data = nullptr;  // not the image's own memory: XDestroyImage must not free it
    XDestroyImage(image_);
    image_ = nullptr;
  }

  const XCalls& x_;
  SDL_Window* window_;
  Display* display_;
  ::Window xwindow_;
  Visual* visual_;
  int depth_;
  GC gc_;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the image's pixels, for the game to draw on
  std::vector<SDL_Rect> sending_;
  bool attached_ = false;
  unsigned long lastPut_ = 0;
  bool inFlight_ = false;
  bool drawnOn_ = false;
  bool kept_ = false;
  bool stale_ = true;
};

}  // namespace

std::unique_ptr<WindowPresenter> openX11ShmPresenter(SDL_Window* window) {
  X11Target target;
  const XCalls* x = x11TargetOf(window, target) ? xCalls() : nullptr;
  if (!x || !onLocalServer(target.display) || !x->shmQueryExtension(target.display)) return nullptr;
  XWindowAttributes attributes;
  if (!x->getWindowAttributes(target.display, target.window, &attributes) || !attributes.visual) return nullptr;
  GC gc = x->createGC(target.display, target.window, 0, nullptr);
  if (!gc) return nullptr;
  auto presenter = std::make_unique<X11ShmPresenter>(*x, window, target, attributes.visual, attributes.depth, gc);
  if (!presenter->start()) return nullptr;
  return presenter;
}

bool readX11Window(SDL_Window* window, SDL_Surface* into) {
  X11Target target;
  const XCalls* x = x11TargetOf(window, target) ? xCalls() : nullptr;
  if (!x || !into) return false;
  // Refused for a window not wholly on the screen or not shown.
  XImage* shown = nullptr;
  if (!acceptedByServer(*x, target.display, [&] {
        shown = x->getImage(target.display, target.window, 0, 0, static_cast<unsigned>(into->w),
                            static_cast<unsigned>(into->h), AllPlanes, ZPixmap);
        return shown != nullptr;
      })) {
    if (shown) XDestroyImage(shown);
    return false;
  }
  const auto shiftOf = [](unsigned long mask) {
    int shift = 0;
    for (; mask && !(mask & 1); mask >>= 1) ++shift;
    return shift;
  };
  const int red = shiftOf(shown->red_mask), green = shiftOf(shown->green_mask), blue = shiftOf(shown->blue_mask);
  const auto channel = [](unsigned long v, int shift) { return static_cast<Uint8>((v >> shift) & 0xFF); };
  for (int y = 0; y < into->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into->pixels) + y * into->pitch);
    for (int px = 0; px < into->w; ++px) {
      const unsigned long v = XGetPixel(shown, px, y);
      row[px] = SDL_MapRGB(into->format, channel(v, red), channel(v, green), channel(v, blue));
    }
  }
  XDestroyImage(shown);
  return true;
}

}  // namespace desktop

#else

namespace desktop {

std::unique_ptr<WindowPresenter> openX11ShmPresenter(SDL_Window*) { return nullptr; }
bool readX11Window(SDL_Window*, SDL_Surface*) { return false; }

}  // namespace desktop

#endif
