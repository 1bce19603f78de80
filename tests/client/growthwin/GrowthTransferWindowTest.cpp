// The growth transfer window over a UI system of its own, in the loopback
// game server's room: the question (413) and the offer (417) written by
// hand from their layouts, the transfer requests (416) checked field by
// field, and the loopback's answers to a transfer asked for from the
// player menu.
#include "GrowthWindowFixture.h"

#include "CGWGrowthTransferFrame.h"
#include "CItemListCl.h"
#include "CMyCharaDataCl.h"
#include "Growth/GrowthTransfer.h"
#include "loopback/GrowthTransferAnswers.h"

#include <Net_LeBytes.h>
#include <vector>

namespace {

using questiontest::kOwnId;
using questiontest::ServerMessage;

// The two 32-bit halves differ and neither is zero (low 4, high 9), so a swapped or lost half
// would show where the id is split for m_GrowthAsk.Set.
constexpr uint64_t kOtherId = 0x0000000900000004ull;
constexpr uint32_t kTransferId = 0x77;

// Records 200, 203 (key at 4, flags at 24, kind at 28, damaged at 47, copy price at 56), 205.
std::vector<uint8_t> GrowthItem(uint32_t keyWord, uint32_t flags, uint8_t damaged) {
  // Each record starts with a 16-bit id and a 16-bit length in 4-byte units. The first and last
  // records are a bare head of length 1; the 68 bytes of 203 give 17.
  std::vector<uint8_t> r{200, 0, 1, 0};
  std::vector<uint8_t> item(68, 0);
  qvk::NPutLE16(&item[0], 203);
  qvk::NPutLE16(&item[2], 17);
  // The four key words count up from keyWord, so 0x200 gives 0x200 to 0x203 and a word sent out of
  // order is noticed.
  for (size_t i = 0; i < 4; ++i) qvk::NPutLE32(&item[4 + 4 * i], keyWord + uint32_t(i));
  qvk::NPutLE32(&item[24], flags);
  qvk::NPutLE32(&item[28], 0x2000);
  item[47] = damaged;
  qvk::NPutLE32(&item[56], 700);
  r.insert(r.end(), item.begin(), item.end());
  r.insert(r.end(), {205, 0, 1, 0});
  return r;
}

// 413: 12 player, 24 transfer id, 28 other player, 36 name, 100 giving; the run from 104.
ServerMessage Ask(uint64_t player, bool giving, const std::vector<std::vector<uint8_t>>& items = {}) {
  std::vector<uint8_t> run;
  for (const auto& item : items) run.insert(run.end(), item.begin(), item.end());
  // Four zero bytes make a head with id 0, which ends the run. The receiver's question carries
  // none and, without items, is exactly 104 bytes long.
  if (giving) run.insert(run.end(), 4, 0);
  ServerMessage m(413, 104 + run.size());
  m.U64(12, player).U32(24, kTransferId).U64(28, kOtherId).Text(36, u"ボブ").U8(100, giving ? 1 : 0);
  for (size_t i = 0; i < run.size(); ++i) m.U8(104 + i, run[i]);
  return m;
}

// 417 with a list of kind 1 holding one item (records 54, 55, 56, 61) when itemKey is not 0.
ServerMessage Offer(uint32_t transferId, uint32_t itemKey) {
  std::vector<uint8_t> run;
  // Appends a zeroed record and returns its offset, not a pointer, because the next resize may
  // move the buffer. The size must be a multiple of 4, as the length is stored in 4-byte units.
  auto record = [&run](uint16_t id, size_t size) {
    const size_t at = run.size();
    run.resize(at + size, 0);
    qvk::NPutLE16(&run[at], id);
    qvk::NPutLE16(&run[at + 2], uint16_t(size / 4));
    return at;
  };
  size_t at = record(54, 16);
  qvk::NPutLE32(&run[at + 4], 1);
  qvk::NPutLE32(&run[at + 12], 10);
  // With a key the run is 16 + 44 + 84 + 4 + 4 = 152 bytes and the message 200. With key 0 the
  // list has its begin and end but no item, which makes 24 and 72.
  if (itemKey != 0) {
    at = record(55, 44);
    qvk::NPutLE32(&run[at + 4], 2);
    // The same key goes into 55 and 56, so the two records speak of one item.
    qvk::NPutLE32(&run[at + 28], itemKey);
    at = record(56, 84);
    qvk::NPutLE32(&run[at + 4], itemKey);
    qvk::NPutLE32(&run[at + 20], 9001);
    qvk::NPutLE32(&run[at + 24], 0x10000);
    qvk::NPutLE32(&run[at + 28], 0x2000);
  }
  record(61, 4);
  record(0, 4);
  ServerMessage m(417, 48 + run.size());
  m.U32(12, uint32_t(48 + run.size())).U32(16, transferId);
  for (size_t i = 0; i < run.size(); ++i) m.U8(48 + i, run[i]);
  return m;
}

class GrowthTransferWindowTest : public growthwintest::GrowthWindowFixture {
 protected:
  void SetUp() override {
    GrowthWindowFixture::SetUp();
    // The other player must be among the actors, since a question from an id without an actor is
    // refused.
    ASSERT_NE(AddActor(kOtherId, u"ボブ"), nullptr);
    frame = new CGWGrowthTransferFrame;
    ASSERT_TRUE(frame->Create(ui.get(), u"グロウ譲渡ウィンドウ", 108, 123, 296, 336, 0x20106582, 0, nullptr,
                              nullptr, 62, 0, 0));
    frame->ShowWindow(GW_SW_HIDE);
  }
  void TearDown() override {
    // The window goes first, because the base TearDown terminates the UI system it was created on.
    frame->DestroyWindow();
    delete frame;
    GrowthWindowFixture::TearDown();
  }
  // The question as the dispatcher keeps it and the UI manager opens the
  // window (shown on the giving side), then read by the window.
  bool Question(const ServerMessage& m) {
    // The stored question always holds kTransferId and kOtherId, whatever m says, so m has to be
    // built with the same two. The id goes in as low half, then high half.
    game->m_pMyCharaData->m_GrowthAsk.Set(kTransferId, uint32_t(kOtherId), uint32_t(kOtherId >> 32), u"ボブ");
    frame->SetTransferId(kTransferId);
    if (m.Data()[100] != 0) frame->ShowWindow(GW_SW_NORMAL);
    return frame->RecvAsk(m.Data(), m.Size());
  }
  // The decided and cancelled marks are read from the player's data, not from the window; the
  // frame's constants are the indexes.
  const uint8_t* Flags() const { return game->m_pMyCharaData->m_GrowthAsk.m_abyFlags; }

