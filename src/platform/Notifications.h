#pragma once

namespace platform {

// The device's notification centre, as far as the app uses it.
class Notifications {
 public:
  virtual ~Notifications() = default;
  // Cancels every notification of the app, shown or scheduled.
  virtual void cancelAll() = 0;
};

// A desktop shows no notifications of the game, so there is nothing to cancel; it counts
// the requests for tests.
class RecordingNotifications : public Notifications {
 public:
  void cancelAll() override { ++cancelled; }
  int cancelled = 0;
};

}  // namespace platform
