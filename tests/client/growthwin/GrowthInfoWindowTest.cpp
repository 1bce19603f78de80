// The growth item information window over a UI system of its own, in the
// loopback game server's room: showing an item asks for its growth data
// (409, checked field by field), the answer (410, written by hand from its
// layout) fills the level, the attribute table, the promise and the meter,
// and the UI manager sends growth items here and every other item away.
#include "GrowthWindowFixture.h"

#include "CGWGrowthItemInfoFrame.h"
#include "CItemRecordCl.h"

#include <Net_LeBytes.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using questiontest::kOwnId;
using questiontest::ServerMessage;

std::unique_ptr<CItemRecordCl> Item(uint32_t keyWord, uint32_t flags, bool damaged, bool destroyed) {
  auto item = std::make_unique<CItemRecordCl>();
  t_ItemBase base;
  for (size_t i = 0; i < 4; ++i) base.m_Key.m_adwWords[i] = keyWord + uint32_t(i);
  base.m_dwSrcId = 9001;
  base.m_dwFlags = flags;
  base.m_dwKindCode = 0x2000;
  item->SetBase(base);
  // m_bBroken is what the table shows as damaged and m_bFlagB as destroyed. When both are set,
  // destroyed is shown.
  item->m_bBroken = damaged;
  item->m_bFlagB = destroyed;
  return item;
}

// 410: 34 promise, 92 copy limit, 96 copies, 108 people, 112 points (f32), 132 state.
ServerMessage Answer(float points, uint32_t state) {
  // The last field, the state at 132, takes 4 bytes, so 136 is the smallest complete answer.
  ServerMessage m(410, 136);
  m.Text(34, u"約束").U32(92, 5).U32(96, 2).U32(108, 3).U32(132, state);
  uint32_t bits;
  std::memcpy(&bits, &points, sizeof bits);
  m.U32(112, bits);
  return m;
}

// The frame starts hidden. ShowItem makes it visible and sends the 409, and a test then passes the
// 410 to RecvInfo itself, so nothing is filled in until the test chooses.
class GrowthInfoWindowTest : public growthwintest::GrowthWindowFixture {
 protected:
  void SetUp() override {
    GrowthWindowFixture::SetUp();
    frame = new CGWGrowthItemInfoFrame;
    ASSERT_TRUE(frame->Create(ui.get(), 0, 389, nullptr, 60));
    EXPECT_FALSE(frame->IsWindowVisible(false));
  }
  void TearDown() override {
    frame->DestroyWindow();
    delete frame;
    GrowthWindowFixture::TearDown();
  }
  // Reads the value column, column 1, from top to bottom, so a whole table can be compared in one
  // expectation.
  std::vector<std::u16string> Values() const {
    std::vector<std::u16string> values;
    for (int row = 0; row < CGWGrowthItemInfoFrame::kRows; ++row)
      values.push_back(frame->Table().GetCellText(row, 1));
    return values;
  }

  CGWGrowthItemInfoFrame* frame = nullptr;
};

