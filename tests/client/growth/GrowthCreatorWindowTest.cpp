// The growth creator window over a UI system of its own, in the loopback
// game server's room: the open message (398) fills the services' lists, the
// check (396) and close (397) requests checked field by field, and the end
// of the visit (400).
#include "../growthwin/GrowthWindowFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWDesktop.h"
#include "CGWGrowthCreatorMainFrame.h"
#include "CGWUISystem.h"
#include "Growth/GrowthInfo.h"
#include "Growth/GrowthMessages.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"
#include "loopback/GrowthAnswers.h"

#include <Net_LeBytes.h>
#include <ZivA_CNFontManager.h>

#include <memory>
#include <vector>

namespace {

using questiontest::kOwnId;
using questiontest::ServerMessage;

// The two halves differ, 8 high and 3 low, so the check test can tell them apart at offsets 32 and
// 28 of the request.
constexpr uint64_t kNpcId = 0x0000000800000003ull;

// Record 203 as its table lays it out: key at 4, flags at 24, damaged at 47, prices at 56, 60, 64.
std::vector<uint8_t> ItemRecord(uint32_t keyWord, uint32_t flags, uint8_t damaged, uint32_t copyPrice) {
  // The record is 68 bytes, and the length at offset 2 counts 4-byte units: 17 x 4 = 68. A change
  // of size has to change both.
  std::vector<uint8_t> r(68, 0);
  qvk::NPutLE16(&r[0], 203);
  qvk::NPutLE16(&r[2], 17);
  // The four key words count up, 0x100 to 0x103 for the master, so a swapped or repeated word
  // shows in the checked request.
  for (size_t i = 0; i < 4; ++i) qvk::NPutLE32(&r[4 + 4 * i], keyWord + uint32_t(i));
  qvk::NPutLE32(&r[24], flags);
  qvk::NPutLE32(&r[28], 0x2000);
  r[47] = damaged;
  qvk::NPutLE32(&r[56], copyPrice);
  qvk::NPutLE32(&r[60], 2 * copyPrice);
  qvk::NPutLE32(&r[64], 3 * copyPrice);
  return r;
}

// 398 for the player with the creator NPC: a master and a damaged copy.
ServerMessage OpenMessage(uint64_t player) {
  std::vector<uint8_t> run;
  // Flags 0x30000 make a master and 0x10000 a copy. With one whole master and one damaged copy,
  // the copy and repair services each take a different item.
  for (const auto& rec : {ItemRecord(0x100, 0x30000, 0, 1000), ItemRecord(0x200, 0x10000, 1, 50)}) {
    // A head without a body: the id, low byte first, then a length of one unit, which counts the
    // head itself.
    run.insert(run.end(), {0xC8, 0, 1, 0});  // 200
    run.insert(run.end(), rec.begin(), rec.end());
    run.insert(run.end(), {0xCD, 0, 1, 0});  // 205
  }
  // A zero head ends the run. The reader reports failure for a run that stops without it.
  run.insert(run.end(), 4, 0);
  ServerMessage m(398, 48 + run.size());
  m.U64(12, player).U64(24, kNpcId);
  for (size_t i = 0; i < run.size(); ++i) m.U8(48 + i, run[i]);
  return m;
}

// The frame is created hidden on the base fixture's UI system, and tests hand server messages
// straight to its Recv methods. What the frame sends is read back with Sent by message number.
class GrowthCreatorWindowTest : public growthwintest::GrowthWindowFixture {
 protected:
  void SetUp() override {
    GrowthWindowFixture::SetUp();
    // The creator has to exist as an actor before an open message arrives, since RecvOpen refuses
    // a creator id that has no actor.
    ASSERT_NE(AddActor(kNpcId, u""), nullptr);
    frame = new CGWGrowthCreatorMainFrame;
    ASSERT_TRUE(frame->Create(ui.get(), u"グロウクリエイタ", 64, 64, 224, 480, 0x104582, 0, nullptr, nullptr, 61, 0, 0));
    frame->ShowWindow(GW_SW_HIDE);
  }
  void TearDown() override {
    // The window goes before the base fixture is torn down, because it was created on the UI
    // system held there.
    frame->DestroyWindow();
    delete frame;
    GrowthWindowFixture::TearDown();
  }
  // An ASSERT in a helper leaves only the helper, so a test goes on after a failed Open and its
  // later expectations fail too.
  void Open() {
    const ServerMessage m = OpenMessage(kOwnId);
    ASSERT_TRUE(frame->RecvOpen(m.Data(), m.Size()));
    frame->ShowMenu();
  }