  CGWGrowthTransferFrame* frame = nullptr;
};

TEST_F(GrowthTransferWindowTest, TheGiverListsOnlyCopiesAndGivesTheChosenOne) {
  const size_t before = Lines().size();
  // The flags tell the three apart: 0x30000 is the master, 0x10000 the copy and 0 the plain item.
  // Only the copy has its damaged byte set, so the check of m_bBroken below means something.
  ASSERT_TRUE(
      Question(Ask(kOwnId, true,
                   {GrowthItem(0x100, 0x30000, 0), GrowthItem(0x200, 0x10000, 1), GrowthItem(0x300, 0, 0)})));
  EXPECT_TRUE(frame->IsGiving());
  EXPECT_EQ(frame->Text(), u"ボブ") << "the caption names the other player";
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"### ボブさんにグロウアイテムを譲渡します。\n"});
  ASSERT_EQ(frame->List().GetItemCount(), 1) << "the master and the plain item are left out";
  const CItemRecordCl* copy = frame->List().RecordOf(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Key().m_adwWords[0], 0x200u);
  EXPECT_FALSE(copy->m_bBroken) << "the question's damaged flag is not taken";

  frame->SelectRow(0);
  frame->Give();
  const auto sent = Sent(416);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& m = sent[0];
  ASSERT_EQ(m.size(), 56u);
  EXPECT_EQ(qvk::NGetLE64(&m[16]), kOwnId);
  EXPECT_EQ(qvk::NGetLE32(&m[28]), kTransferId);
  EXPECT_EQ(qvk::NGetLE32(&m[32]), 1u) << "give";
  EXPECT_EQ(m[36], 1u) << "the giving side";
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(qvk::NGetLE32(&m[40 + 4 * i]), 0x200u + i) << "key word " << i;
  EXPECT_NE(frame->GetStyle() & GWS_DISABLED, 0u) << "disabled until the exchange ends";
  // With the request answered, the count of one after End comes from the decision and not from a
  // request still waiting.
  FreeRequest();
  frame->End(true);
  EXPECT_EQ(Sent(416).size(), 1u) << "decided: no refusal follows";
}

