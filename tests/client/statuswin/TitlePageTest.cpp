// The status window's title page in the running field: the list's three
// sections with their groups (by smallest order number, then name) and
// titles (by order), a missing definition left out and asked for, the set
// button's rules and the wear request (438).
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleStateCl.h"
#include "CGWCharaTitleFrame.h"
#include "CGWListBoxItem.h"
#include "CGWStatusWnd.h"
#include "CGWToolTipCtrl.h"
#include "CGWUISystem.h"
#include "CGWUIManager.h"
#include "MsgText.h"
#include "PlayerRecordRun.h"

namespace {

using playintest::PlayInTest;
using zorvtest::PlayerRecordRun;

// One title definition as a test spells it out, with the fields in the order Define writes them.
// In these tests kind 2 puts a title below the header of message 7511 and kind 0 below that of
// 7512. The description may be left out, as it matters just for the tooltip.
struct t_Def {
  uint32_t id;
  int32_t order;
  uint32_t kind;
  std::u16string category;
  std::u16string name;
  std::u16string description = {};
};

class TitlePage : public PlayInTest {
 protected:
  // The page is looked up after the field is entered. A fatal failure inside EnterField is turned
  // into a return here, so the lookups below never run on a half-built context.
  void SetUp() override {
    PlayInTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(EnterField());
    wnd = Context()->m_pUIManager->GetStatusWnd();
    ASSERT_NE(wnd, nullptr);
    own = Context()->m_pActorManager->GetOwnActor();
    page = &wnd->TitlePage();
  }
  // Packs the definitions into records and hands them to the title store without a server round
  // trip. A later call adds to the earlier ones: the missing-definition test defines 21, then 22,
  // and ends with both listed.
  void Define(const std::vector<t_Def>& defs) {
    PlayerRecordRun run;
    for (const t_Def& d : defs) {
      run.Rec(225).At(4).U32(d.id).U32(uint32_t(d.order)).U32(d.kind);
      // The two counts are one above the text's size, so 剣士 is written as 3.
      run.U32(uint32_t(d.category.size() + 1)).U32(uint32_t(d.name.size() + 1)).U32(0);
      run.Text(d.category).Text(d.name).Text(d.description);
    }
    const std::vector<uint8_t> answer = zorvtest::DefinitionAnswer(240, run.Bytes());
    Context()->m_pCharaTitles->Decode(answer.data(), answer.size());
  }
  // The tooltip the list shows over a row, empty when it shows none.
  std::u16string TipOver(int row) {
    CGWListBox& list = page->List();
    CGWUISystem* ui = Context()->m_pUISystem;
    CGWToolTipCtrl* tip = ui->GetToolTipCtrl();
    // Hidden first, so that the start time read at the end tells about this row and not about an
    // earlier one.
    tip->Hide();
    RECT rc;
    list.GetItemRect(&rc, row);
    // The row's rectangle comes in the list's client coordinates, while the hover point is set in
    // screen coordinates, two pixels inside the row's top left corner.
    list.ClientToScreenRect(&rc);
    const POINT pt{rc.left + 2, rc.top + 2};
    ui->SetToolTipState(&list, &pt, CGWUISystem::kToolTipHover);
    list.OnToolTip(CGWUISystem::kToolTipHide, 0, &list);
    list.OnToolTip(CGWUISystem::kToolTipShow, 0, &list);
    return tip->GetInfo().m_dwStartTime != 0 ? tip->GetInfo().m_strText : u"";
  }
  // The rows' texts from top to bottom with their leading spaces, so a comparison checks the
  // indentation as well as the order.
  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < page->List().GetCount(); ++i) lines.push_back(page->List().GetItem(i)->m_strText);
    return lines;
  }

  CGWStatusWnd* wnd = nullptr;
  CActorCl* own = nullptr;
  CGWCharaTitleFrame* page = nullptr;
};

// The headers stay even when their sections are empty, and a list without titles counts as
// complete because no definition is lacking.
TEST_F(TitlePage, NoTitlesGiveTheThreeHeadersAndADisabledSetButton) {
  CCharaTitleStateCl titles;
  page->SetData(&titles, u"");
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{GetMsgText(7510), GetMsgText(7511), GetMsgText(7512)}));
  EXPECT_NE(page->SetButton().GetStyle() & GWS_DISABLED, 0u);
  EXPECT_TRUE(page->List().IsComplete());
}

// The groups of kind 0 have the smallest orders 2 (no category), 3 (森) and 3 (街, from 3 and 9),
// and follow in that sequence. Title 15 gets no group line, yet is indented like the grouped
// titles.
TEST_F(TitlePage, SectionsGroupsAndOrders) {
  Define({{11, 5, 2, u"武", u"剣士"},
          {12, 1, 2, u"武", u"見習い"},
          {13, 3, 0, u"街", u"商人"},
          {14, 3, 0, u"森", u"狩人"},   // same smallest order as 街: by name
          {15, 2, 0, u"", u"旅人"},     // no category line
          {16, 9, 0, u"街", u"大商人"}});
  CCharaTitleStateCl titles;
  // The adding order must not show through: 16 goes in before 13, but 13 is listed first by its
  // order 3 against 9.
  for (uint32_t id : {16u, 15u, 14u, 13u, 12u, 11u}) titles.AddTitle(id, 0, 0);
  titles.Select(13);
  page->SetData(&titles, u"商人");
  const std::vector<std::u16string> expected = {
      GetMsgText(7510), GetMsgText(7511), u"  武",     u"    見習い", u"    剣士", GetMsgText(7512),
      u"    旅人",      u"  森",           u"    狩人", u"  街",       u"    商人", u"    大商人"};
  // 森 and 街 share order 3: 森 (U+68EE) sorts before 街 (U+8857).
  EXPECT_EQ(Lines(), expected);
  // Twelve lines hold six titles; the rest are three headers and three group lines.
  EXPECT_EQ(page->List().TitleCount(), 6u);
  EXPECT_EQ(page->List().GetCurSel(), 10) << "the worn title is selected";
  EXPECT_EQ(page->List().GetItem(10)->m_dwWord1, 13u);
  EXPECT_EQ(page->List().GetItem(9)->m_dwWord1, 0u) << "group lines carry no id";
  EXPECT_EQ(page->Current().Text(), u"商人");
  EXPECT_EQ(page->SetButton().GetStyle() & GWS_DISABLED, 0u);
}