  CGWGrowthCreatorMainFrame* frame = nullptr;
};

TEST_F(GrowthCreatorWindowTest, OpenIsRefusedForAnotherPlayerOrAnUnknownCreator) {
  const ServerMessage other = OpenMessage(kOwnId + 1);
  EXPECT_FALSE(frame->RecvOpen(other.Data(), other.Size()));
  ServerMessage unknown = OpenMessage(kOwnId);
  // Only the creator id is overwritten. The player id still fits, so the refusal can come from the
  // creator alone.
  unknown.U64(24, kNpcId + 1);
  EXPECT_FALSE(frame->RecvOpen(unknown.Data(), unknown.Size()));
  EXPECT_EQ(frame->NpcId(), 0u);
  EXPECT_TRUE(frame->Items().empty());
}

TEST_F(GrowthCreatorWindowTest, EachServiceListsItsItems) {
  Open();
  EXPECT_EQ(frame->Mode(), kGrowthMenu);
  EXPECT_FALSE(frame->IsWindowVisible(false)) << "the menu comes first";
  ASSERT_EQ(frame->Items().size(), 2u);
  struct Case {
    int mode;
    std::vector<uint32_t> keys;
  };
  // Upgrade lists nothing: the copy is damaged, and the master came without a 204 record, so it
  // has no step left below a limit.
  const Case cases[] = {{kGrowthCopy, {0x100}}, {kGrowthUpgrade, {}}, {kGrowthRepair, {0x200}}, {kGrowthExplain, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    frame->SetMode(c.mode);
    EXPECT_TRUE(frame->IsWindowVisible(false));
    std::vector<uint32_t> keys;
    for (const t_GrowthItem* row : frame->Rows()) keys.push_back(row->m_pItem->Key().m_adwWords[0]);
    EXPECT_EQ(keys, c.keys);
  }
  // The loop leaves the frame in its last mode, kGrowthExplain, and that is the mode this result
  // belongs to.
  EXPECT_EQ(frame->OpenCheck(), -3) << "the explanation lists nothing";
}

TEST_F(GrowthCreatorWindowTest, CheckCarriesCreatorModeItemAndCount) {
  Open();
  frame->SetMode(kGrowthCopy);
  EXPECT_EQ(frame->OpenCheck(), -5) << "no row chosen";
  frame->SelectRow(0);
  frame->SetCopyCount(3);
  // A count of 0 is ignored rather than clamped, so the 3 set before stays.
  frame->SetCopyCount(0);
  EXPECT_EQ(frame->CopyCount(), 3);
  // These are 19 letters, A to S. The field runs from 44 to 79, which is 18 units: 17 characters
  // up to Q at index 16, then the closing zero.
  frame->SetPromise(u"ABCDEFGHIJKLMNOPQRS");
  // OpenCheck only prepares the dialog. The request goes out on Confirm, and from then on a
  // further OpenCheck returns -1.
  ASSERT_EQ(frame->OpenCheck(), 0);
  EXPECT_TRUE(Sent(396).empty()) << "nothing goes out before the yes";
  ASSERT_TRUE(frame->Check().Confirm());
  const auto sent = Sent(396);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& m = sent[0];
  ASSERT_EQ(m.size(), 104u);
  EXPECT_EQ(qvk::NGetLE32(&m[28]), 3u) << "creator id, low word";
  EXPECT_EQ(qvk::NGetLE32(&m[32]), 8u) << "creator id, high word";
  EXPECT_EQ(qvk::NGetLE32(&m[36]), 1u) << "mode";
  EXPECT_EQ(qvk::NGetLE32(&m[40]), 0xFFFFFFFFu);
  EXPECT_EQ(qvk::NGetLE16(&m[44]), u'A');
  EXPECT_EQ(qvk::NGetLE16(&m[44 + 2 * 16]), u'Q') << "17 characters at most";
  EXPECT_EQ(qvk::NGetLE16(&m[44 + 2 * 17]), 0u);
  EXPECT_EQ(qvk::NGetLE32(&m[80]), 1u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(qvk::NGetLE32(&m[84 + 4 * i]), 0x100u + i) << "key word " << i;
  EXPECT_EQ(qvk::NGetLE32(&m[100]), 3u) << "count";
  EXPECT_EQ(frame->OpenCheck(), -1) << "while the check waits for its answer";
  EXPECT_FALSE(frame->Check().Confirm()) << "the pending check is gone";
}

TEST_F(GrowthCreatorWindowTest, OtherServicesCheckOneItem) {
  Open();
  frame->SetMode(kGrowthRepair);
  frame->SelectRow(0);
  // The count applies to copying only, so the repair check below still holds 1 and not 4.
  frame->SetCopyCount(4);
  ASSERT_EQ(frame->OpenCheck(), 0);
  EXPECT_EQ(frame->Check().m_nCount, 1);
}

TEST_F(GrowthCreatorWindowTest, CloseWaitsForTheServer) {
  Open();
  frame->SetMode(kGrowthCopy);
  // OnClose only asks. The window and its visit stay until RecvCloseAsk, which hides the frame and
  // clears creator, mode and items.
  frame->OnClose();
  const auto sent = Sent(397);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(qvk::NGetLE64(&sent[0][28]), kNpcId) << "the creator at 28";
  EXPECT_TRUE(frame->IsWindowVisible(false));
  EXPECT_TRUE(frame->RecvCloseAsk());
  EXPECT_FALSE(frame->IsWindowVisible(false));
  EXPECT_EQ(frame->NpcId(), 0u);
  EXPECT_EQ(frame->Mode(), kGrowthClosed);
  EXPECT_TRUE(frame->Items().empty());
  // The first close request is still pending here. Freeing it makes sure that the second OnClose
  // stays silent for lack of a visit and not because the request is busy.
  FreeRequest();
  frame->OnClose();
  EXPECT_EQ(Sent(397).size(), 1u) << "no visit, no close request";
}

TEST_F(GrowthCreatorWindowTest, InfoRequestCarriesOwnCharacterReferenceAndKey) {
  EXPECT_FALSE(SendGrowthInfoRequest(t_ItemKey{}, 5)) << "a zero key asks nothing";
  // This close request is sent only to make the shared request busy, so that the next call proves
  // 409 does not wait for it.
  game->m_pUIRequest->SendGrowthClose(1, 2);
  ASSERT_TRUE(game->m_pUIRequest->IsBusy());
  ASSERT_TRUE(SendGrowthInfoRequest(t_ItemKey{{0xA, 0xB, 0xC, 0xD}}, 0x0102030405060708ull))
      << "not held back by a pending request";
  const auto sent = Sent(409);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& m = sent[0];
  ASSERT_EQ(m.size(), 52u);
  EXPECT_EQ(qvk::NGetLE64(&m[16]), kOwnId);
  EXPECT_EQ(qvk::NGetLE64(&m[24]), 0x0102030405060708ull);
  EXPECT_EQ(qvk::NGetLE32(&m[32]), 3u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(qvk::NGetLE32(&m[36 + 4 * i]), 0xAu + i);
}

TEST_F(GrowthCreatorWindowTest, LoopbackAnswersACheckAndEndsAVisit) {
  const std::vector<uint8_t> open = loopback::GrowthAnswers::OpenMessage(kOwnId, kNpcId);
  ASSERT_TRUE(frame->RecvOpen(open.data(), open.size()));
  frame->SetMode(kGrowthCopy);
  ASSERT_EQ(frame->Rows().size(), 1u) << "the sample item is a master";
  frame->SelectRow(0);
  ASSERT_EQ(frame->OpenCheck(), 0);
  ASSERT_TRUE(frame->Check().Confirm());
  loopback::GrowthAnswers server;
  const auto answers = server.Answer(Sent(396).back());
  ASSERT_EQ(answers.size(), 2u);
  // The first answer releases the pending check, so that OnClose below can send its own request.
  // The second answer carries the result.
  game->m_pUIRequest->OnCommandAnswer(answers[0].data(), answers[0].size());
  EXPECT_FALSE(game->m_pUIRequest->IsBusy()) << "the command answer frees the request";
  bool success = false;
  ASSERT_TRUE(ReadGrowthResult(answers[1].data(), answers[1].size(), success));
  EXPECT_TRUE(success);
  frame->OnClose();
  const auto end = server.Answer(Sent(397).back());
  ASSERT_EQ(end.size(), 2u);
  // The message number is a 16-bit field at offset 1, after a single leading byte.
  EXPECT_EQ(qvk::NGetLE16(&end[1][1]), 400u);
}

}  // namespace
