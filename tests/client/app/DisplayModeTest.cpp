// The display mode a windowed/full-screen switch asks for: full screen takes
// the options' standard size when the full-screen adapter lists it in a
// usable format, else the next smaller one, else 800x600; a window keeps its
// saved size when it fits inside the desktop, else the largest standard size
// that does. And the start-up's refusal of a desktop of 8 bits or fewer, or
// of 24 bits.
#include "ChooseDisplayMode.h"
#include "CZorvAppCl.h"
#include "GameOptions.h"

#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <Bas_GNStr.h>
#include <DX9_CNDxEnumeration.h>
#include <DX9_CNDxGraphics.h>
#include <Gam_CNGameProperty.h>
#include <layer/display_control.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rate comes last so that it can default to 60, while D3DDISPLAYMODE itself holds it before
// the format; the braces put the arguments back into the structure's order.
D3DDISPLAYMODE Mode(UINT w, UINT h, D3DFORMAT format, UINT rate = 60) {
  return D3DDISPLAYMODE{w, h, rate, format};
}

// Runs ChooseDisplayMode without making a device: the graphics object's settings point at an
// adapter, device and combination that the fixture owns, and the options and the desktop rectangle
// are plain values. A test changes one of these and calls Choose again.
class ChooseDisplayModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameOptions(options);
    // 1 asks for 32 bits, which is why most expected texts below carry the depth 32; 0 asks for
    // 16.
    options.SetInt(kOptFrameBufferDepth, 1);
    options.SetInt(kOptFullScreenResoW, 1280);
    // With no rate wished for, the request carries rate 0 even when the mode found is listed at
    // 60.
    options.SetInt(kOptFullScreenRefreshRate, 0);
    app.m_rcDesktop = RECT{0, 0, 1920, 1200};
    device.DevType = D3DDEVTYPE_HAL;
    combo.IsWindowed = false;
    qvk::t_NDxDeviceSettings& s = graphics.Settings();
    // The settings keep addresses, not copies, so a later write to adapter, device or combo is
    // seen by the next Choose with no further set-up.
    s.pFullscreen_AdapterInfo = &adapter;
    s.pFullscreen_DeviceInfo = &device;
    s.pFullscreen_DeviceCombo = &combo;
  }
  // Expects success on each call, also where no listed mode is usable: falling back to 800x600
  // counts as a result, not as a failure.
  t_DisplayModeRequest Choose(bool standard, bool windowed) {
    t_DisplayModeRequest out;
    EXPECT_TRUE(ChooseDisplayMode(&out, standard, windowed, &graphics, &options));
    return out;
  }
  // Puts the whole request into one string, so that one comparison covers all five fields: "3
  // 1280x1024 32 0" is mode, size, depth and refresh rate. Mode 3 goes with the full-screen
  // requests here and mode 2 with the windowed ones.
  static std::string Text(const t_DisplayModeRequest& r) {
    return std::to_string(r.nMode) + " " + std::to_string(r.nWidth) + "x" + std::to_string(r.nHeight) + " " +
           std::to_string(r.nDepth) + " " + std::to_string(r.nRefreshRate);
  }

  CZorvAppCl app;
  qvk::CNGameProperty options;
  qvk::CNDxGraphics graphics;
  qvk::t_NDxEnumAdapterInfo adapter;
  qvk::t_NDxEnumDeviceInfo device;
  qvk::t_NDxEnumDeviceCombo combo;
};

