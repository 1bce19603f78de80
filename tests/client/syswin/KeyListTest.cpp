// The key list of the key configuration page: the key the player presses
// while a slot waits (modifiers alone keep it waiting, Shift+Z is key 44
// with bit 1), refused when the system keeps it or another command has it
// (the slot's own key is taken again), and each row as drawn: the dark box,
// its seven white lines, the name, the keys and the grey button texts.
#include "../ui/UiSceneFixture.h"

#include "CGWKeyConfigListCtrl.h"
#include "CGWModelessMsgBox.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CVrpProcessCl.h"
#include "InputSteps.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNVrpSys.h>
#include <layer/headless_input.h>

namespace {

constexpr uint32_t kMapper = 2, kOtherMapper = 3;
constexpr uint16_t kA = 30, kB = 48, kC = 46, kD = 32, kM = 50, kZ = 44;
constexpr BYTE kDikLShift = 0x2A, kDikLCtrl = 0x1D;
const qvk::NKeyMapDef kDefaults[] = {
    {0, kA, 0, 0, "Jump"}, {1, kB, 0, 0, "Dash"}, {-1, 0, 0, 0, nullptr},
};
const qvk::NKeyMapDef kOtherDefaults[] = {{0, kD, 0, 0, "Menu"}, {-1, 0, 0, 0, nullptr}};
const CGWKeyConfigRow kRows[] = {{kMapper, 0, 4400}, {kMapper, 1, 4401}, {0, 0, 0}};

class KeyList : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    // The drawing's window came after the input's: the keys go to the input's.
    SetForegroundWindow(steps.Window());
    SetFocus(steps.Window());
    steps.Step();
    mapper = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    mapper->Create(&steps.KeyMapMan(), kDefaults, nullptr);
    other = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    other->Create(&steps.KeyMapMan(), kOtherDefaults, nullptr);
    game.m_pVrpSys = new qvk::CNVrpSys;
    game.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    process->m_pGameContext = new CGameContextCl;
    mappers = process->m_pGameContext->m_pKeyMapperMan = new qvk::CNKeyMapperManager(&steps.KeyMapMan());
    mappers->AddKeyMapper(kMapper, mapper);
    mappers->AddKeyMapper(kOtherMapper, other);
    game.m_pVrpSys->CreateProcess("main", process);
    game.m_pKeyMapMan = &steps.KeyMapMan();
    g_pGameInterface = &game;
    parent = Make("parent", nullptr, {100, 100, 700, 400}, GWS_OVERLAPPED | GWS_VISIBLE);
    ASSERT_TRUE(list.Create(&Ui(), nullptr, 10, 10, 448, 108, GWS_VISIBLE, 0, parent, parent, 9, 0, 0));
    list.SetEntries(kRows);
  }
  void TearDown() override {
    list.DestroyWindow();
    g_pGameInterface = nullptr;
    game.m_pKeyMapMan = nullptr;
    game.Release();
    UiSceneFixture::TearDown();
  }
  // The keys held for one sampled step and the list's update; then released.
  void PressKeys(std::initializer_list<BYTE> keys) {
    for (BYTE key : keys) layer::headless::DeviceKey(key, true);
    steps.Step();
    list.OnUpdate();
    for (BYTE key : keys) layer::headless::DeviceKey(key, false);
    steps.Step();
  }
  // Waits on a slot as a click on it does.
  void WaitOn(int row, int part) {
    const int y = 36 * row + 25, x = part == CGWKeyConfigListCtrl::kFirstKey ? 50 : 250;
    list.OnButtonDown(1, 0, x, y);
    list.OnButtonUp(1, 0, x, y);
    ASSERT_TRUE(list.IsWaiting());
  }
  qvk::NKeyMapSlot Slot(int action, int slot) const { return mapper->GetKeyMapEntry(uint16_t(action))->m_Slot[slot]; }

  InputSteps steps;
  qvk::TNref_ptr<qvk::CNKeyMapper> mapper, other;
  CGameInterfaceCl game;
  qvk::CNKeyMapperManager* mappers = nullptr;
  uitest::LogWindow* parent = nullptr;
  CGWKeyConfigListCtrl list;
};