TEST_F(GrowthTransferWindowTest, AGiveWithoutACopyChosenSendsNothingAndBlocksTheEnd) {
  ASSERT_TRUE(Question(Ask(kOwnId, true, {GrowthItem(0x200, 0x10000, 0)})));
  // No row is selected, yet Give still marks the question as decided, and that mark keeps both End
  // and OnClose from sending a refusal.
  frame->Give();
  EXPECT_EQ(Flags()[CGWGrowthTransferFrame::kDecided], 1u);
  frame->End(true);
  frame->OnClose();
  EXPECT_TRUE(Sent(416).empty()) << "the exchange now ends only through the server";
}

TEST_F(GrowthTransferWindowTest, EndAndTheCloseBoxRefuseOnce) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    ASSERT_TRUE(Question(Ask(kOwnId, true, {GrowthItem(0x200, 0x10000, 0)})));
    // Both rounds use one window and one list of sent messages, so the counts are relative: the
    // first round goes from 0 to 1, the second from 1 to 2.
    const size_t before = Sent(416).size();
    if (closeBox)
      frame->OnClose();
    else
      frame->End(true);
    const auto sent = Sent(416);
    ASSERT_EQ(sent.size(), before + 1);
    const std::vector<uint8_t>& m = sent.back();
    EXPECT_EQ(qvk::NGetLE32(&m[32]), 0u) << "refuse";
    EXPECT_EQ(m[36], 1u);
    EXPECT_EQ(qvk::NGetLE32(&m[40]), 0u) << "no key";
    EXPECT_EQ(Flags()[CGWGrowthTransferFrame::kCancelled], 1u);
    FreeRequest();
    frame->End(true);
    EXPECT_EQ(Sent(416).size(), before + 1) << "a second end sends nothing";
    // Reset has to succeed here, as the next round puts a new question to the same window.
    EXPECT_TRUE(frame->Reset());
  }
}

TEST_F(GrowthTransferWindowTest, TheReceiverAnswersTheOfferOfItsTransfer) {
  const size_t before = Lines().size();
  ASSERT_TRUE(Question(Ask(kOwnId, false)));
  EXPECT_FALSE(frame->IsGiving());
  EXPECT_EQ(LinesSince(before),
            std::vector<std::u16string>{u"### ボブさんがグロウアイテムを譲渡しようとしています。\n"});
  // The popup opens with the question itself and holds no item until the offer arrives.
  ASSERT_TRUE(frame->Popup().IsWindowVisible(false));
  EXPECT_EQ(frame->Popup().Offered(), nullptr);

  // Transfer id 0x78 against the window's 0x77: the offer is well formed, so only the id can be
  // the reason it is ignored.
  const ServerMessage other = Offer(kTransferId + 1, 0x900);
  frame->RecvOffer(other.Data(), other.Size());
  EXPECT_EQ(frame->Popup().Offered(), nullptr) << "another transfer's offer";
  const ServerMessage offer = Offer(kTransferId, 0x900);
  frame->RecvOffer(offer.Data(), offer.Size());
  ASSERT_NE(frame->Popup().Offered(), nullptr);
  EXPECT_EQ(frame->Popup().Offered()->Key().m_adwWords[0], 0x900u);
  EXPECT_EQ(frame->Popup().Row().GetItemCount(), 1);

  // Yes is sent only while an offer is held; answering also hides the popup and drops the item.
  frame->Popup().Answer(true);
  const auto sent = Sent(416);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&sent[0][32]), 1u);
  EXPECT_EQ(sent[0][36], 0u) << "the receiving side sends no key";
  EXPECT_EQ(qvk::NGetLE32(&sent[0][40]), 0u);
  EXPECT_FALSE(frame->Popup().IsWindowVisible(false));
  EXPECT_EQ(frame->Popup().Offered(), nullptr);
}