TEST_F(ChooseDisplayModeTest, FullScreenFallsBackFrom1280To1024To800) {
  // A listed size counts only when width, height and format all suit. With 32 bits wished for,
  // 1280x1024 in X1R5G5B5 is passed over for 1024x768, and 1280x1000 does not stand in for
  // 1280x1024. 800x600 needs no listing: it is the answer for an empty list too.
  const struct {
    const char* name;
    std::vector<D3DDISPLAYMODE> modes;
    const char* chosen;
  } cases[] = {
      {"1280 listed", {Mode(1024, 768, D3DFMT_X8R8G8B8), Mode(1280, 1024, D3DFMT_X8R8G8B8)}, "3 1280x1024 32 0"},
      {"1280 only in an unusable format",
       {Mode(1280, 1024, D3DFMT_X1R5G5B5), Mode(1024, 768, D3DFMT_A8R8G8B8)},
       "3 1024x768 32 0"},
      {"only 800", {Mode(800, 600, D3DFMT_R5G6B5), Mode(640, 480, D3DFMT_X8R8G8B8)}, "3 800x600 32 0"},
      {"no usable mode", {Mode(1280, 1000, D3DFMT_X8R8G8B8)}, "3 800x600 32 0"},
      {"nothing listed", {}, "3 800x600 32 0"},
  };
  for (const auto& c : cases) {
    adapter.DisplayModeList = c.modes;
    EXPECT_EQ(c.chosen, Text(Choose(false, false))) << c.name;
  }
  // Before the play data the switch goes to 800x600 whatever the options say.
  adapter.DisplayModeList = {Mode(1280, 1024, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_X8R8G8B8)};
  // The list offers 1280x1024 and the options ask for it, so only the first argument can bring the
  // size down to 800x600.
  EXPECT_EQ("3 800x600 32 0", Text(Choose(true, false)));
  // A software device or a windowed combination lists nothing usable.
  device.DevType = D3DDEVTYPE_REF;
  EXPECT_EQ("3 800x600 32 0", Text(Choose(false, false)));
  // The hardware type is put back first, so that the windowed combination alone is what rules the
  // modes out in the next check.
  device.DevType = D3DDEVTYPE_HAL;
  combo.IsWindowed = true;
  EXPECT_EQ("3 800x600 32 0", Text(Choose(false, false)));
}

TEST_F(ChooseDisplayModeTest, TheRefreshRateIsTheExactOneOrTheLastCandidates) {
  options.SetInt(kOptFullScreenRefreshRate, 75);
  // The wish is 75. In the first list 75 wins although 85 comes after it. The second has no 75 and
  // gives 60, its last entry, although 85 is nearer: position decides, not distance. The third
  // shows that R5G6B5 modes are still candidates when 32 bits are wished for.
  const struct {
    std::vector<D3DDISPLAYMODE> modes;
    int rate;
  } cases[] = {
      {{Mode(1280, 1024, D3DFMT_X8R8G8B8, 60), Mode(1280, 1024, D3DFMT_X8R8G8B8, 75),
        Mode(1280, 1024, D3DFMT_X8R8G8B8, 85)},
       75},
      {{Mode(1280, 1024, D3DFMT_X8R8G8B8, 85), Mode(1280, 1024, D3DFMT_X8R8G8B8, 60)}, 60},
      {{Mode(1280, 1024, D3DFMT_R5G6B5, 60), Mode(1280, 1024, D3DFMT_R5G6B5, 85)}, 85},
  };
  for (const auto& c : cases) {
    adapter.DisplayModeList = c.modes;
    const t_DisplayModeRequest r = Choose(false, false);
    EXPECT_EQ(1280, r.nWidth);
    EXPECT_EQ(c.rate, r.nRefreshRate);
  }
  // A 16-bit wish takes a 16-bit mode of the exact rate.
  options.SetInt(kOptFrameBufferDepth, 0);
  // Both modes have the size and the rate wished for, so the format alone decides: the second
  // entry is taken and the request's depth becomes 16.
  adapter.DisplayModeList = {Mode(1280, 1024, D3DFMT_X8R8G8B8, 75), Mode(1280, 1024, D3DFMT_R5G6B5, 75)};
  EXPECT_EQ("3 1280x1024 16 75", Text(Choose(false, false)));
}

