// The numeric keypad: a count typed with its buttons, bounded by the minimum
// and maximum on OK, eight digits at most; exactly one OK or CANCEL reaches
// the owner, and the keypad then goes away by itself.
#include <gtest/gtest.h>

#include "../ui/UiInputFixture.h"
#include "CGWNumInputFrame.h"
#include "NotifyRecorder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using itemtest::NotifyRecorder;
using K = CGWNumInputFrame;

// Relies on the ten digit buttons having consecutive ids, so D(7) is kDigit0 + 7; digit must stay
// within 0 to 9.
constexpr uint32_t D(int digit) { return K::kDigit0 + static_cast<uint32_t>(digit); }

// Each test opens its keypads against one recording owner. A keypad answers through OnCommand on
// that owner, so the tests judge it by the recorded notices and by its entry text.
class NumInput : public uitest::UiInputFixture {
 protected:
  void SetUp() override {
    owner = std::make_unique<NotifyRecorder>();
    // Other codes fall through to CGWBase and leave no notice, so an empty list means that neither
    // OK nor CANCEL arrived.
    owner->m_watch = {GW_NM_NUMINPUT_OK, GW_NM_NUMINPUT_CANCEL};
    ASSERT_TRUE(owner->Create(&Ui(), nullptr, 0, 0, 300, 300, GWS_VISIBLE | GWS_POPUP, 0, nullptr, nullptr, 7, 0, 0));
  }
  // The owner is a fixture member and is destroyed only after TearDown, so the windows are taken
  // down while it still exists.
  void TearDown() override { Ui().Term(); }

  // The caller gets a raw pointer but must not delete it: once created, the keypad frees itself
  // when pending windows are destroyed. Only a keypad whose creation failed is deleted here, and
  // the caller then sees null.
  K* Open(int32_t min, int32_t max, int32_t value, int x = 200, int y = 100) {
    auto* pad = new K;
    if (!pad->CreatePopup(&Ui(), nullptr, x, y, K::kPopupStyle, 0, nullptr, owner.get(), 0)) {
      delete pad;
      return nullptr;
    }
    pad->SetRange(min, max, value);
    return pad;
  }
  // Hands the keypad a button's click notification directly, without mouse or hit test. It is
  // handled before the call returns, which is why tests can read the entry straight afterwards
  // with no frame between.
  void Press(K* pad, uint32_t id) { pad->PostNotify(pad, GWBN_CLICKED, id, 0, 0, nullptr); }

  std::unique_ptr<NotifyRecorder> owner;
};

