// The party manager of a game context in play, in the game server's room of
// the loopback servers, with the own actor and another player's actor in
// the actor manager and the party texts in the message tables (each text
// its number, with the names it takes).
#pragma once

#include "../questions/QuestionFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "Social/CPartyManagerCl.h"

#include <string>
#include <vector>

namespace partytest {

using questiontest::kOwnFloor;
using questiontest::kOwnId;
using questiontest::ServerMessage;

constexpr uint64_t kMateId = 0xC000000100000002ull;
constexpr uint64_t kThirdId = 0xC000000100000003ull;
constexpr uint32_t kParty = 77;

inline std::vector<zorvtest::Sms2Message> PartyTexts() {
  std::vector<zorvtest::Sms2Message> texts;
  for (uint32_t n : {1070u, 1408u, 1410u, 1415u, 1424u, 1425u, 1426u, 1427u, 1428u, 1429u, 1432u, 1433u, 1434u,
                     1435u, 1437u, 1438u, 1440u, 1441u, 1443u, 1444u, 1445u})
    texts.push_back({n, std::u16string(u"m") + std::u16string(1, u'0' + n / 1000) +
                            std::u16string(1, u'0' + n / 100 % 10) + std::u16string(1, u'0' + n / 10 % 10) +
                            std::u16string(1, u'0' + n % 10)});
  for (uint32_t n : {1407u, 1409u, 1411u, 1412u, 1413u, 1414u, 1417u, 1418u, 1419u, 1420u, 1421u, 1422u, 1423u,
                     1430u, 1431u, 1439u, 1442u})
    texts.push_back({n, u"m" + std::u16string(1, u'0' + n / 1000) + std::u16string(1, u'0' + n / 100 % 10) +
                            std::u16string(1, u'0' + n / 10 % 10) + std::u16string(1, u'0' + n % 10) + u" %s"});
  texts.push_back({1416, u"m1416 %s %s"});
  return texts;
}

class PartyFixture : public questiontest::QuestionFixture {
 protected:
  PartyFixture() : QuestionFixture(PartyTexts()) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    party = game->m_pParty;
    ASSERT_NE(party, nullptr);
    own = AddActor(kOwnId, u"旅人", true);
    mate = AddActor(kMateId, u"相棒", false);
  }
  CActorCl* AddActor(uint64_t qwId, const std::u16string& name, bool bOwn) {
    auto* pActor = new CActorCl;
    pActor->m_qwUid = qwId;
    pActor->m_dwFloorId = kOwnFloor;
    pActor->m_byOwn = bOwn ? 1 : 0;
    pActor->m_dwKind = 1;
    pActor->SetName(name);
    EXPECT_TRUE(game->m_pActorManager->Add(pActor));
    return pActor;
  }

  CPartyManagerCl* party = nullptr;
  CActorCl* own = nullptr;
  CActorCl* mate = nullptr;
};

// A party state message (196) by its table: the head, then the records
// appended, then the end record.
class PartyState {
 public:
  PartyState(uint32_t dwNumber, int16_t shCount, uint64_t qwLeader, const std::u16string& name = u"")
      : m_Head(196, 72) {
    m_Head.U32(16, 0xA1A2A3A4).U32(20, dwNumber).U64(24, qwLeader).U16(32, static_cast<uint16_t>(shCount));
    m_Head.U32(36, 0xB1B2B3B4).Text(44, name);
  }
  PartyState& Modes(int8_t exp, int8_t loot, int8_t follow, uint8_t rename, uint8_t changes = 0) {
    m_Head.U8(40, static_cast<uint8_t>(exp)).U8(41, static_cast<uint8_t>(loot)).U8(42, static_cast<uint8_t>(follow));
    m_Head.U8(43, rename).U8(34, changes);
    return *this;
  }
  PartyState& Member(uint64_t qwId, const std::u16string& name, uint32_t dwArea, int32_t nRank) {
    ServerMessage r = Record(101, 84);
    r.U64(4, qwId).Text(12, name).U32(76, dwArea).U32(80, static_cast<uint32_t>(nRank));
    return Add(r);
  }
  PartyState& Event(uint32_t dwEvent, uint64_t qwId, const std::u16string& name) {
    ServerMessage r = Record(102, 80);
    r.U32(4, dwEvent).U64(8, qwId).Text(16, name);
    return Add(r);
  }
  PartyState& Quest(const std::u16string& title, const std::u16string& second, int32_t nCode, uint32_t dwSeconds,
                    uint8_t byRunning) {
    ServerMessage r = Record(103, 520);
    r.Text(4, title).Text(68, second).Text(132, u"説明").U32(496, 5).U32(500, static_cast<uint32_t>(nCode));
    r.U32(504, dwSeconds).U32(508, 6).U32(512, 7).U8(516, byRunning);
    return Add(r);
  }
  PartyState& Companion(uint64_t qwId) {
    ServerMessage r = Record(104, 12);
    r.U64(4, qwId);
    return Add(r);
  }
  PartyState& Raw(const std::vector<uint8_t>& bytes) {
    m_Run.insert(m_Run.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // The whole message with its end record (4 zero bytes) unless bOpen.
  std::vector<uint8_t> Bytes(bool bOpen = false) const {
    std::vector<uint8_t> m(m_Head.Data(), m_Head.Data() + m_Head.Size());
    m.insert(m.end(), m_Run.begin(), m_Run.end());
    if (!bOpen) m.insert(m.end(), 4, 0);
    m[3] = static_cast<uint8_t>(m.size());
    m[4] = static_cast<uint8_t>(m.size() >> 8);
    return m;
  }

 private:
  // A record's head: its kind and length in 4-byte units.
  static ServerMessage Record(uint16_t ushKind, size_t uSize) {
    ServerMessage r(0, uSize);
    for (size_t i = 0; i < 12 && i < uSize; ++i) r.U8(i, 0);
    r.U16(0, ushKind).U16(2, static_cast<uint16_t>(uSize / 4));
    return r;
  }
  PartyState& Add(const ServerMessage& r) {
    m_Run.insert(m_Run.end(), r.Data(), r.Data() + r.Size());
    return *this;
  }
  ServerMessage m_Head;
  std::vector<uint8_t> m_Run;
};

}  // namespace partytest
