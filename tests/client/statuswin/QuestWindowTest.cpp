// The quest window: the server's offer (279) fills the title, the time
// limit, the description and the companion and sizes the window for at
// least four lines; the details and minimised states place their controls;
// a short offer is dropped; decline resets the page.
#include <gtest/gtest.h>

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"
#include "CGWFonts.h"
#include "CGWPenInfo.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "PlayContextFixture.h"

#include <Net_LeBytes.h>
#include <ZivA_CNFont.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Message 279 as its table lays it out: header, 76 unread bytes, title at
// 88, description at 152, then level, job, limit, reward limit, values A and B.
std::vector<uint8_t> Offer(const std::u16string& title, const std::u16string& text, uint32_t level, uint32_t job,
                           uint32_t limitMs, uint32_t valueA, uint32_t valueB) {
  std::vector<uint8_t> m(532, 0);
  qvk::NPutLE16(m.data() + 2, 279);
  qvk::NPutLE16(m.data() + 4, 532);
  for (size_t i = 0; i < title.size(); ++i) qvk::NPutLE16(m.data() + 88 + 2 * i, title[i]);
  for (size_t i = 0; i < text.size(); ++i) qvk::NPutLE16(m.data() + 152 + 2 * i, text[i]);
  qvk::NPutLE32(m.data() + 508, level);
  qvk::NPutLE32(m.data() + 512, job);
  qvk::NPutLE32(m.data() + 516, limitMs);
  qvk::NPutLE32(m.data() + 520, 3);
  qvk::NPutLE32(m.data() + 524, valueA);
  qvk::NPutLE32(m.data() + 528, valueB);
  return m;
}

TEST(QuestTimeText, PrefixByStateAndDashesWithoutALimit) {
  EXPECT_EQ(CGWPenInfo::TimeText(CGWPenInfo::kOffer, false, 3723), u"制限時間 01:02:03");
  EXPECT_EQ(CGWPenInfo::TimeText(CGWPenInfo::kOffer, true, 0), u"制限時間 --:--:--");
  EXPECT_EQ(CGWPenInfo::TimeText(CGWPenInfo::kDetails, false, 59), u"残り 00:00:59");
  EXPECT_EQ(CGWPenInfo::TimeText(CGWPenInfo::kDetails, true, 0), u"残り --:--:--");
}

