// The carry window: its lines and button laid out in the UI font (font 7,
// 8 pixels a half-width and 16 a full-width character), the texts of each
// role, and the release button.
#include "PartyFixture.h"

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"

#include "CGWCarryFrame.h"
#include "CGWPlayWindows.h"
#include "CPlayHooksCl.h"

#include <ZivA_CNFontManager.h>

namespace {

using namespace partytest;

// Joins a fixture with the game and its link to one with a UI system, then fetches the carry
// window from the play windows that InitPlayMain creates.
class CarryFrameTest : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    // The cell font comes before the windows are created, because the widths and positions
    // expected below are measured in it.
    uitest::UseCellFont(gi);
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    carry = dynamic_cast<CGWCarryFrame*>(game->m_pUIManager->GetPlayWindow(kWndCarry));
    ASSERT_NE(carry, nullptr);
  }
  // The play windows go before the UI system that holds them, and the fonts are dropped last, when
  // no window is left to use them.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
    uitest::DropFonts(gi);
  }
  // A child's rectangle in the frame's client coordinates.
  RECT InFrame(const CGWBase& child) const {
    // GetWindowRect answers in screen coordinates, so the result is converted and does not depend
    // on where the frame stands.
    RECT rc;
    child.GetWindowRect(&rc);
    carry->ScreenToClientRect(&rc);
    return rc;
  }
  static void ExpectRect(const RECT& rc, int x, int y, int w, int h) {
    EXPECT_EQ(rc.left, x);
    EXPECT_EQ(rc.top, y);
    EXPECT_EQ(rc.right - rc.left, w);
    EXPECT_EQ(rc.bottom - rc.top, h);
  }
  CGWCarryFrame* carry = nullptr;
};

TEST_F(CarryFrameTest, HiddenAtStartWithItsLayout) {
  EXPECT_FALSE(carry->IsWindowVisible(false));
  // "○○○さん": five full-width cells; "におんぶされています。": eleven.
  ExpectRect(InFrame(carry->PartnerLine()), 8, 0, 80, 16);
  ExpectRect(InFrame(carry->RoleLine()), 8, 18, 176, 16);
  EXPECT_EQ(carry->ReleaseButton().Text(), u"おんぶ解除");
  RECT client;
  carry->GetClientRect(&client);
  const RECT button = InFrame(carry->ReleaseButton());
  // Five full-width characters of 16 pixels plus 16 pixels of margin make 96.
  EXPECT_EQ(button.right - button.left, 5 * 16 + 16);
  EXPECT_EQ(button.top, 40);
  EXPECT_EQ(button.left + (button.right - button.left) / 2, (client.right - client.left) / 2);
  EXPECT_EQ(carry->HitTest(POINT{0, 0}), GW_HT_CAPTION);
}

TEST_F(CarryFrameTest, EachRoleItsTextAndLongNamesAreNotCut) {
  // The widths follow from the cells: "ボブさん" is 4 * 16 = 64, "Bobさん" is 3 * 8 + 2 * 16 = 56, and
  // twenty full-width characters with "さん" are 22 * 16 = 352. Role 0 shows the same second line as
  // role 2.
  struct Case {
    int nRole;
    std::u16string partner, line1, line2;
    int w1, w2;
  } cases[] = {
      {1, u"ボブ", u"ボブさん", u"をおんぶしています。", 64, 160},
      {2, u"Bob", u"Bobさん", u"におんぶされています。", 56, 176},
      {0, std::u16string(20, u'長'), std::u16string(20, u'長') + u"さん", u"におんぶされています。", 352, 176},
  };
  // The cases share one frame without hiding it in between, so the lines must shrink as well as
  // grow: the first goes from 64 to 56 and then to 352.
  for (const Case& c : cases) {
    game->m_pPlayHooks->ShowCarryFrame(true, c.partner, c.nRole);
    EXPECT_TRUE(carry->IsWindowVisible(false));
    EXPECT_EQ(carry->PartnerLine().Text(), c.line1);
    EXPECT_EQ(carry->RoleLine().Text(), c.line2);
    EXPECT_EQ(InFrame(carry->PartnerLine()).right - InFrame(carry->PartnerLine()).left, c.w1);
    EXPECT_EQ(InFrame(carry->RoleLine()).right - InFrame(carry->RoleLine()).left, c.w2);
  }
  game->m_pPlayHooks->ShowCarryFrame(false, u"", 0);
  EXPECT_FALSE(carry->IsWindowVisible(false));
  EXPECT_EQ(carry->PartnerLine().Text(), std::u16string(20, u'長') + u"さん") << "texts stay until the next pair";
}

TEST_F(CarryFrameTest, ReleaseSendsOnlyInAPairAndAlwaysHides) {
  game->m_pUIManager->ShowCarryFrm(true, u"ボブ", 1);
  carry->OnCommand(GWBN_CLICKED, CGWCarryFrame::kReleaseButton, 0, 0, &carry->ReleaseButton());
  EXPECT_FALSE(carry->IsWindowVisible(false));
  EXPECT_TRUE(Sent(234).empty()) << "no pair";

  // The pair is known by the partner id of the own character and not by the role given to
  // ShowCarryFrm, which is 1 both times.
  hooks.m_Own.m_qwCarryPartnerId = kMateId;
  game->m_pUIManager->ShowCarryFrm(true, u"ボブ", 1);
  carry->OnCommand(GWBN_CLICKED, CGWCarryFrame::kReleaseButton, 0, 0, &carry->ReleaseButton());
  EXPECT_FALSE(carry->IsWindowVisible(false));
  ServerMessage expected(234, 28);
  expected.U32(12, kOwnFloor).U64(16, kOwnId);
  auto sent = Sent(234);
  ASSERT_EQ(sent.size(), 1u);
  // The number at byte 5 is overwritten in the copy of the sent message, so that the two messages
  // can be compared as a whole.
  qvk::NPutLE32(&sent[0][5], 0xFFFFFFFFu);  // the link numbers its messages
  EXPECT_EQ(sent[0], std::vector<uint8_t>(expected.Data(), expected.Data() + expected.Size()));
}

}  // namespace
