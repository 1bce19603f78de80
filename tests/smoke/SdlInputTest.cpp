// Keys typed into the real window of the SDL host (through xdotool on the
// virtual display) arrive as the extended key codes of the engine's input.
#include "Dx8_CNDxInput.h"
#include "SmokeDesktop.h"

#include <layer/host.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitle = "ZorvSdlInputSmoke";

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

using smoketest::PumpMessages;
using smoketest::Xdotool;

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = Proc;
    info.lpszClassName = "SdlInputSmoke";
    ASSERT_NE(RegisterClassExA(&info), 0);
    window_ = CreateWindowExA(0, "SdlInputSmoke", kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    SetForegroundWindow(window_);
    ASSERT_EQ(input_.Create(nullptr, window_, false), 0);
    ASSERT_TRUE(Xdotool(std::string("search --sync --name ") + kTitle + " windowfocus --sync"));
    PumpMessages(200);
  }
  void TearDown() override {
    input_.Release();
    DestroyWindow(window_);
    UnregisterClassA("SdlInputSmoke", nullptr);
    EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
  }

  // Reads until the keys down are the wanted ones, for up to five seconds.
  std::vector<int> ReadUntil(const std::vector<int>& wanted) {
    std::vector<int> down;
    const DWORD end = GetTickCount() + 5000;
    while (static_cast<int32_t>(end - GetTickCount()) > 0) {
      PumpMessages(20);
      std::array<uint8_t, qvk::NDIKEX_MAX> keys{};
      qvk::NMouseState mouse{};
      input_.GetState(keys.data(), qvk::NDIKEX_MAX, &mouse, nullptr, 0, nullptr);
      down.clear();
      for (int i = 0; i < qvk::NDIKEX_MAX; ++i) {
        if (keys[static_cast<size_t>(i)] & 0x80) down.push_back(i);
      }
      if (down == wanted) break;
    }
    return down;
  }

  HWND window_ = nullptr;
  qvk::CNDxInput input_{64, 256, 256, 256};
};

TEST_F(SdlInputTest, TypedKeysArriveAsExtendedKeyCodes) {
  ASSERT_TRUE(Xdotool("keydown Shift_L keydown a"));
  EXPECT_EQ(ReadUntil({DIK_A, DIK_LSHIFT, qvk::NDIKEX_SHIFT}),
            (std::vector<int>{DIK_A, DIK_LSHIFT, qvk::NDIKEX_SHIFT}));
  ASSERT_TRUE(Xdotool("keyup a keyup Shift_L"));
  EXPECT_EQ(ReadUntil({}), std::vector<int>{});

  // Extended keys carry bit 7; keypad Enter makes ENTER as Return does.
  // (Right-hand modifiers are left out: xdotool presses the left one with them.)
  const std::vector<int> extended = {DIK_NUMPADENTER, 181 /* keypad / */, 199 /* Home */, DIK_RIGHT,
                                     qvk::NDIKEX_ENTER};
  ASSERT_TRUE(Xdotool("keydown KP_Enter keydown KP_Divide keydown Home keydown Right"));
  EXPECT_EQ(ReadUntil(extended), extended);
  ASSERT_TRUE(Xdotool("keyup Right keyup Home keyup KP_Divide keyup KP_Enter"));
  EXPECT_EQ(ReadUntil({}), std::vector<int>{});

  // A key pressed and released between two reads is seen down once.
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_EQ(ReadUntil({DIK_ESCAPE}), std::vector<int>{DIK_ESCAPE});
}

// A press read from the devices comes with the pointer where it was pressed:
// the pointer's move that came before it is never left for a later message
// loop (a click right after a move would land where the pointer had been).
TEST_F(SdlInputTest, APressIsReadWithThePointerWhereItWasPressed) {
  const std::string window = std::string("search --sync --name ") + kTitle + " ";
  ASSERT_TRUE(Xdotool(window + "mousemove --sync --window %1 20 20"));
  PumpMessages(300);
  ASSERT_TRUE(Xdotool(window + "mousemove --sync --window %1 200 150 mousedown 1"));
  // A frame reads its devices right after its message loop: here the read comes first.
  POINT at{-1, -1};
  const DWORD end = GetTickCount() + 5000;
  while (at.x < 0 && static_cast<int32_t>(end - GetTickCount()) > 0) {
    std::array<uint8_t, qvk::NDIKEX_MAX> keys{};
    qvk::NMouseState mouse{};
    input_.GetState(keys.data(), qvk::NDIKEX_MAX, &mouse, nullptr, 0, nullptr);
    if (keys[qvk::NDIKEX_MSBTNL] & 0x80) {
      at = POINT{mouse.x, mouse.y};
    } else {
      PumpMessages(20);
    }
  }
  ASSERT_TRUE(Xdotool("mouseup 1"));
  EXPECT_EQ(at.x, 200);
  EXPECT_EQ(at.y, 150);
}

}  // namespace
