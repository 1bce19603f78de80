// The select frame: one button per choice, 256 wide at least, stacked 4
// apart and centred on the 800 x 600 screen; a click answers the server with
// 213 (its two reply values and the choice's value) or a waiting script, and
// hides the frame. The server's choice message (212) fills it.
#include <gtest/gtest.h>

#include "../ui/CellFont.h"
#include "CGWButtonCtrl.h"
#include "CGWDesktop.h"
#include "CGWSelectFrame.h"
#include "Event/CEventExFuncCl.h"
#include "CGWUISystem.h"
#include "NetContextFixture.h"
#include "StatusWindowOwners.h"
#include "loopback/SelfCheckChoice.h"
#include "net/WireBytes.h"

#include <Net_LeBytes.h>

#include <ZivA_CNFontManager.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using nettest::WireBytes;

// The bytes of both ids differ from one another, so a swapped or shifted field shows in the
// message comparison.
constexpr uint64_t kOwnId = 0x1122334455667788;
constexpr uint32_t kFloor = 0x0A0B0C0D;
constexpr int kButtonH = 24;  // the UI's standard control height, above the font's 16

// Runs the frame in a UI system of 800 x 600 on top of the network fixture, so that one test can
// check both the layout and the message a click sends.
class SelectFrame : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    hooks.m_Own.m_qwId = kOwnId;
    hooks.m_Own.m_dwFloorId = kFloor;
    // Every full-width character is 16 pixels wide in this font, which lets the tests work out
    // button widths by hand.
    uitest::UseCellFont(gi);
    // The desktop is handed to the UI system with Init and is not deleted here, unlike the frame.
    desktop = new CGWDesktop;
    desktop->InitScreenWindow(ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
    ASSERT_TRUE(ui->Init(nullptr, desktop));
    frame = new CGWSelectFrame;
    ASSERT_TRUE(frame->Create(ui.get(), nullptr, 440, 3, 100, 52, 0x104102, 0, nullptr, nullptr, 22, 0, 0));
    frame->SetFontID(uitest::kCellFontID);
  }
  void TearDown() override {
    // The frame's window is destroyed first, then the object, and both while the UI system still
    // runs.
    frame->DestroyWindow();
    delete frame;
    ui->Term();
    NetContextFixture::TearDown();
  }
  // Gives the place in the frame's client area. The button is used unchecked, so call this after
  // Open and with n below the number of choices.
  RECT ButtonRect(size_t n) const {
    RECT rc;
    frame->Choices()[n].m_pButton->GetWindowRect(&rc);
    frame->ScreenToClientRect(&rc);
    return rc;
  }
  // Stands for a mouse click by sending the button's notice to the frame; a choice is known by its
  // control id, the first id plus its index. The tests read the outcome straight after the call.
  void Click(size_t n) {
    frame->PostNotify(frame, GWBN_CLICKED, CGWSelectFrame::kFirstChoiceId + n, 0, 0,
                      frame->Choices()[n].m_pButton);
  }
  static void ExpectRect(const RECT& rc, int l, int t, int r, int b) {
    EXPECT_EQ(rc.left, l);
    EXPECT_EQ(rc.top, t);
    EXPECT_EQ(rc.right, r);
    EXPECT_EQ(rc.bottom, b);
  }

  std::unique_ptr<CGWUISystem> ui = std::make_unique<CGWUISystem>(800, 600);
  CGWDesktop* desktop = nullptr;
  CGWSelectFrame* frame = nullptr;
};

TEST_F(SelectFrame, ShortChoicesStackIn256WideButtonsCentredOnTheScreen) {
  frame->AddChoice(u"はい", 1, true);
  frame->AddChoice(u"いいえ", 2, true);
  frame->AddChoice(u"やめる", 3, false);
  ASSERT_TRUE(frame->Open(5, 6));
  for (size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    // Each button is 24 high with a gap of 4, so the tops are 0, 28 and 56.
    const int top = static_cast<int>(n) * (kButtonH + 4);
    ExpectRect(ButtonRect(n), 0, top, 256, top + kButtonH);
    EXPECT_EQ(frame->Choices()[n].m_pButton->GetCtrlID(), 1000 + n);
  }
  // A choice added as not enabled still gets its button and its place, but the button is disabled.
  EXPECT_EQ(frame->Choices()[2].m_pButton->GetStyle() & GWS_DISABLED, GWS_DISABLED);
  EXPECT_EQ(frame->Choices()[0].m_pButton->GetStyle() & GWS_DISABLED, 0u);
  // T = 3 x 28 - 4 = 80: the client (272, 260)-(528, 340).
  ExpectRect(frame->ClientRectScreen(), 272, 260, 528, 340);
}

