// The first start-up step: Windows Sockets. Refused, the start-up ends at
// once with the game's failure box and no line of its own.
#include "CZorvAppCl.h"

#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <layer/headless.h>
#include <layer/winsock.h>
#include <winsock2.h>

#include <gtest/gtest.h>

namespace {

// The failure box's text "ゲーム初期化に失敗しました" in code page 932.
const std::string kGameInitFailed =
    "\x83Q\x81[\x83\x80\x8F\x89\x8A\xFA\x89\xBB\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82\xB5\x82\xBD";

TEST(WinsockStep, ARefusedStartEndsTheStartUpBeforeTheGameBase) {
  layer::headless::Reset();
  ScratchFolder folder;
  zorvtest::WriteStaticDataFiles(folder, "data");
  layer::SetWinsockStartup(WSASYSNOTREADY, 0);
  {
    CZorvAppCl app;
    EXPECT_FALSE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    app.ExitInstance();
  }
  layer::SetWinsockStartup(0, 0);
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(layer::headless::MessageBoxes()[0].text, kGameInitFailed);
  const std::u16string log = zorvtest::ReadUtf16File(folder.Path() / "log" / "client_0.log");
  EXPECT_EQ(log.find(u"GameBase"), std::u16string::npos);
  EXPECT_NE(log.find(u" log end. "), std::u16string::npos);
  layer::headless::Reset();
}

}  // namespace
