// The engine's input object over scripted devices: one table of extended
// key states per read, joystick directions at their thresholds, the mouse
// record, foreground and flush gating, and the key-name table.
#include "Dx8_CNDxInput.h"

#include "AssertRecorder.h"
#include "InputWindow.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Scripts devices through the headless layer, lets the engine's input object read them, and
// compares the records it fills. A test queues key, mouse or joystick events, calls Read once per
// frame to be checked, and looks at the key table through Down or at the mouse and joystick
// records directly. Create has to come before the first Read, and a stick must be plugged before
// Create unless ResetJoysticks follows. Tests outside the fixture cover the object before Create
// and the conversion between key ids and names.
class DxInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window messages must reach input_, since the wheel can be taken from them. The lambda
    // captures this, so the hook may not outlive the fixture; TearDown clears it.
    InputWindow::CurrentHook() = [this](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
      return input_.MsgProc(hWnd, uMsg, wParam, lParam) != 0;
    };
  }
  void TearDown() override {
    // Unhooked before Release, so that a message sent while the object shuts down is not passed on
    // to it.
    InputWindow::CurrentHook() = nullptr;
    input_.Release();
  }

  // Left to each test rather than SetUp, because a test may first plug a joystick and also chooses
  // where the wheel comes from.
  void Create(bool bWheelByMessage = false) {
    ASSERT_EQ(input_.Create(nullptr, window_.Handle(), bWheelByMessage), 0);
  }

  // One read into fresh records.
  void Read() {
    // 0xCC is neither up (0) nor down (0x80), so an entry that GetState leaves unwritten fails the
    // check in Down.
    keys_.fill(0xCC);
    // Records start as nines, which makes the zeroing of unused joystick records visible.
    joysticks_.fill(NJoystickStateFill());
    input_.GetState(keys_.data(), qvk::NDIKEX_MAX, &mouse_, joysticks_.data(), 4, &joystickCount_);
  }
  static qvk::NJoystickState NJoystickStateFill() { return qvk::NJoystickState{9, 9, 9, 9, 9}; }

  // The extended keys that are down.
  std::vector<int> Down() const {
    // Filled in ascending id order, so expected lists must be ascending too. A value other than 0
    // or 0x80 is reported as a failure and not listed.
    std::vector<int> down;
    for (int i = 0; i < qvk::NDIKEX_MAX; ++i) {
      if (keys_[static_cast<size_t>(i)] == 0x80)
        down.push_back(i);
      else
        EXPECT_EQ(keys_[static_cast<size_t>(i)], 0) << "key " << i;
    }
    return down;
  }

  // Declared before input_ and therefore destroyed after it, as the input object is created with
  // this window's handle.
  InputWindow window_;
  qvk::CNDxInput input_{4, 16, 16, 16};
  std::array<uint8_t, qvk::NDIKEX_MAX> keys_{};
  qvk::NMouseState mouse_{};
  std::array<qvk::NJoystickState, 4> joysticks_{};
  int32_t joystickCount_ = -1;
};

TEST_F(DxInputTest, KeysModifiersAndMouseButtonsShareOneTable) {
  Create();
  layer::headless::DeviceKey(DIK_RSHIFT, true);
  layer::headless::DeviceKey(DIK_NUMPADENTER, true);
  layer::headless::DeviceKey(DIK_RMENU, true);
  layer::headless::DeviceKey(DIK_LCONTROL, true);
  layer::headless::DeviceMouseButton(4, true);
  Read();
  // Ids 256 to 259 are side-independent keys set along with the real ones: 256 is ENTER, here from
  // the numpad, and 258 is CTRL, here from the left key. 264 is mouse button 4.
  EXPECT_EQ(Down(), (std::vector<int>{DIK_LCONTROL, DIK_RSHIFT, DIK_NUMPADENTER, DIK_RMENU, 256, 257, 258,
                                      259, 264}));
  EXPECT_EQ(joystickCount_, 0);
}