TEST_F(SelectFrame, AWideChoiceWidensEveryButton) {
  frame->AddChoice(std::u16string(20, u'あ').c_str(), 1, true);  // 20 x 16 = 320 pixels
  frame->AddChoice(u"no", 2, true);
  ASSERT_TRUE(frame->Open(0, 0));
  ExpectRect(ButtonRect(0), 0, 0, 320, kButtonH);
  ExpectRect(ButtonRect(1), 0, 28, 320, 28 + kButtonH);
  // Two buttons make 2 x 28 - 4 = 52 in height, so the client starts at (800 - 320) / 2 = 240 and
  // (600 - 52) / 2 = 274.
  ExpectRect(frame->ClientRectScreen(), 240, 274, 560, 326);
}

TEST_F(SelectFrame, AClickAnswersTheServerWithBothReplyValuesAndTheChoicesValue) {
  EnterRoom();
  frame->AddChoice(u"はい", 0x31, true);
  frame->AddChoice(u"いいえ", 0x32, true);
  // The two values are handed back unchanged in the answer, after the own id and the floor.
  ASSERT_TRUE(frame->Open(0xA1A2A3A4, 0xB1B2B3B4));
  frame->ShowWindow(GW_SW_NORMAL);
  Click(1);
  EXPECT_EQ(frame->GetStyle() & GWS_VISIBLE, 0u);
  EXPECT_TRUE(frame->IsAnswered());
  // The message travels over a connection, so the test waits for it to arrive.
  ASSERT_TRUE(Until([&] { return !GameMessages(213).empty(); }));
  // 12 bytes of head, 8 of id and four 32-bit values make the 36 in the head; the last value
  // belongs to the clicked second choice.
  const std::vector<uint8_t> expected = WireBytes()
                                            .Head(0, 213, 36)
                                            .At(12)
                                            .U64(kOwnId)
                                            .U32(kFloor)
                                            .U32(0xA1A2A3A4)
                                            .U32(0xB1B2B3B4)
                                            .U32(0x32)
                                            .bytes;
  EXPECT_EQ(nettest::WithNumber(GameMessages(213).front()), expected);
  // The next choice starts a new list.
  frame->AddChoice(u"つぎ", 9, true);
  ASSERT_EQ(frame->Choices().size(), 1u);
  EXPECT_EQ(frame->Choices()[0].m_strText, u"つぎ");
}

TEST_F(SelectFrame, AWaitingScriptTakesTheValueAndNothingIsSent) {
  // The room is entered so that a message sent by mistake could reach the server and be seen.
  EnterRoom();
  // The frame is the scripts' selection window once it exists.
  ASSERT_EQ(GetEventSelectWindow(), frame);
  CEventExFuncCl waiter;
  frame->AddChoice(u"A", 10);
  frame->AddChoice(u"B", 20);
  // OpenFor shows the frame by itself, while the test above calls ShowWindow after Open.
  ASSERT_TRUE(frame->OpenFor(&waiter));
  // The mark is set by hand in place of a running script; the click has to clear it and leave the
  // value.
  waiter.m_bSelectPending = true;
  EXPECT_NE(frame->GetStyle() & GWS_VISIBLE, 0u);
  Click(1);
  EXPECT_FALSE(waiter.m_bSelectPending);
  EXPECT_EQ(waiter.m_nSelectResult, 20);
  // Time is given for a message to arrive, as an empty list straight after the click would prove
  // nothing.
  Settle();
  EXPECT_TRUE(GameMessages(213).empty());
}