class QuestWindow : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    quest = manager->GetPenInfoFrm();
    ASSERT_NE(quest, nullptr);
  }
  void TearDown() override {
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  static bool Shown(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  static int LineHeight() {
    int w = 0, h = 0;
    if (qvk::CNFont* font = GWFontOf(7)) font->GetTextExtentW(u"0", -1, 0, &w, &h);
    return h;
  }

  CGWUIManager* manager = nullptr;
  CGWPenInfo* quest = nullptr;
};

TEST_F(QuestWindow, AnOfferFillsAndSizesTheWindow) {
  EXPECT_FALSE(Shown(*quest));
  const auto offer = Offer(u"薬草集め", u"薬草を三つ", 7, 8, 3723000, 11, 22);
  ASSERT_TRUE(quest->RecvQuestInfo(offer.data(), offer.size()));
  EXPECT_TRUE(Shown(*quest));
  EXPECT_EQ(quest->GetState(), CGWPenInfo::kOffer);
  EXPECT_EQ(quest->Title().Text(), u"『薬草集め』");
  EXPECT_EQ(quest->Time().Text(), u"制限時間 01:02:03");
  ASSERT_EQ(quest->Companion().GetLineCount(), 2);
  EXPECT_EQ(std::u16string(quest->Companion().GetLine(1).m_strText), u"LV:7  ") << "job 8 adds no name";
  const RECT& w = quest->WindowRect();
  EXPECT_EQ(w.right - w.left, 300);
  EXPECT_EQ(w.bottom - w.top, 4 * LineHeight() + 146) << "two lines size it for four";
  EXPECT_TRUE(Shown(quest->Button(CGWPenInfo::kAccept)));
  EXPECT_FALSE(Shown(quest->Button(CGWPenInfo::kGiveUp)));
  EXPECT_EQ(quest->ValueA(), 11u);
  EXPECT_EQ(quest->ValueB(), 22u);
}

// The description is drawn byte by byte: its line breaks and a text wider
// than the box make rows of their own under the heading "依頼内容".
TEST_F(QuestWindow, TheDescriptionKeepsItsLineBreaksAndWraps) {
  const struct {
    const char16_t* text;
    int rows;  // at least, with the heading
  } cases[] = {
      {u"一\n二\n三\n四\n五", 6},
      {u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん", 3},
  };
  uitest::CellFontScope fonts(*g_pGameInterface);  // 16-pixel cells: 18 characters a row of the box
  for (const auto& c : cases) {
    const auto offer = Offer(u"t", c.text, 1, 1, 1000, 0, 0);
    ASSERT_TRUE(quest->RecvQuestInfo(offer.data(), offer.size()));
    quest->Description().UpdateLayout();
    EXPECT_GE(quest->Description().GetTotalRow(), c.rows) << c.rows;
  }
}

TEST_F(QuestWindow, ALimitAboveTheBoundShowsDashes) {
  const auto offer = Offer(u"t", u"d", 1, 1, 100000000, 0, 0);
  ASSERT_TRUE(quest->RecvQuestInfo(offer.data(), offer.size()));
  EXPECT_EQ(quest->Time().Text(), u"制限時間 --:--:--");
  EXPECT_EQ(std::u16string(quest->Companion().GetLine(1).m_strText), u"LV:1  戦士");
}

TEST_F(QuestWindow, AShortOfferIsDroppedAndDeclineResets) {
  auto offer = Offer(u"t", u"d", 1, 1, 1000, 5, 6);
  EXPECT_FALSE(quest->RecvQuestInfo(offer.data(), 531));
  EXPECT_FALSE(Shown(*quest));
  ASSERT_TRUE(quest->RecvQuestInfo(offer.data(), offer.size()));
  quest->OnCommand(GWBN_CLICKED, CGWPenInfo::kFirstButtonId + CGWPenInfo::kDecline, 0, 0, nullptr);
  EXPECT_FALSE(Shown(*quest));
  EXPECT_EQ(quest->ValueA(), 0u);
  EXPECT_EQ(quest->ValueB(), 0xFFFFFFFFu);
  EXPECT_TRUE(quest->Title().Text().empty());
}

TEST_F(QuestWindow, DetailsAndMinimisedPlaceTheirControls) {
  const auto offer = Offer(u"t", u"d", 1, 1, 1000, 0, 0);
  ASSERT_TRUE(quest->RecvQuestInfo(offer.data(), offer.size()));
  quest->SetState(CGWPenInfo::kMinimised);
  EXPECT_EQ(quest->WindowRect().bottom - quest->WindowRect().top, 108);
  EXPECT_TRUE(Shown(quest->Button(CGWPenInfo::kDetail)));
  EXPECT_FALSE(Shown(quest->Button(CGWPenInfo::kMinimise)));
  quest->OnCommand(GWBN_CLICKED, CGWPenInfo::kFirstButtonId + CGWPenInfo::kDetail, 0, 0, nullptr);
  EXPECT_EQ(quest->GetState(), CGWPenInfo::kDetails);
  EXPECT_EQ(quest->WindowRect().bottom - quest->WindowRect().top, 4 * LineHeight() + 156);
  EXPECT_EQ(quest->Time().Text(), u"残り 00:00:01");
  EXPECT_TRUE(Shown(quest->Button(CGWPenInfo::kMinimise)));
  EXPECT_FALSE(Shown(quest->Button(CGWPenInfo::kAccept)));
}

}  // namespace