TEST_F(DxInputTest, APressAndReleaseBetweenReadsShowsDownInExactlyTheNextRead) {
  Create();
  layer::headless::DeviceKey(DIK_Z, true);
  layer::headless::DeviceKey(DIK_Z, false);
  layer::headless::DeviceMouseButton(0, true);
  layer::headless::DeviceMouseButton(0, false);
  Read();
  // Both keys are already up when Read runs, so a plain snapshot would miss them. The press has to
  // survive from the events, for one read.
  EXPECT_EQ(Down(), (std::vector<int>{DIK_Z, qvk::NDIKEX_MSBTNL}));
  Read();
  EXPECT_TRUE(Down().empty());
}

TEST_F(DxInputTest, MouseRecordHasClientPositionMotionAndWheel) {
  Create();
  layer::headless::MouseMove(window_.Handle(), 30, 40);
  InputWindow::Pump();
  layer::headless::DeviceMouseMotion(5, -3);
  layer::headless::DeviceMouseWheel(WHEEL_DELTA);
  Read();
  EXPECT_EQ(mouse_.x, 30);
  EXPECT_EQ(mouse_.y, 40);
  EXPECT_EQ(mouse_.dx, 5);
  EXPECT_EQ(mouse_.dy, -3);
  EXPECT_EQ(mouse_.wheel, WHEEL_DELTA);
  layer::headless::DeviceMouseMotion(1, 1);
  Read();
  // The record holds the motion of one read, the totals add up over reads: 5 + 1 = 6 and -3 + 1 =
  // -2.
  EXPECT_EQ(input_.GetMouseTotalX(), 6);
  EXPECT_EQ(input_.GetMouseTotalY(), -2);
}

