// The own party of two led by the own character, with the loot lottery
// messages laid out by hand and the lottery item's definition.
#pragma once

#include "PartyFixture.h"

#include "CItemSrcParamCl.h"
#include "PlayerRecordRun.h"

namespace lotterytest {

using namespace partytest;

// Sets up a party of two and plays the server's side of its loot lotteries. SetUp delivers the
// party data, KnowItem supplies the item's definition, and Start, Member and Close build raw
// messages and pass them to the party as received. Choices returns what the client sent in reply.
constexpr uint32_t kItem = 9001;

// Extends the party texts instead of replacing them, so the party's own lines still resolve. The
// number of %s differs by id: 1400 takes two arguments, 1446 one.
inline std::vector<zorvtest::Sms2Message> LotTexts() {
  std::vector<zorvtest::Sms2Message> texts = PartyTexts();
  texts.push_back({1400, u"start %s %s"});
  texts.push_back({1401, u"won %s %s"});
  texts.push_back({1402, u"all passed %s"});
  texts.push_back({1403, u"nobody %s"});
  texts.push_back({1404, u"passed %s %s"});
  texts.push_back({1405, u"joined %s %s"});
  texts.push_back({1446, u"start %s"});
  return texts;
}

class LotteryFixture : public PartyFixture {
 protected:
  explicit LotteryFixture(std::vector<zorvtest::Sms2Message> texts = LotTexts())
      : PartyFixture(std::move(texts)) {}
  void SetUp() override {
    PartyFixture::SetUp();
    // The party id is set on the character before the party data for that same id arrives.
    own->m_dwPartyId = kParty;
    const auto state = PartyState(kParty, 2, kOwnId, u"隊")
                           .Member(kOwnId, u"旅人", kOwnFloor, 3)
                           .Member(kMateId, u"相棒", kOwnFloor, 5)
                           .Bytes();
    party->OnPartyData(state.data(), state.size());
  }
  // Definition of the lottery item, named "剣".
  void KnowItem() {
    // The same item id links all three records, and the name is written in the last one in the
    // form NAME:...;.
    zorvtest::PlayerRecordRun r;
    r.Rec(62).At(4).U32(kItem).At(36);
    r.Rec(56).At(4).Key(kItem).At(20).U32(kItem).At(84);
    r.Rec(57).At(20).U32(kItem).At(28).Text(u"NAME:剣;");
    const auto answer = zorvtest::DefinitionAnswer(238, r.Bytes());
    game->m_pItemSrcParam->Decode(answer.data(), answer.size());
    ASSERT_NE(game->m_pItemSrcParam->Find(kItem), nullptr);
  }
  // 259 with lotteries {number, word A, item, word B}.
  void Start(std::vector<uint32_t> numbers, uint32_t dwParty = kParty) {
    // A 40-byte head plus 16 bytes per lottery: two lotteries make 72 bytes, with the second
    // number at offset 56 and its item at 64.
    ServerMessage m(259, 40 + 16 * numbers.size());
    m.U32(28, dwParty).U32(32, 7).U32(36, static_cast<uint32_t>(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) m.U32(40 + 16 * i, numbers[i]).U32(48 + 16 * i, kItem);
    party->OnOwnerMessage(ENetOwnerMsg::PartyLotStart, m.Data(), m.Size());
  }
  // Reports one participant's value: a number such as 77, or -2 for a pass, which the cast carries
  // as 0xFFFFFFFE.
  void Member(uint32_t dwNumber, uint64_t qwId, int32_t nValue) {
    ServerMessage m(262, 44);
    m.U32(24, kParty).U64(28, qwId).U32(36, dwNumber).U32(40, static_cast<uint32_t>(nValue));
    party->OnOwnerMessage(ENetOwnerMsg::PartyLotResult, m.Data(), m.Size());
  }
  // Ends a lottery; a winner id of 0 stands for nobody.
  void Close(uint32_t dwNumber, uint64_t qwWinner, int32_t nValue) {
    ServerMessage m(260, 52);
    m.U32(24, kParty).U32(28, dwNumber).U64(32, qwWinner).U32(48, static_cast<uint32_t>(nValue));
    party->OnOwnerMessage(ENetOwnerMsg::PartyLotEntry, m.Data(), m.Size());
  }
  CLotItemListCl& Lots() { return party->GetLotList(); }
  std::vector<std::vector<uint8_t>> Choices() { return Sent(261); }
};

}  // namespace lotterytest