TEST_F(KeyList, AModifierAloneKeepsWaitingAndShiftZIsKey44WithBit1) {
  WaitOn(1, CGWKeyConfigListCtrl::kSecondKey);
  PressKeys({kDikLShift});
  EXPECT_TRUE(list.IsWaiting());
  PressKeys({kDikLShift, BYTE(kZ)});
  EXPECT_FALSE(list.IsWaiting());
  EXPECT_EQ(Slot(1, 1).m_wKey, kZ);
  EXPECT_EQ(Slot(1, 1).m_wFlags, 1);
  EXPECT_EQ(Slot(1, 0).m_wKey, kB) << "the other slot keeps its key";
}

TEST_F(KeyList, ReservedAndTakenKeysAreRefusedAndTheSlotsOwnKeyIsTakenAgain) {
  WaitOn(0, CGWKeyConfigListCtrl::kFirstKey);
  PressKeys({kDikLCtrl, BYTE(kM)});
  EXPECT_FALSE(list.IsWaiting());
  EXPECT_EQ(Slot(0, 0).m_wKey, kA) << "Ctrl+M is the system's";
  EXPECT_EQ(list.FindChildByCtrlID(CGWKeyConfigListCtrl::kConflictBoxId), nullptr);

  WaitOn(0, CGWKeyConfigListCtrl::kFirstKey);
  PressKeys({BYTE(kD)});
  EXPECT_EQ(Slot(0, 0).m_wKey, kA) << "D belongs to the other command set";
  auto* box = dynamic_cast<CGWModelessMsgBox*>(list.FindChildByCtrlID(CGWKeyConfigListCtrl::kConflictBoxId));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetType(), 0x211u);
  EXPECT_EQ(box->GetOwner(), &list) << "the answer comes back to the list";

  WaitOn(0, CGWKeyConfigListCtrl::kFirstKey);
  PressKeys({BYTE(kA)});
  EXPECT_EQ(Slot(0, 0).m_wKey, kA);
  WaitOn(0, CGWKeyConfigListCtrl::kFirstKey);
  PressKeys({BYTE(kC)});
  EXPECT_EQ(Slot(0, 0).m_wKey, kC) << "a free key is taken";
}

TEST_F(KeyList, ARowIsADarkBoxWithSevenWhiteLines) {
  const std::vector<uint32_t> frame = DrawUi();
  RECT client;
  list.GetClientRect(&client);
  list.ClientToScreenRect(&client);
  const LONG l = client.left, t = client.top, r = l + 448, b = t + 32;
  auto at = [&](LONG x, LONG y) { return frame[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; };
  for (auto [x, y] : std::vector<std::pair<LONG, LONG>>{{l + 100, t},        {l + 100, b - 1}, {l, t + 8},
                                                        {r - 1, t + 8},      {r - 48, t + 8},  {l + 100, t + 16},
                                                        {l + 200, t + 24},   {l + 420, t + 16}})
    EXPECT_EQ(at(x, y), 0xFFFFFFu) << x - l << "," << y - t;
  EXPECT_NE(at(l + 200, t + 8), 0xFFFFFFu) << "the slot line starts under the name";
  // Inside the box the half-dark fill over the background, none between rows.
  const uint32_t bg = 0x102030, half = ((0x10 / 2) << 16) | ((0x20 / 2) << 8) | (0x30 / 2);
  const uint32_t inside = at(l + 150, t + 30);
  EXPECT_NEAR(double(inside >> 16 & 0xFF), double(half >> 16 & 0xFF), 1.0);
  EXPECT_NEAR(double(inside & 0xFF), double(half & 0xFF), 1.0);
  EXPECT_EQ(at(l + 150, t + 34), bg) << "a row's box is 4 pixels shorter than the row";
}

}  // namespace
