// The shared fixtures outlive nothing they hand to the engine: a line the game logs while
// its session closes lands in the fixture's captured lines. The fixtures' own teardown closes
// a session the same way, so under the sanitized pass a capture that died before the engine
// shows as a use after free.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "round/RoundFixture.h"
#include "support/LaunchFixture.h"

namespace {

constexpr const char* kClosingLine = "ClosingLogger - closing";

// Writes a line as its object is destroyed, which for the services object is when the
// session closes.
class ClosingLogger : public engine::Component {
 public:
  void onDestroy() override { log().write("ClosingLogger", "closing"); }
};

class LaunchedSessionClose : public testsupport::LaunchFixture {};
class RoundSessionClose : public RoundFixture {};

bool capturedClosing(const std::vector<std::string>& lines) {
  return std::find(lines.begin(), lines.end(), kClosingLine) != lines.end();
}

}  // namespace

TEST_F(LaunchedSessionClose, ALineLoggedAsTheSessionClosesIsCaptured) {
  launch();
  session->servicesObject().addComponent<ClosingLogger>();
  session.reset();
  EXPECT_TRUE(capturedClosing(logLines));
  launch();
  session->servicesObject().addComponent<ClosingLogger>();  // closed by the fixture's teardown
}

TEST_F(RoundSessionClose, ALineLoggedAsTheSessionClosesIsCaptured) {
  startLevel(TestLevel{});
  session->servicesObject().addComponent<ClosingLogger>();
  session.reset();
  EXPECT_TRUE(capturedClosing(logLines));
  startLevel(TestLevel{});
  session->servicesObject().addComponent<ClosingLogger>();  // closed by the fixture's teardown
}