TEST_F(GrowthTransferWindowTest, AnEmptyOfferLeavesYesWithoutEffect) {
  ASSERT_TRUE(Question(Ask(kOwnId, false)));
  const ServerMessage empty = Offer(kTransferId, 0);
  frame->RecvOffer(empty.Data(), empty.Size());
  // Yes without an item sends nothing and leaves the popup open, so the player can still refuse.
  // No needs no item.
  frame->Popup().Answer(true);
  EXPECT_TRUE(Sent(416).empty());
  EXPECT_TRUE(frame->Popup().IsWindowVisible(false));
  frame->Popup().Answer(false);
  const auto sent = Sent(416);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(qvk::NGetLE32(&sent[0][32]), 0u);
}

TEST_F(GrowthTransferWindowTest, QuestionsForOthersOrFromStrangersAreRefused) {
  // RecvAsk is called directly, because Question would set the transfer id beforehand and the
  // check for 0 below could not hold.
  const ServerMessage forOther = Ask(kOwnId + 1, true);
  EXPECT_FALSE(frame->RecvAsk(forOther.Data(), forOther.Size()));
  ServerMessage stranger = Ask(kOwnId, false);
  stranger.U64(28, kOtherId + 1);
  EXPECT_FALSE(frame->RecvAsk(stranger.Data(), stranger.Size()));
  EXPECT_EQ(frame->TransferId(), 0u);
  EXPECT_FALSE(frame->Popup().IsWindowVisible(false));
  const ServerMessage whole = Ask(kOwnId, false);
  // The cut keeps bytes 0 to 99, and the giving byte stands at 100, so the message is one byte too
  // short to be read.
  const std::vector<uint8_t> cut(whole.Data(), whole.Data() + 100);
  EXPECT_FALSE(frame->RecvAsk(cut.data(), cut.size())) << "no room for the giving byte";
}

TEST_F(GrowthTransferWindowTest, TheLoopbackOpensATransferAndCompletesTheGive) {
  loopback::GrowthTransferAnswers server;
  ServerMessage action(200, 44);
  // The 7 at 24 is the same number that is handed to Answer. The action at 36 starts as 5, which
  // the loopback leaves unanswered, and is then overwritten in place.
  action.U64(16, kOwnId).U32(24, 7).U64(28, kOtherId).U32(36, 5);
  std::vector<uint8_t> request(action.Data(), action.Data() + action.Size());
  EXPECT_TRUE(server.Answer(request, 7, u"ボブ").empty()) << "another action";
  qvk::NPutLE32(&request[36], loopback::GrowthTransferAnswers::kTransferAction);
  const auto asks = server.Answer(request, 7, u"ボブ");
  ASSERT_EQ(asks.size(), 1u);
  // These are the steps of Question done by hand, since the loopback uses a transfer id of its own
  // and its message is a plain byte vector.
  game->m_pMyCharaData->m_GrowthAsk.Set(loopback::GrowthTransferAnswers::kTransferId, uint32_t(kOtherId),
                                        uint32_t(kOtherId >> 32), u"ボブ");
  frame->SetTransferId(loopback::GrowthTransferAnswers::kTransferId);
  ASSERT_TRUE(frame->RecvAsk(asks[0].data(), asks[0].size()));
  ASSERT_EQ(frame->List().GetItemCount(), 1) << "the sample copy";
  frame->SelectRow(0);
  frame->Give();
  const auto answers = server.Answer(Sent(416).back(), 7, u"ボブ");
  ASSERT_EQ(answers.size(), 2u);
  // The first answer frees the request the give had occupied; the second is the state message
  // checked below.
  game->m_pUIRequest->OnCommandAnswer(answers[0].data(), answers[0].size());
  EXPECT_FALSE(game->m_pUIRequest->IsBusy());
  const std::vector<uint8_t>& state = answers[1];
  // The message id is a 16-bit value at byte 1, not at 0.
  EXPECT_EQ(qvk::NGetLE16(&state[1]), 415u);
  EXPECT_EQ(qvk::NGetLE32(&state[32]), 6u) << "completed";
  EXPECT_EQ(qvk::NGetLE16(&state[44]), 207u) << "the record of the copy given";
  // The record starts at 44, so its field at 12 is byte 56 of the message, and it must name the
  // receiver.
  EXPECT_EQ(qvk::NGetLE64(&state[44 + 12]), kOtherId);
}

}  // namespace
