// The item synthesis window in the field: the candidate list (370) written
// by hand filling the result pages and the fee, the outcome (372) starting
// the countdown that closes the window and answers the selection once.
#include "CraftFixture.h"

#include "CGWRefine.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"

#include <cstdint>
#include <vector>

namespace {

// Appends v low byte first whatever the host's byte order, so 92 becomes 5C 00 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

class RefineWindowTest : public crafttest::CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    refine = Context()->m_pUIManager->GetRefineFrm();
    ASSERT_NE(refine, nullptr);
    // This selection is what message 213 answers once the window closes in the outcome test.
    refine->SetSelectContext(7, 8);
    refine->Open();
    PumpFrame();
  }
  CGWRefine* refine = nullptr;
};

TEST_F(RefineWindowTest, TheCandidateListFillsThePagesAndTheFee) {
  // The fields start at offset 24, after zero bytes in place of the header. Four words bring the
  // size to 40, the twelve words of record 209 to 88 and the last word to 92, which is the length
  // written into the message.
  std::vector<uint8_t> msg(24, 0);
  Put32(msg, 1);   // accepted
  Put32(msg, 2);   // count
  Put32(msg, 92);  // length
  // The low half of a record's first word is its number, the high half its size in 4-byte units
  // counting that word. Records 208 and 210 are therefore one bare word each.
  Put32(msg, 208 | (1u << 16));
  // Record 209, 12 units: icon offset and category, slots 1, levels 2 and 0, id 0x33, "NAME:a".
  for (uint32_t v : {209u | (12u << 16), 0u, 8u, 1u, 0u, 2u, 0u, 0x33u}) Put32(msg, v);
  // Two UTF-16 units share a word, the earlier in the low half: 0x0041004E is N, then A. The zero
  // word ends the string and fills the record to 12 units.
  for (uint32_t v : {0x0041004Eu, 0x0045004Du, 0x0061003Au, 0u}) Put32(msg, v);
  Put32(msg, 210 | (1u << 16));
  ASSERT_EQ(msg.size(), 92u);
  refine->OnRefineList(msg.data(), msg.size());
  EXPECT_EQ(refine->Tabs(), 2);
  EXPECT_EQ(refine->Result(0).EffectLevel(0), 2);
  EXPECT_EQ(refine->Result(0).SlotCount(), 1);
  EXPECT_EQ(refine->Fee(), 15000) << "summed level 2";
  EXPECT_EQ(refine->GlyphVialsNeeded(), 1);
  EXPECT_TRUE(refine->HasFailureRisk()) << "success rate 98";
  EXPECT_FALSE(refine->CanPayCost()) << "no materials dropped";
}

TEST_F(RefineWindowTest, AnOutcomeClosesTheWindowTwoSecondsLaterAndAnswersOnce) {
  std::vector<uint8_t> msg(40, 0);
  Put32(msg, 9);
  refine->OnRefineOutcome(msg.data(), msg.size());
  EXPECT_EQ(refine->Wait(), -1) << "an unknown outcome starts no wait";

  // Cuts off the 9 appended before, so that the 3 lands at offset 40 again and not at 44.
  msg.resize(40);
  Put32(msg, 3);
  refine->OnRefineOutcome(msg.data(), msg.size());
  EXPECT_EQ(refine->Wait(), CGWRefine::kWaitFrames);
  // One update short of the full wait, to pin the closing to the exact frame.
  for (int i = 0; i < CGWRefine::kWaitFrames - 1; ++i) refine->OnUpdate();
  EXPECT_TRUE(refine->IsOpen());
  refine->OnUpdate();
  EXPECT_FALSE(refine->IsOpen());
  // The window has already closed itself, so this close command must not send a second answer.
  refine->OnCommand(1, 0, 0, 0, nullptr);
  PumpFrame();
  EXPECT_EQ(GameMessages(213).size(), 1u) << "the selection is answered once";
}

TEST_F(RefineWindowTest, TheLoopbackServerListsACandidateAndAnswersItsSynthesis) {
  CUIRequestCl* requests = Context()->m_pUIRequest;
  ASSERT_NE(requests, nullptr);
  const t_UIItemKey a{{0x101, 0, 0, 0}}, b{{0x102, 0, 0, 0}};
  ASSERT_TRUE(requests->SendRefine(a, b));
  // The answer comes through the loopback server some frames later. A level other than 0 shows
  // that the list has arrived, and 30 frames bound the wait.
  for (int i = 0; i < 30 && refine->Result(0).EffectLevel(0) == 0; ++i) PumpFrame();
  EXPECT_EQ(refine->Result(0).EffectLevel(0), 1);
  EXPECT_EQ(refine->Tabs(), 1);
  ASSERT_TRUE(requests->SendRefineCheck(a, b, 2));
  for (int i = 0; i < 30 && refine->Wait() < 0; ++i) PumpFrame();
  EXPECT_GT(refine->Wait(), 0) << "a failure starts the countdown too";
}

}  // namespace
