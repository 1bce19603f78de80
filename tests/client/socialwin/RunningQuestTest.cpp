// The quest window while the own party's quest runs: shown minimised with the
// time left and the companion when the quest arrives, rewards up to the icon
// limit, giving up (asked first for a quest with a time limit), and closed
// when the quest ends.
#include "../social/QuestWindowFixture.h"

#include "CGWModelessMsgBox.h"
#include "CGWPenInfo.h"
#include "CGWUIManager.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPenDataCl.h"

#include <Net_LeBytes.h>
#include <optional>

namespace {

using namespace partytest;

// Follows the quest window from the arrival of the party's quest to its end. Party sends a party
// state with or without a quest, which opens or closes the window, and Click presses one of its
// buttons through OnCommand. Giving up sends packet 281, at once for a quest without a time limit
// and otherwise only after the question box is answered with yes.
class RunningQuestTest : public QuestWindowFixture {
 protected:
  void SetUp() override {
    QuestWindowFixture::SetUp();
    // Becomes the LV:12 of the companion line.
    mate->GetStatus().m_dwWord0 = 12;
  }
  // The default of 3723 seconds is 1 * 3600 + 2 * 60 + 3, shown as 01:02:03.
  void Party(bool bQuest, int32_t nCode = 100, uint32_t dwSeconds = 3723) { SendParty(bQuest, nCode, dwSeconds); }
  std::vector<std::u16string> Companion() {
    std::vector<std::u16string> lines;
    for (int i = 0; i < quest->Companion().GetLineCount(); ++i) lines.push_back(quest->Companion().GetLine(i).m_strText);
    return lines;
  }
  // The buttons' control ids run on from kFirstButtonId, so the button's number is simply added.
  void Click(int button) { quest->OnCommand(GWBN_CLICKED, CGWPenInfo::kFirstButtonId + button, 0, 0, nullptr); }
};

TEST_F(RunningQuestTest, AQuestArrivingShowsTheWindowMinimised) {
  Party(true);
  EXPECT_TRUE(Visible(*quest));
  EXPECT_TRUE(quest->HasQuest());
  EXPECT_EQ(quest->GetState(), CGWPenInfo::kMinimised);
  EXPECT_EQ(quest->Time().Text(), u"残り 01:02:03");
  EXPECT_EQ(Companion(), (std::vector<std::u16string>{u"同伴NPC\n", u"相棒:LV:12  "}));
  RECT rc;
  quest->GetWindowRect(&rc);
  EXPECT_EQ(rc.bottom - rc.top, 108);
  Click(CGWPenInfo::kDetail);
  EXPECT_EQ(quest->GetState(), CGWPenInfo::kDetails);
  EXPECT_EQ(quest->Time().Text(), u"残り 01:02:03");
  // The quest's end closes and resets the window.
  Party(false);
  EXPECT_FALSE(Visible(*quest));
  EXPECT_FALSE(quest->HasQuest());
  EXPECT_EQ(quest->Time().Text(), u"");
}

TEST_F(RunningQuestTest, RewardsFillTheIconsUpToTheirLimit) {
  Party(true);
  CPenDataCl* pQuest = party->FindParty(kParty)->m_pQuest.get();
  ASSERT_NE(pQuest, nullptr);
  // Six entries, two more than there are icons. Each holds an id at byte 0 and a count at byte 4,
  // so entry 2 carries id 702 and count 3.
  for (uint32_t i = 0; i < 6; ++i) {
    t_PenItemOne entry{};
    qvk::NPutLE32(&entry[0], 700 + i);
    qvk::NPutLE32(&entry[4], i + 1);
    pQuest->m_Items.push_back(entry);
  }
  // The entries went straight into the quest's data, so the window has to be told to read them.
  quest->Refresh();
  ASSERT_EQ(quest->Rewards().GetItemCount(), 4) << "four icons at most";
  EXPECT_EQ(quest->Rewards().GetItem(2)->data[0], 702u);
  EXPECT_EQ(quest->Rewards().GetItem(2)->count, 3);
}

TEST_F(RunningQuestTest, GivingUpAQuestWithALimitAsksFirst) {
  Party(true);
  Click(CGWPenInfo::kGiveUp);
  CGWModelessMsgBox* box = quest->GiveUpBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCtrlID(), CGWPenInfo::kGiveUpBox);
  EXPECT_TRUE(Sent(281).empty());
  // Answer 2 is no and 1 is yes. The no sends nothing, and giving up has to be clicked again for a
  // new box.
  quest->OnCommand(GWN_MSGBOX_ANSWER, CGWPenInfo::kGiveUpBox, 2, 0, box);
  EXPECT_TRUE(Sent(281).empty()) << "answered no";
  Click(CGWPenInfo::kGiveUp);
  box = quest->GiveUpBox();
  ASSERT_NE(box, nullptr);
  quest->OnCommand(GWN_MSGBOX_ANSWER, CGWPenInfo::kGiveUpBox, 1, 0, box);
  const auto sent = Sent(281);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 28u);
  // The party's id stands at byte 12 and the own character's 8-byte id at 16; the last four of the
  // 28 bytes are not compared.
  EXPECT_EQ(U32At(sent[0], 12), kParty);
  EXPECT_EQ(U64At(sent[0], 16), kOwnId);
}

TEST_F(RunningQuestTest, AQuestWithoutLimitIsGivenUpAtOnce) {
  // Zero seconds here goes with a quest without limit: dashes for the time, and no question before
  // the packet.
  Party(true, 99999, 0);
  EXPECT_EQ(quest->Time().Text(), u"残り --:--:--");
  Click(CGWPenInfo::kGiveUp);
  EXPECT_EQ(quest->GiveUpBox(), nullptr);
  EXPECT_EQ(Sent(281).size(), 1u);
}

TEST_F(RunningQuestTest, HidingTheWindowClosesTheQuestion) {
  Party(true);
  Click(CGWPenInfo::kGiveUp);
  ASSERT_NE(quest->GiveUpBox(), nullptr);
  quest->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(quest->GiveUpBox(), nullptr);
}

}  // namespace
