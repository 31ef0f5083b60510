#pragma once
#include <string>

namespace platform {

enum class NetworkReach { NotReachable, ViaCarrier, ViaLocalNetwork };

// Whether the internet can be reached, and how. Asked on the main thread; answers at once.
class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkReach reachability() = 0;
};

// The desktop's answer: any network interface other than loopback that is up counts as a
// local network. A desktop has no carrier network.
class InterfaceReachability : public Reachability {
 public:
  NetworkReach reachability() override;
};

// Answers what a test tells it, and counts the questions.
class RecordingReachability : public Reachability {
 public:
  explicit RecordingReachability(NetworkReach answer = NetworkReach::ViaLocalNetwork) : answer(answer) {}
  NetworkReach reachability() override {
    ++checks;
    return answer;
  }
  NetworkReach answer;
  int checks = 0;
};

}  // namespace platform
