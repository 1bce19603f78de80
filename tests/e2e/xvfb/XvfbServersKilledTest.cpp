// The loopback servers' process killed in the middle of a session on a real
// display (XvfbClient.h): at the character select the links break, the
// error watch shows the error screen (its log lines, its white text), a click
// leads back to the title, and the window still closes cleanly.
#include "XvfbClient.h"

#include "ClientProcess.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace e2e;

// The error screen's first line ("Task: PlayErrDisp") in white from (2, 48).
bool ErrorTextShown(const XvfbClient::Frame& frame) {
  for (int y = 48; y < 64; ++y)
    for (int x = 2; x < 120; ++x)
      if (ColourNear(frame[size_t(y) * 800 + x], 0xFFFFFF)) return true;
  return false;
}

class XvfbServersKilled : public XvfbClient {
 protected:
  XvfbServersKilled() { m_ShotPrefix = "e2e-killed-"; }
};

TEST_F(XvfbServersKilled, ShowTheErrorScreenThenTheTitle) {
  ASSERT_NO_FATAL_FAILURE(LogInToSelect());
  ASSERT_FALSE(ErrorTextShown(m_Last));

  ASSERT_EQ(0, kill(servers, SIGKILL));
  zorvtest::WaitForExit(servers);
  servers = 0;
  ASSERT_TRUE(AwaitClientLog("the broken link logged", u"ネットワークフレームエラー"));
  ASSERT_TRUE(Await("the error screen", ErrorTextShown));
  KeepFrame("error");

  // A click anywhere, held until the error screen has gone.
  ASSERT_NO_FATAL_FAILURE(
      Press({"anywhere", 0, 400, 300, kAnyColour}, [](const Frame& frame) { return !ErrorTextShown(frame); }));
  ASSERT_NO_FATAL_FAILURE(AwaitScreen(kTitleScreen));

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanEnd());
}

}  // namespace
