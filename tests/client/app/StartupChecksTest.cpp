// The application's own start-up checks on the headless host: the DirectX
// version with its three boxes, COM held for the run, the build line, and
// the graphics capability check with its warnings and the forced dialog-box
// mode.
#include "CGameCl.h"
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GraphicsCaps.h"

#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <Bas_GNStr.h>
#include <CGameGraphicsCl.h>
#include <layer/d3dapp_control.h>
#include <layer/debug_output.h>
#include <layer/headless.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the client's start-up under different DirectX versions, options and system flags, and calls
// CheckGraphicsCaps directly with made-up capability records. Overrides, option files and
// application flags must be set before Start, since the checks run inside InitInstance. Expected
// box texts and warnings pass through Cp932 to become the byte strings the program holds, while
// log text is compared as UTF-16. The log is read after the program has ended, when its closing
// line has been written.
std::string Cp932(const char16_t* text) {
  return qvk::NToString(text);
}

// The application is not a member: tests create it themselves, some once per case, and can change
// it before Start. The layer's state is cleared on both sides of a test, so an override left by a
// failed assertion does not reach the next one.
class StartupChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    layer::d3dappcontrol::Clear();
    zorvtest::WriteStaticDataFiles(folder_, "data");
  }
  void TearDown() override {
    layer::d3dappcontrol::Clear();
    layer::headless::Reset();
  }
  static bool Start(CZorvAppCl& app) {
    return app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr);
  }
  // Only for an application that started: a refused start leaves m_pMainWnd null.
  static void Close(CZorvAppCl& app) {
    app.m_bConfirmClose = 0;
    PostMessageA(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Run(), 0);
  }
  std::u16string Log() const { return zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log"); }

  ScratchFolder folder_;
};

TEST_F(StartupChecks, TheDirectXVersionMustBe90bOrLater) {
  // The cases sit on both sides of the limit: 0x00090001 is refused and 0x00090002 is the first to
  // pass. A failed query leaves no DXVER line in the log, whereas a successful query with version
  // 0 is logged and then refused.
  const struct {
    HRESULT result;
    DWORD version;
    const char* text;
    const char16_t* box;  // null: the start-up goes on
    const char16_t* logLine;
  } kCases[] = {
      {E_FAIL, 0, "", u"DirectXのバージョン取得に失敗しました。\nDirectX9b以降のインストールが必要です。",
       nullptr},
      {S_OK, 0, "", u"DirectXがインストールされていません。DirectX9b以降のインストールが必要です",
       u"DXVER = 00000000, "},
      {S_OK, 0x00090001, "9.0a", u"現在のバージョン: 9.0a\nDirectX9b以降のインストールが必要です。",
       u"DXVER = 00090001, 9.0a"},
      {S_OK, 0x00090002, "9.0b", nullptr, u"DXVER = 00090002, 9.0b"},
      {S_OK, 0x00090003, "9.0c", nullptr, u"DXVER = 00090003, 9.0c"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // This also drops the boxes recorded for the previous case, so a refused start can be held to
    // exactly one box.
    layer::headless::Reset();
    layer::d3dappcontrol::OverrideDXVersion(c.result, c.version, c.text);
    CZorvAppCl app;
    const bool started = Start(app);
    EXPECT_EQ(started, c.box == nullptr);
    if (started) {
      EXPECT_TRUE(layer::headless::MessageBoxes().empty());
      Close(app);
    } else {
      ASSERT_EQ(layer::headless::MessageBoxes().size(), 1u);
      const auto& box = layer::headless::MessageBoxes()[0];
      EXPECT_EQ(box.text, Cp932(c.box));
      EXPECT_EQ(box.caption, Cp932(u"DirectXバージョンチェック"));
      EXPECT_EQ(box.owner, nullptr);
      EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONEXCLAMATION));
      EXPECT_EQ(app.m_pMainWnd, nullptr);  // the check comes before the window
      // A refused start never gets to Run, so the test calls ExitInstance itself; the log's end
      // line is expected on this path as well.
      app.ExitInstance();
    }
    const std::u16string log = Log();
    if (c.logLine != nullptr)
      EXPECT_NE(log.find(c.logLine), std::u16string::npos);
    else
      EXPECT_EQ(log.find(u"DXVER"), std::u16string::npos);
    EXPECT_NE(log.find(u" log end. "), std::u16string::npos);
  }
}