TEST_F(DxInputTest, WheelByMessageIsTakenFromWindowMessagesInstead) {
  Create(true);
  layer::headless::DeviceMouseWheel(WHEEL_DELTA);
  // The high word of wParam carries the signed wheel delta in 16 bits, hence the cast: -240
  // travels as 0xFF10. The device's own +120 must not be added to it.
  SendMessageA(window_.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
  Read();
  EXPECT_EQ(mouse_.wheel, -2 * WHEEL_DELTA);
  // A read consumes the collected wheel motion, so a second read without a message gives 0.
  Read();
  EXPECT_EQ(mouse_.wheel, 0);
}

TEST_F(DxInputTest, AnotherForegroundWindowGivesAllZeroAndLosesTheMessageWheel) {
  Create(true);
  layer::headless::DeviceKey(DIK_A, true);
  SendMessageA(window_.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  layer::headless::Focus(window_.Handle(), false);
  InputWindow::Pump();
  // In the background the whole result is zero, although A was pressed and the wheel message
  // arrived while the window was still in front.
  Read();
  EXPECT_TRUE(Down().empty());
  EXPECT_EQ(mouse_.wheel, 0);
  EXPECT_EQ(mouse_.x, 0);

  // Back in front: the wheel is gone, the key let go elsewhere is not stuck.
  layer::headless::Focus(window_.Handle(), true);
  InputWindow::Pump();
  Read();
  EXPECT_TRUE(Down().empty());
  EXPECT_EQ(mouse_.wheel, 0);
  // A fresh press shows that the devices work again and the empty table above was not just a dead
  // keyboard.
  layer::headless::DeviceKey(DIK_S, true);
  Read();
  EXPECT_EQ(Down(), std::vector<int>{DIK_S});
}

TEST_F(DxInputTest, FlushFramesAndSuspendGiveZeroAndDropPendingEvents) {
  Create();
  layer::headless::DeviceKey(DIK_Q, true);
  layer::headless::DeviceKey(DIK_Q, false);
  // Covers the next two reads. The third one runs normally and must find neither the Q nor the W
  // tap.
  input_.SetFlushFrames(2);
  Read();
  EXPECT_TRUE(Down().empty());
  layer::headless::DeviceKey(DIK_W, true);
  layer::headless::DeviceKey(DIK_W, false);
  Read();
  EXPECT_TRUE(Down().empty());
  Read();
  EXPECT_TRUE(Down().empty());  // the events were flushed, not kept

  layer::headless::DeviceKey(DIK_E, true);
  // E is held, not tapped: it reads as up while suspended and shows down in the first read
  // afterwards without a new press.
  input_.SetSuspend(true);
  Read();
  EXPECT_TRUE(Down().empty());
  input_.SetSuspend(false);
  Read();
  EXPECT_EQ(Down(), std::vector<int>{DIK_E});
}

TEST_F(DxInputTest, JoystickAxesCrossIntoDirectionsAtHalfTravel) {
  int id = layer::headless::PlugJoystick("Stick");
  Create();
  ASSERT_EQ(input_.GetJoystickCount(), 1);
  // Raw values over -32768..32767 scale to -128..128: 16384 is 64, 16383 is 63.
  struct Case {
    layer::DeviceAxis axis;
    int raw;
    std::vector<int> down;
  };
  // Each pair of axis and sign has its own key; the Z axis has none, even at full travel. On the
  // negative side -16384 crosses, while -16256, 128 raw steps short of it, does not.
  const Case cases[] = {
      {layer::kAxisX, 16384, {qvk::NDIKEX_JS1_RIGHT}},
      {layer::kAxisX, 16383, {}},
      {layer::kAxisX, -16384, {qvk::NDIKEX_JS1_LEFT}},
      {layer::kAxisX, -16256, {}},
      {layer::kAxisY, -32768, {qvk::NDIKEX_JS1_UP}},
      {layer::kAxisY, 32767, {qvk::NDIKEX_JS1_DOWN}},
      {layer::kAxisSlider0, -16384, {qvk::NDIKEX_JS1_UP2}},
      {layer::kAxisSlider0, 16384, {qvk::NDIKEX_JS1_DOWN2}},
      {layer::kAxisRz, 16384, {qvk::NDIKEX_JS1_RIGHT2}},
      {layer::kAxisRz, -16384, {qvk::NDIKEX_JS1_LEFT2}},
      {layer::kAxisZ, 32767, {}},
  };
  for (const Case& c : cases) {
    layer::headless::JoystickAxis(id, c.axis, c.raw);
    Read();
    EXPECT_EQ(Down(), c.down) << "axis " << c.axis << " raw " << c.raw;
    // Centred again so that the next case sees its own axis alone.
    layer::headless::JoystickAxis(id, c.axis, 0);
  }
  layer::headless::JoystickAxis(id, layer::kAxisX, 32767);
  layer::headless::JoystickAxis(id, layer::kAxisRz, -32768);
  Read();
  EXPECT_EQ(joystickCount_, 1);
  EXPECT_EQ(joysticks_[0].x, 128);
  EXPECT_EQ(joysticks_[0].rz, -128);
  // All bits set is the DirectInput value for a centred hat, as this stick's hat was not moved.
  EXPECT_EQ(joysticks_[0].pov, 0xFFFFFFFFu);
  EXPECT_EQ(joysticks_[1].x, 0);  // records beyond the found joysticks are zeroed
}

TEST_F(DxInputTest, HatSectorsAndButtonsBecomeKeys) {
  int id = layer::headless::PlugJoystick("Stick");
  Create();
  using K = std::vector<int>;
  const int up = qvk::NDIKEX_JS1_UP3, down = qvk::NDIKEX_JS1_DOWN3, right = qvk::NDIKEX_JS1_RIGHT3,
            left = qvk::NDIKEX_JS1_LEFT3;
  // Hat angles are hundredths of a degree and each sector is 4500 wide around its direction, lower
  // bound included. Up and right runs from 4500 - 2250 = 2250 to 6749, and up wraps around zero
  // from 33750 to 2249.
  const std::pair<int, K> cases[] = {
      {0, {up}},       {2249, {up}},           {2250, {up, right}}, {6749, {up, right}},
      {6750, {right}}, {11250, {down, right}}, {15750, {down}},     {20250, {down, left}},
      {24750, {left}}, {29250, {up, left}},    {33749, {up, left}}, {33750, {up}},
      {-1, {}},
  };
  for (const auto& [pov, keys] : cases) {
    layer::headless::JoystickHat(id, pov);
    Read();
    // Down lists ids in ascending order, while the cases name directions in reading order.
    K sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Down(), sorted) << "hat " << pov;
  }
  layer::headless::JoystickButton(id, 0, true);
  layer::headless::JoystickButton(id, 15, true);
  layer::headless::JoystickButton(id, 16, true);  // no key beyond the sixteenth
  // Has to be announced before the Read that meets button 16. Buttons 0 and 15 are the first and
  // last that have keys.
  testsupport::ExpectAssert("Dx8_CNDxInput.cpp: event.dwOfs < DIJOFS_BUTTON(kJoystickKeyButtons)");
  Read();
  EXPECT_EQ(Down(), (K{qvk::NDIKEX_JS1_BTN1, qvk::NDIKEX_JS1_BTN1 + 15}));
}

TEST_F(DxInputTest, ResetJoysticksFindsAStickPluggedLater) {
  Create();
  Read();
  EXPECT_EQ(joystickCount_, 0);
  layer::headless::PlugJoystick("Late");
  // Searches for joysticks again on an object already created. Device indices outside the found
  // range, on either side, answer null.
  EXPECT_EQ(input_.ResetJoysticks(), 0);
  ASSERT_EQ(input_.GetJoystickCount(), 1);
  EXPECT_NE(input_.GetJoystickDevice(0), nullptr);
  EXPECT_EQ(input_.GetJoystickDevice(1), nullptr);
  EXPECT_EQ(input_.GetJoystickDevice(-1), nullptr);
  Read();
  EXPECT_EQ(joystickCount_, 1);
}

TEST(DxInputBare, AcquireBeforeCreateAnswersNotInitialised) {
  qvk::CNDxInput input(64, 256, 256, 256);
  // The literal does not fit a signed 32-bit value, so it is cast to the negative result code that
  // Acquire returns. Unacquire without a device still counts as success.
  EXPECT_EQ(input.Acquire(), static_cast<int32_t>(0x80070015));
  EXPECT_EQ(input.Unacquire(), 0);
}

TEST(KeyNames, NamesRoundTripAndUnknownsAreReported) {
  qvk::NSetAssertOptions(qvk::NASSERT_OPT_NO_MESSAGEBOX | qvk::NASSERT_OPT_NO_CLIPBOARD);
  int hexNamed = 0;
  // Starts at 1 because id 0 raises an assertion in NKeyToName. Ids without a name of their own
  // come back as hex text, such as x54 for 84, and that text must parse to the same id.
  for (uint16_t key = 1; key < qvk::NDIKEX_MAX; ++key) {
    const std::string name = qvk::NKeyToName(key);
    char hex[8];
    snprintf(hex, sizeof(hex), "x%02X", key);
    if (name == hex) ++hexNamed;
    EXPECT_EQ(qvk::NKeyFromName(name.c_str()), key) << name;
  }
  // Pins how many ids lack a name, so a name added to or lost from the table shows up here.
  EXPECT_EQ(hexNamed, 111);
  const std::pair<uint16_t, const char*> named[] = {
      {1, "ESC"},     {51, "),"},       {84, "x54"},        {162, "PLAYPASUE"}, {255, "xFF"},
      {256, "ENTER"}, {264, "MSBTNS2"}, {276, "JS1_LEFT3"}, {292, "JS1_BTN16"}};
  for (const auto& [key, name] : named) EXPECT_STREQ(qvk::NKeyToName(key), name);
  EXPECT_EQ(qvk::NKeyFromName("ctrl"), 258);
  EXPECT_EQ(qvk::NKeyFromName("none"), 0);

  // Two calls below raise each assertion: the two unknown names the first, the ids 0 and 293 on
  // either side of the valid range the second.
  testsupport::ExpectAssert("Dx8_NKeyName.cpp: !\"unknown key name\"", 2);
  testsupport::ExpectAssert("Dx8_NKeyName.cpp: wKey > 0 && wKey < NDIKEX_MAX", 2);
  EXPECT_EQ(qvk::NKeyFromName("KEYSTRINGEND"), 0);
  EXPECT_EQ(qvk::NKeyFromName(""), 0);
  EXPECT_STREQ(qvk::NKeyToName(0), "NONE");
  EXPECT_STREQ(qvk::NKeyToName(293), "NONE");
}

}  // namespace