// A choice record (171): head, 40 units of text from 4, value at 84, enabled byte at 88; 92 bytes.
WireBytes& Choice(WireBytes& m, const std::u16string& text, uint32_t value, uint8_t enabled) {
  // The second field is the record's length in units of 4 bytes: 23 x 4 = 92. The text may have 40
  // units at most, because a longer one would make the unsigned fill length wrap.
  m.U16(171).U16(23).Text16(text).Zeros(80 - 2 * text.size()).U32(value).U8(enabled).Zeros(3);
  return m;
}

TEST_F(SelectFrame, TheServersChoiceRecordsFillTheFrameAndOtherRecordsAreSkipped) {
  WireBytes m;
  // 12 + 8 + 4 x 3 = 32 bytes come before the first record.
  m.Head(0, 212, 0).At(12).U64(kOwnId).U32(kFloor).U32(7).U32(8);
  Choice(m, u"北へ", 100, 1);
  // Its length of 2 units covers 8 bytes, and the reader must step over exactly these to find the
  // second choice.
  m.U16(99).U16(2).U32(0xDEADBEEF);  // another record
  Choice(m, u"南へ", 200, 0);
  // A record of type 0 closes the list, with a length of one unit for its own 4 bytes.
  m.U16(0).U16(1);
  // The length goes in last, low byte first, once all records are there: 32 + 92 + 8 + 92 + 4 =
  // 228.
  m.bytes[3] = static_cast<uint8_t>(m.bytes.size());
  m.bytes[4] = static_cast<uint8_t>(m.bytes.size() >> 8);
  ASSERT_TRUE(AddServerChoices(*frame, m.bytes.data(), m.bytes.size()));
  const auto& choices = frame->Choices();
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].m_strText, u"北へ");
  EXPECT_EQ(choices[0].m_dwValue, 100u);
  EXPECT_EQ(choices[0].m_byEnabled, 1);
  EXPECT_EQ(choices[1].m_strText, u"南へ");
  EXPECT_EQ(choices[1].m_dwValue, 200u);
  EXPECT_EQ(choices[1].m_byEnabled, 0);
  frame->ClearChoices();
  // The size passed in counts, not the length in the head: cut to 32, the same bytes hold no
  // record.
  EXPECT_FALSE(AddServerChoices(*frame, m.bytes.data(), 32)) << "a message of 32 bytes holds no choice";
}

}  // namespace

namespace {

TEST_F(SelectFrame, TheLoopbackServersSelfCheckChoiceOpensTwoChoices) {
  // The own character (kOwnId) checks itself: 198 with the asker at 12 and the checked actor at 24.
  const std::vector<uint8_t> check =
      WireBytes().Head(0, 198, 48).At(12).U64(kOwnId).U32(kFloor).U64(kOwnId).Zeros(16).bytes;
  const std::vector<uint8_t> choice = loopback::SelfCheckChoice(check, kFloor);
  // The head part of 32, two choice records and the closing record of 4 make 220 bytes.
  ASSERT_EQ(choice.size(), 32u + 2 * 92 + 4);
  EXPECT_EQ(qvk::NGetLE16(&choice[1]), 212);
  EXPECT_EQ(qvk::NGetLE16(&choice[3]), choice.size());
  EXPECT_EQ(qvk::NGetLE64(&choice[12]), kOwnId);
  EXPECT_EQ(qvk::NGetLE32(&choice[20]), kFloor);
  // The server's bytes go through the same reader as the hand-made message, so both sides must
  // agree on the layout.
  ASSERT_TRUE(AddServerChoices(*frame, choice.data(), choice.size()));
  ASSERT_EQ(frame->Choices().size(), 2u);
  EXPECT_EQ(frame->Choices()[0].m_strText, u"ひと休みする");
  EXPECT_EQ(frame->Choices()[1].m_dwValue, 2u);
  // Another actor's check is the player menu's: no choice.
  std::vector<uint8_t> other = check;
  // One flipped bit in the checked actor's id makes it differ from the asker's.
  other[24] ^= 1;
  EXPECT_TRUE(loopback::SelfCheckChoice(other, kFloor).empty());
}

}  // namespace