TEST_F(GrowthInfoWindowTest, ShowingAnItemAsksForItsGrowthAndASecondAskCloses) {
  const auto item = Item(0x40, 0x30000, false, false);
  EXPECT_EQ(frame->ShowItem(item.get(), 3, 4, 0), 1);
  EXPECT_TRUE(frame->IsWindowVisible(false));
  // The second and third arguments of ShowItem form the owner id, 3 as the low word and 4 as the
  // high word.
  EXPECT_EQ(frame->OwnerId(), 0x0000000400000003ull);
  const auto sent = Sent(409);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& m = sent[0];
  ASSERT_EQ(m.size(), 52u);
  EXPECT_EQ(qvk::NGetLE64(&m[16]), kOwnId);
  EXPECT_EQ(qvk::NGetLE32(&m[32]), 3u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(qvk::NGetLE32(&m[36 + 4 * i]), 0x40u + i) << "key word " << i;

  const auto other = Item(0x80, 0x10000, false, false);
  frame->ShowItem(other.get(), 3, 4, 0);
  EXPECT_TRUE(frame->IsWindowVisible(false)) << "another item replaces the first";
  EXPECT_EQ(frame->Item().Key().m_adwWords[0], 0x80u);
  // Showing the item that is already on view works as a toggle. It closes the window, clears the
  // owner and sends no third request.
  frame->ShowItem(other.get(), 3, 4, 0);
  EXPECT_FALSE(frame->IsWindowVisible(false)) << "the same item again closes";
  EXPECT_EQ(frame->OwnerId(), CGWGrowthItemInfoFrame::kNoOwner);
  EXPECT_EQ(Sent(409).size(), 2u);
  const CItemRecordCl zero;
  frame->ShowItem(&zero, 0, 0, 0);
  EXPECT_EQ(Sent(409).size(), 2u) << "a zero key asks nothing";
}

TEST_F(GrowthInfoWindowTest, TheAnswerFillsLevelTableAndMeter) {
  struct Case {
    float points;
    uint32_t state;
    bool damaged, destroyed;
    uint32_t flags;
    std::vector<std::u16string> values;
    const char16_t* level;
  };
  const Case cases[] = {
      {250.0f,
       0,
       false,
       false,
       0x30000,
       {u"マスターアイテム", u"3 人", u"2 個", u"5 個", u"正常", u"250 %"},
       u"2"},
      {99.9f,
       2,
       false,
       false,
       0x10000,
       {u"コピーアイテム", u"3 人", u"2 個", u"5 個", u"unknown", u"99 %"},
       u"0"},
      {120.0f,
       3,
       true,
       false,
       0x10000,
       {u"コピーアイテム", u"3 人", u"2 個", u"5 個", u"損傷", u"120 %"},
       u"1"},
      {120.0f,
       3,
       true,
       true,
       0x10000,
       {u"コピーアイテム", u"3 人", u"2 個", u"5 個", u"破壊", u"120 %"},
       u"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    const auto item = Item(0x40, c.flags, c.damaged, c.destroyed);
    // All cases use the same key and owner. Without the reset and the hiding, the next ShowItem
    // could count as a second ask for the same item and close the window.
    frame->Reset();
    frame->ShowWindow(GW_SW_HIDE);
    frame->ShowItem(item.get(), 0, 0, 0);
    const ServerMessage answer = Answer(c.points, c.state);
    frame->RecvInfo(answer.Data(), answer.Size());
    EXPECT_EQ(Values(), c.values);
    EXPECT_EQ(frame->LevelText().Text(), c.level);
    // The meter takes whole points, cut from the float: 99.9 becomes 99, in step with the
    // percentage in the table.
    EXPECT_EQ(frame->Meter().Points(), int(c.points));
    ASSERT_EQ(frame->PromiseBox().GetLineCount(), 1);
  }
  for (const CGWMsgTextListCtrl* box : {&frame->PromiseBox(), &frame->EffectBox(), &frame->HintBox()})
    EXPECT_TRUE(box->IsWordWrap()) << "each box drawn a byte a step";
  frame->Reset();
  // Six empty strings stand for the six value cells, so a reset must clear each row and not only
  // the ones an answer changed.
  EXPECT_EQ(Values(), std::vector<std::u16string>(6)) << "a reset empties the values";
  EXPECT_EQ(frame->PromiseBox().GetLineCount(), 0);
  // At 135 bytes the state field lacks its last byte. The answer must be dropped as a whole,
  // leaving the cleared table as it was.
  const ServerMessage cut(410, 135);
  frame->RecvInfo(cut.Data(), cut.Size());
  EXPECT_EQ(Values(), std::vector<std::u16string>(6)) << "a short answer changes nothing";
}

TEST_F(GrowthInfoWindowTest, SizedOnlyVerticallyAndScrolledByRowsOfTwoLines) {
  RECT limits;
  // The rectangle holds limits and not a position: left and right are the least and greatest
  // width, top and bottom the least and greatest height. Equal widths of 248 leave only the height
  // free.
  frame->GetMinMaxSize(&limits);
  EXPECT_EQ(limits.left, 248);
  EXPECT_EQ(limits.right, 248);
  EXPECT_EQ(limits.top, 180);
  EXPECT_EQ(limits.bottom, 340);
  // The -1 names no row. It brings the scroll bar up to date with the contents still at row 0, and
  // the meter's top read below is the baseline for the shift.
  frame->UpdateScroll(-1);
  ASSERT_TRUE(frame->IsScrollBarVisible(GW_SB_VERT)) << "the contents are taller than the client area";
  const LONG top = frame->Meter().WindowRect().top;
  frame->UpdateScroll(1);
  EXPECT_EQ(frame->ScrollRow(), 1);
  // One scroll row is two font heights, so moving to row 1 lifts the contents by that much.
  EXPECT_EQ(frame->Meter().WindowRect().top, top - 2 * frame->GetFontHeight());
  // A row beyond the range is brought back to the maximum instead of being refused.
  frame->UpdateScroll(1000);
  EXPECT_EQ(frame->ScrollRow(), frame->GetScrollMax(GW_SB_VERT)) << "no further than the range's end";
}

}  // namespace
