// Message boxes on a host without boxes of its own: the layer shows a dialog
// with the text and a row of buttons, answered by keys, clicks and the close
// box as Windows answers them.
#include <layer/headless.h>
#include <layer/host.h>
#include <win32.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The headless host with no boxes of its own.
layer::HostOps WithoutBoxes() {
  layer::HostOps host = layer::HeadlessHost();
  host.name = "headless without boxes";
  host.MessageBox = nullptr;
  return host;
}
const layer::HostOps g_withoutBoxes = WithoutBoxes();

// What a test does with the box once it shows, from inside the box's loop.
std::function<void(HWND)> g_act;

LRESULT CALLBACK DriverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return DefWindowProcA(window, message, wParam, lParam);
  MSG paint;
  while (PeekMessageA(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&paint);
  g_act(GetActiveWindow());
  return 0;
}

void Press(HWND box, BYTE vk) {
  layer::headless::Key(box, vk, true);
  layer::headless::Key(box, vk, false);
}

// A control's rectangle in the box's client coordinates.
RECT RectIn(HWND box, int id) {
  RECT rect;
  GetWindowRect(GetDlgItem(box, id), &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScreenToClient(box, &corners[0]);
  ScreenToClient(box, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void ClickButton(HWND box, int id) {
  const RECT rect = RectIn(box, id);
  const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  layer::headless::MouseButton(box, 0, true, x, y);
  layer::headless::MouseButton(box, 0, false, x, y);
}

class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    ASSERT_TRUE(layer::UseHost(g_withoutBoxes));
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DriverProc;
    info.lpszClassName = "BoxDriver";
    ASSERT_NE(RegisterClassExA(&info), 0);
    driver_ = CreateWindowExA(0, "BoxDriver", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(driver_);
    UnregisterClassA("BoxDriver", nullptr);
    layer::UseHost(layer::HeadlessHost());
    layer::headless::Reset();
  }
  // Shows a box and acts on it once it is up; the answer.
  int Show(UINT type, std::function<void(HWND)> act, const char* text = "text") {
    g_act = std::move(act);
    PostMessageA(driver_, WM_APP, 0, 0);
    return MessageBoxA(nullptr, text, "caption", type);
  }

  HWND driver_ = nullptr;
};

TEST_F(MessageDialogTest, KeysClicksAndTheCloseBoxGiveTheAnswersOfEachBoxType) {
  struct Case {
    const char* name;
    UINT type;
    std::function<void(HWND)> act;
    int answer;
  };
  const Case cases[] = {
      {"Enter on OK", MB_OK, [](HWND box) { Press(box, VK_RETURN); }, IDOK},
      {"Escape on OK", MB_OK, [](HWND box) { Press(box, VK_ESCAPE); }, IDOK},
      {"Enter on the second default", MB_YESNO | MB_DEFBUTTON2, [](HWND box) { Press(box, VK_RETURN); },
       IDNO},
      {"Escape gives No", MB_YESNO, [](HWND box) { Press(box, VK_ESCAPE); }, IDNO},
      {"Escape gives Cancel", MB_OKCANCEL, [](HWND box) { Press(box, VK_ESCAPE); }, IDCANCEL},
      {"a click on Yes", MB_YESNOCANCEL, [](HWND box) { ClickButton(box, IDYES); }, IDYES},
      {"the close box", MB_RETRYCANCEL, [](HWND box) { layer::headless::PressCloseButton(box); }, IDCANCEL},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.type, c.act), c.answer) << c.name;
}

// Escape and the close box do nothing on a box with neither Cancel nor No
// nor a single button; a button still answers.
TEST_F(MessageDialogTest, ABoxWithoutAnEscapeAnswerWaitsForAButton) {
  const int answer = Show(MB_ABORTRETRYIGNORE, [](HWND box) {
    Press(box, VK_ESCAPE);
    layer::headless::PressCloseButton(box);
    ClickButton(box, IDRETRY);
  });
  EXPECT_EQ(answer, IDRETRY);
}

TEST_F(MessageDialogTest, TheBoxShowsItsCaptionTextAndLabelsInASurfaceOfItsOwn) {
  std::string caption;
  layer::headless::PresentedFrame frame;
  RECT textRect{}, yesRect{};
  Show(
      MB_YESNO,
      [&](HWND box) {
        char buffer[64] = {};
        GetWindowTextA(box, buffer, sizeof buffer);
        caption = buffer;
        frame = layer::headless::LastPresentedFrame(box);
        yesRect = RectIn(box, IDYES);
        textRect = RectIn(box, -1);
        Press(box, VK_RETURN);
      },
      "two\nlines & one ampersand");
  EXPECT_EQ(caption, "caption");
  ASSERT_GT(frame.count, 0);
  auto inked = [&](const RECT& r) {
    int count = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x)
        count += (frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFF) < 60;
    }
    return count;
  };
  EXPECT_GT(textRect.bottom - textRect.top, 2 * 12 - 1) << "two lines of text";
  EXPECT_GT(inked(RECT{textRect.left, textRect.top, textRect.right, textRect.top + 12}), 20);
  EXPECT_GT(inked(RECT{textRect.left, textRect.top + 12, textRect.right, textRect.bottom}), 20);
  EXPECT_GT(inked(yesRect), 20);
}

}  // namespace