TEST_F(NumInput, ButtonsEditTheEntryAndOkAcceptsOnlyAValueInsideTheRange) {
  // An OK outside the range only corrects the entry: 600 against a maximum of 500 becomes 500 and
  // nothing is sent, so a second OK is needed to accept it.
  const struct {
    const char* name;
    int32_t min, max, value;
    std::vector<uint32_t> presses;
    const char16_t* entry;   // after the presses
    bool accepted;           // an OK reached the owner
    int32_t acceptedValue;
  } cases[] = {
      {"range of one value", 1, 1, 1, {K::kOk}, u"1", true, 1},
      {"below the minimum is raised and waits", 1, 500, 0, {K::kOk}, u"1", false, 0},
      {"a second OK takes the raised value", 1, 500, 0, {K::kOk, K::kOk}, u"1", true, 1},
      {"above the maximum is lowered and waits", 0, 500, 0, {D(6), D(0), D(0), K::kOk}, u"500", false, 0},
      {"the first digit replaces the starting value", 0, 999, 40, {D(7), D(2)}, u"72", false, 0},
      {"leading zeros vanish", 0, 999, 0, {K::kClear, D(0), D(5)}, u"5", false, 0},
      {"digits after MAX replace it", 0, 500, 10, {K::kMax, D(3)}, u"3", false, 0},
      {"MIN then OK", 25, 500, 100, {K::kMin, K::kOk}, u"25", true, 25},
      {"a ninth digit changes nothing", 0, 99999999, 0,
       {D(9), D(9), D(9), D(9), D(9), D(9), D(9), D(9), D(5)}, u"99999999", false, 0},
      {"eight digits accepted", 0, 99999999, 0,
       {D(1), D(2), D(3), D(4), D(5), D(6), D(7), D(8), D(9), K::kOk}, u"12345678", true, 12345678},
      {"BS drops the last digit", 0, 999, 123, {K::kBack}, u"12", false, 0},
      {"BS on the only digit leaves 0", 0, 999, 7, {K::kBack}, u"0", false, 0},
      {"CLR leaves 0", 0, 999, 321, {K::kClear}, u"0", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    owner->m_notices.clear();
    K* pad = Open(c.min, c.max, c.value);
    ASSERT_NE(pad, nullptr);
    for (uint32_t id : c.presses) Press(pad, id);
    // Still readable after an accepted OK, because the keypad is only marked for destruction until
    // DestroyPendingWindows runs.
    EXPECT_EQ(std::u16string(pad->EntryText()), c.entry);
    if (c.accepted) {
      ASSERT_EQ(owner->Codes(), std::vector<uint32_t>{GW_NM_NUMINPUT_OK});
      EXPECT_EQ(static_cast<int32_t>(owner->m_notices[0].a), c.acceptedValue);
      EXPECT_EQ(owner->m_notices[0].sender, pad);
      EXPECT_TRUE(Ui().IsDestroyPending(pad));
    } else {
      EXPECT_TRUE(owner->m_notices.empty());
      EXPECT_FALSE(Ui().IsDestroyPending(pad));
      // Closes a keypad that is still open, so that the next case starts without it. This CANCEL
      // is recorded too, but the list is cleared at the top of the loop.
      Press(pad, K::kCancel);
    }
    Ui().DestroyPendingWindows();  // the keypad deletes itself here
  }
}

TEST_F(NumInput, BackspaceOnAnEmptyEntryChangesNothing) {
  K* pad = Open(0, 10, 5);
  ASSERT_NE(pad, nullptr);
  // The text is set directly because BS and CLR both leave at least a 0, so the buttons tested
  // above never produce an empty entry.
  pad->FindChildByCtrlID(K::kEntry)->SetText(u"");
  Press(pad, K::kBack);
  EXPECT_EQ(std::u16string(pad->EntryText()), u"");
  Press(pad, K::kOk);  // an empty entry reads 0
  ASSERT_EQ(owner->Codes(), std::vector<uint32_t>{GW_NM_NUMINPUT_OK});
  EXPECT_EQ(owner->m_notices[0].a, 0u);
}

TEST_F(NumInput, CancelAndACloseRequestFromTheOwnerBothAnswerCancelOnce) {
  for (bool closeRequest : {false, true}) {
    SCOPED_TRACE(closeRequest ? "close request" : "CANCEL");
    owner->m_notices.clear();
    K* pad = Open(0, 10, 3);
    ASSERT_NE(pad, nullptr);
    if (closeRequest) {
      // Code 1 with the owner as sender is the close request; the owner must still get its CANCEL
      // notice, just as from the button.
      owner->PostNotify(pad, 1, 0, 0, 0, owner.get());
    } else {
      Press(pad, K::kCancel);
    }
    EXPECT_EQ(owner->Codes(), std::vector<uint32_t>{GW_NM_NUMINPUT_CANCEL});
    EXPECT_TRUE(Ui().IsDestroyPending(pad));
    Ui().DestroyPendingWindows();
  }
}

TEST_F(NumInput, OpensInsideTheRightAndBottomEdgesButNotTheLeftAndTop) {
  const struct {
    int x, y, left, top;
  } cases[] = {{790, 590, 800 - 124, 600 - 168}, {-20, -30, -20, -30}, {676, 432, 676, 432}};
  // With an 800 x 600 screen, x = 790 would end at 914 and is pulled back to 676. The last case
  // ends exactly on both edges (676 + 124 = 800, 432 + 168 = 600) and stays put.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    K* pad = Open(0, 1, 0, c.x, c.y);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->WindowRect().left, c.left);
    EXPECT_EQ(pad->WindowRect().top, c.top);
    EXPECT_EQ(pad->WindowRect().right - pad->WindowRect().left, 124);
    EXPECT_EQ(pad->WindowRect().bottom - pad->WindowRect().top, 168);
    Press(pad, K::kCancel);
    Ui().DestroyPendingWindows();
  }
}

// Unlike Press, these clicks go through screen coordinates and hit testing, so the button
// positions matter as well.
TEST_F(NumInput, ClicksOnTheKeypadsFaceReachItsButtonsAndOkReachesTheOwner) {
  K* pad = Open(0, 100, 0, 200, 100);
  ASSERT_NE(pad, nullptr);
  const RECT& c = pad->ClientRectScreen();
  // "4" at (10, 54), "2" at (32, 78), OK at (10, 128).
  Click(c.left + 10 + 9, c.top + 54 + 10);
  Click(c.left + 32 + 9, c.top + 78 + 10);
  // The 4 replaces the starting 0 and the 2 is appended.
  EXPECT_EQ(std::u16string(pad->EntryText()), u"42");
  EXPECT_EQ(pad->HitTest(POINT{c.left + 70, c.top + 150}), GW_HT_CAPTION);  // a free spot drags the keypad
  EXPECT_EQ(pad->HitTest(POINT{c.left - 1, c.top}), GW_HT_NONE);
  Click(c.left + 10 + 25, c.top + 128 + 10);  // the keypad is gone after this frame
  ASSERT_EQ(owner->Codes(), std::vector<uint32_t>{GW_NM_NUMINPUT_OK});
  // Checked on the owner's record alone, since pad no longer points to a live window here.
  EXPECT_EQ(owner->m_notices[0].a, 42u);
}

}  // namespace