// Without an override the query reports the layer's own DirectX, which passes.
TEST_F(StartupChecks, TheLayersDirectXPassesAndComAndTheBuildLineComeFirst) {
  CZorvAppCl app;
  layer::CaptureDebugOutput(true);
  ASSERT_TRUE(Start(app));
  // rfind with position 0 can match only at the very start, so the build line has to come before
  // other debug output.
  EXPECT_EQ(layer::TakeDebugOutput().rfind("B.1\n", 0), 0u);
  layer::CaptureDebugOutput(false);
  // COM is held for the run: another initialisation on this thread only counts.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  // S_FALSE is a success that raised the count, so it needs its own CoUninitialize; the program's
  // hold stays in place.
  CoUninitialize();
  Close(app);
  EXPECT_NE(Log().find(u"DXVER = 00090002, 9.0b"), std::u16string::npos);
  // S_OK instead of S_FALSE shows that the count had fallen to zero, so the program gave up its
  // hold when it closed.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

TEST(GraphicsCapsCheck, EachMissingCapabilityAddsItsLine) {
  // The lines field of the cases below holds indexes into this array. Whole lists are compared, so
  // the order here is also the order in which the check must report.
  const std::string kLines[] = {
      Cp932(u"warn: "
            u"D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_"
            u"DISCARDがサポートされていません。αブレンドが正常に表示されません。"),
      Cp932(u"warn: D3DPMISCCAPS_BLENDOPがサポートされていません。減算ブレンド等が正常に表示されません。"),
      Cp932(u"warn: D3DPTEXTURECAPS_ALPHAがサポートされていません。テクスチャアルファが使用できません。"),
      Cp932(u"warn: 32bitテクスチャがサポートされていません。正しく描画されない可能性があります。")};
  const struct {
    const char* what;
    DWORD caps3, miscCaps, textureCaps;
    bool texture32;
    std::vector<int> lines;
  } kCases[] = {
      {"everything", 0x20, 0x800, 0x4, true, {}},
      {"no blend operations", 0x20, 0x0, 0x4, true, {1}},
      {"no full-screen alpha", 0x0, 0x800, 0x4, true, {0}},
      {"no texture alpha, other bits set", 0xFFFFFFDF | 0x20, 0xFFFFFFFF, ~DWORD{0x4}, true, {2}},
      {"no 32-bit textures", 0x20, 0x800, 0x4, false, {3}},
      {"nothing", 0x0, 0x0, 0x0, false, {0, 1, 2, 3}},
  };
  CGameGraphicsCl graphics;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    D3DCAPS9 caps{};
    caps.Caps3 = c.caps3;
    caps.PrimitiveMiscCaps = c.miscCaps;
    caps.TextureCaps = c.textureCaps;
    graphics.m_bTexture32Supported = c.texture32;
    // The old entry must be gone afterwards: the check replaces the list and does not append to
    // it.
    std::vector<std::string> warnings = {"left from before"};
    const int32_t result = CheckGraphicsCaps(warnings, caps, graphics);
    if (c.lines.empty()) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(warnings, std::vector<std::string>{Cp932(u"特に問題はありません")});
      continue;
    }
    // The result is negative as an int32_t, so it is compared unsigned. One missing capability
    // gives the same code as four.
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80000002u);
    std::vector<std::string> expected;
    for (const int line : c.lines) expected.push_back(kLines[line]);
    EXPECT_EQ(warnings, expected);
  }
  graphics.Shutdown();
}

// The layer's device has every capability: the check passes and the log
// keeps no line of it.
TEST_F(StartupChecks, TheFirstDevicePassesTheCapabilityCheckSilently) {
  CZorvAppCl app;
  ASSERT_TRUE(Start(app));
  EXPECT_EQ(app.m_iCapsResult, 0);
  // A passed check does not leave the list empty; it holds one line saying there is no problem.
  EXPECT_EQ(app.m_CapsWarnings, std::vector<std::string>{Cp932(u"特に問題はありません")});
  auto* game = static_cast<CGameCl*>(g_pGameInterface->m_pBaseGame);
  EXPECT_EQ(game->m_bDialogBoxMode, 0);
  EXPECT_FALSE(g_pGameInterface->m_pGraphics->m_bAlwaysDialogBoxMode);
  Close(app);
  EXPECT_EQ(Log().find(u"warn:"), std::u16string::npos);
  EXPECT_EQ(Log().find(u"特に問題"), std::u16string::npos);
}

TEST_F(StartupChecks, TheOptionOrA9xSystemForcesDialogBoxMode) {
  // Each cause is tried alone: first the option with the system flag at 0, then the flag at 1 with
  // an empty options file.
  for (const bool win9x : {false, true}) {
    SCOPED_TRACE(win9x);
    layer::headless::Reset();
    // Both passes share the folder, so the second must overwrite the file, or the first pass's
    // option would still force the mode.
    folder_.Write("userdata/gameoption.ini", win9x ? "" : "[GameProperty]\r\nAlwaysSetDlgBoxMode=1\r\n");
    CZorvAppCl app;
    app.m_bWin9x = win9x ? 1 : 0;
    ASSERT_TRUE(Start(app));
    auto* game = static_cast<CGameCl*>(g_pGameInterface->m_pBaseGame);
    EXPECT_EQ(game->m_bDialogBoxMode, 1);
    EXPECT_TRUE(g_pGameInterface->m_pGraphics->m_bAlwaysDialogBoxMode);
    Close(app);
  }
}

}  // namespace