TEST_F(ChooseDisplayModeTest, AWindowKeepsASizeInsideTheDesktopElseTheLargestStandardThatFits) {
  // A size fits only when both sides are strictly smaller than the desktop's. 1700x1000 on
  // 1700x1300 fails by its width alone and becomes 1600x1200. With 0x0 saved, the full-screen
  // width option of 1280 gives 1280x1024, which then passes the same test: kept on 1920x1200,
  // lowered to 1024x768 on a 1280x1024 desktop.
  const struct {
    LONG desktopW, desktopH;
    int savedW, savedH;
    const char* chosen;
  } cases[] = {
      {1920, 1200, 1024, 700, "2 1024x700 32 0"},      // inside: kept
      {1280, 1024, 1280, 1024, "2 1024x768 32 0"},    // as large as the desktop
      {1280, 1024, 1000, 1024, "2 1024x768 32 0"},    // one side too large
      {1700, 1300, 1700, 1000, "2 1600x1200 32 0"},   // 1600x1200 fits
      {800, 600, 800, 600, "2 800x600 32 0"},         // none fits: 800x600
      {1920, 1200, 0, 0, "2 1280x1024 32 0"},         // no saved size: the full-screen size
      {1280, 1024, 0, 0, "2 1024x768 32 0"},          // which must fit too
  };
  for (const auto& c : cases) {
    app.m_rcDesktop = RECT{0, 0, c.desktopW, c.desktopH};
    options.SetInt(kOptWindowedW, c.savedW);
    options.SetInt(kOptWindowedH, c.savedH);
    EXPECT_EQ(c.chosen, Text(Choose(false, true))) << c.savedW << "x" << c.savedH << " on " << c.desktopW;
  }
  app.m_rcDesktop = RECT{0, 0, 1920, 1200};
  // The loop leaves the saved size at 0x0, which on this desktop would give 1280x1024; 800x600
  // therefore comes from the standard flag.
  EXPECT_EQ("2 800x600 32 0", Text(Choose(true, true))) << "the standard size";
  t_DisplayModeRequest out;
  // Called directly because Choose expects success. One pointer is null at a time, so each of the
  // three is shown to be refused on its own.
  EXPECT_FALSE(ChooseDisplayMode(&out, false, true, nullptr, &options));
  EXPECT_FALSE(ChooseDisplayMode(&out, false, true, &graphics, nullptr));
  EXPECT_FALSE(ChooseDisplayMode(nullptr, false, true, &graphics, &options));
}

class DesktopDepthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    zorvtest::WriteStaticDataFiles(folder, "data");
  }
  void TearDown() override {
    // The depth override is set outside the fixture's objects and would reach the next test.
    // Undoing it here also covers a test that a failed ASSERT ends early.
    layer::displaycontrol::OverrideBitsPerPixel(0);
    layer::headless::Reset();
  }
  ScratchFolder folder;
};

TEST_F(DesktopDepthTest, EightBitsOrFewerAnd24BitsAreRefused) {
  const std::string text = qvk::NToString(u"デスクトップカラーが16bitカラーまたは32bitカラーでなければ実行できません。");
  for (const int bits : {4, 8, 24, 15, 16, 32}) {
    SCOPED_TRACE(bits);
    // Drops the boxes of the pass before; otherwise the count of exactly one box would fail from
    // the second refused depth on.
    layer::headless::Reset();
    layer::displaycontrol::OverrideBitsPerPixel(bits);
    CZorvAppCl app;
    // Only 24 is refused above 8, so a desktop of 15 bits starts like one of 16 or 32.
    const bool refused = bits <= 8 || bits == 24;
    EXPECT_EQ(!refused, app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    if (refused) {
      ASSERT_EQ(1u, layer::headless::MessageBoxes().size());
      EXPECT_EQ(text, layer::headless::MessageBoxes()[0].text);
      EXPECT_EQ(qvk::NToString(u"エラー"), layer::headless::MessageBoxes()[0].caption);
      EXPECT_EQ(static_cast<UINT>(MB_OK), layer::headless::MessageBoxes()[0].type);
      EXPECT_EQ(nullptr, app.m_pMainWnd) << "the check comes before the window";
      // A refused start never enters Run, so the clean-up is called by hand.
      app.ExitInstance();
    } else {
      EXPECT_TRUE(layer::headless::MessageBoxes().empty());
      // With the confirmation off, WM_CLOSE closes the window without a question. It is posted
      // before Run, whose message loop then finds it and returns 0 instead of waiting for input.
      app.m_bConfirmClose = 0;
      PostMessageA(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
      EXPECT_EQ(0, app.Run());
    }
  }
}

}  // namespace