// Title 22 is held without a definition, so the list shows just title 21 and reports itself
// incomplete until the definition has arrived and SetData has run again.
TEST_F(TitlePage, AMissingDefinitionIsLeftOutAndAskedFor) {
  Define({{21, 1, 0, u"", u"勇者"}});
  CCharaTitleStateCl titles;
  titles.AddTitle(21, 0, 0);
  titles.AddTitle(22, 0, 0);
  page->SetData(&titles, u"");
  EXPECT_FALSE(page->List().IsComplete());
  EXPECT_EQ(page->List().TitleCount(), 1u);
  EXPECT_TRUE(Until([&] { return !GameMessages(239).empty(); }, 200)) << "the definition is asked for";
  Define({{22, 2, 0, u"", u"魔王"}});
  page->SetData(&titles, u"");
  EXPECT_TRUE(page->List().IsComplete());
  EXPECT_EQ(page->List().TitleCount(), 2u);
}

// Title 43 has no definition and gets no row, so the tooltips are tried on the remaining ones. The
// player-named title carries its own text and needs no definition.
TEST_F(TitlePage, TooltipsNameTheTitleAndWhoGaveThePlayerNamedOne) {
  Define({{41, 1, 0, u"武", u"剣士", u"剣の道を行く者"}, {42, 2, 0, u"武", u"拳士"}});
  CCharaTitleStateCl titles;
  titles.AddTitle(41, 0, 0);
  titles.AddTitle(42, 0, 0);
  titles.AddTitle(43, 0, 0);  // not defined yet
  ASSERT_TRUE(titles.SetPersonal(5, 6, u"友", u"名人", 0, 0));
  page->SetData(&titles, u"");
  // Pins the row numbers that the TipOver calls below rely on.
  ASSERT_EQ(Lines(), (std::vector<std::u16string>{GetMsgText(7510), u"  名人", GetMsgText(7511), GetMsgText(7512),
                                                  u"  武", u"    剣士", u"    拳士"}));
  EXPECT_EQ(TipOver(0), u"") << "a header has none";
  EXPECT_EQ(TipOver(4), u"") << "a group line has none";
  EXPECT_EQ(TipOver(1), u"名人 (友)") << "message 7517 with its two texts";
  EXPECT_EQ(TipOver(5), u"剣士\n剣の道を行く者");
  EXPECT_EQ(TipOver(6), u"拳士") << "no description";
}

// Both titles have no category, so they lie in neighbouring rows below the three headers: 31 in
// row 3, 32 in row 4. That is why worn + 1 reaches the other title.
TEST_F(TitlePage, TheSetButtonWearsAnotherTitleOnly) {
  Define({{31, 1, 0, u"", u"一"}, {32, 2, 0, u"", u"二"}});
  CCharaTitleStateCl titles;
  titles.AddTitle(31, 0, 0);
  titles.AddTitle(32, 0, 0);
  titles.Select(31);
  page->SetData(&titles, u"一");
  const int worn = page->List().GetCurSel();
  ASSERT_EQ(page->List().GetItem(worn)->m_dwWord1, 31u);
  page->OnCommand(GWLBN_PRESS, uintptr_t(worn), 0, 0, &page->List());
  EXPECT_NE(page->SetButton().GetStyle() & GWS_DISABLED, 0u) << "the worn title";
  page->OnCommand(GWBN_CLICKED, CGWCharaTitleFrame::kSetId, 0, 0, nullptr);
  // Ten frames give a wrongly sent request time to reach the server before its absence is checked.
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(438).empty()) << "the worn title is not asked for again";
  page->OnCommand(GWLBN_PRESS, uintptr_t(worn + 1), 0, 0, &page->List());
  // The test sets the list's selection itself, so the click that follows finds title 32 both
  // pressed and selected.
  page->List().SetCurSel(worn + 1);
  EXPECT_EQ(page->SetButton().GetStyle() & GWS_DISABLED, 0u);
  page->OnCommand(GWBN_CLICKED, CGWCharaTitleFrame::kSetId, 0, 0, nullptr);
  ASSERT_TRUE(Until([&] { return !GameMessages(438).empty(); }, 200));
  const std::vector<uint8_t> bytes = GameMessages(438).front().m_Bytes;
  ASSERT_EQ(bytes.size(), 28u);
  std::vector<uint8_t> expected(28, 0);
  // From byte 12 on the request holds the floor id in four bytes, the own uid in eight and the
  // title id in four, lowest byte first. A floor id of 0x0102 would give 02 at byte 12 and 01 at
  // byte 13. The bytes before 12 are left out of the comparison, apart from the message number
  // checked below.
  for (int i = 0; i < 4; ++i) expected[12 + i] = uint8_t(own->m_dwFloorId >> (8 * i));
  for (int i = 0; i < 8; ++i) expected[16 + i] = uint8_t(own->m_qwUid >> (8 * i));
  expected[24] = 32;
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.end()),
            std::vector<uint8_t>(expected.begin() + 12, expected.end()));
  EXPECT_EQ(qvk::NGetLE16(&bytes[1]), 438u);
}

}  // namespace
