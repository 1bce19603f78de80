// The circle manager of a game context in play: the own actor wears a
// membership card of circle 42 in slot 16 and carries a bag, and circle
// records are laid out by hand.
#pragma once

#include "PartyFixture.h"

#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "Social/CGuildManagerCl.h"

#include <Net_LeBytes.h>

#include <string>
#include <vector>

namespace guildtest {

using namespace partytest;

constexpr uint32_t kCircle = 42;
constexpr t_ItemKey kCardKey{{0x11, 0x22, 0x33, 0x44}};

// A record run built field by field at the offsets of the records' tables.
class RecordRun {
 public:
  // A record of the id and length (4-byte units), zeros after its head.
  RecordRun& Rec(uint16_t ushId, uint16_t ushUnits) {
    m_uAt = m_Bytes.size();
    m_Bytes.resize(m_uAt + 4u * ushUnits + (ushUnits == 0 ? 4u : 0u));
    qvk::NPutLE16(&m_Bytes[m_uAt], ushId);
    qvk::NPutLE16(&m_Bytes[m_uAt + 2], ushUnits);
    return *this;
  }
  RecordRun& U32(size_t at, uint32_t v) {
    qvk::NPutLE32(&m_Bytes[m_uAt + at], v);
    return *this;
  }
  RecordRun& U64(size_t at, uint64_t v) {
    qvk::NPutLE64(&m_Bytes[m_uAt + at], v);
    return *this;
  }
  RecordRun& Text(size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) qvk::NPutLE16(&m_Bytes[m_uAt + at + 2 * i], text[i]);
    return *this;
  }
  // Record 197: id, name, state, member limit.
  RecordRun& Head(uint32_t dwId, const std::u16string& name, uint32_t dwState = 0, uint32_t dwLimit = 30) {
    return Rec(197, 20).U32(4, dwId).Text(8, name).U32(72, dwState).U32(76, dwLimit);
  }
  // Record 199: number, id, name, flags, state, level, job.
  RecordRun& Member(uint64_t qwId, uint32_t dwFlags, const std::u16string& name = u"m", uint32_t dwNumber = 1) {
    return Rec(199, 24).U32(4, dwNumber).U64(8, qwId).Text(16, name).U32(80, dwFlags).U32(84, 2).U32(88, 12).U32(92, 3);
  }
  RecordRun& End() { return Rec(198, 1); }
  RecordRun& Stop() { return Rec(0, 0); }
  const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
  size_t m_uAt = 0;
};

// Message 383 with the run after its 28 bytes.
inline std::vector<uint8_t> InfoRes(uint32_t dwResult, uint32_t dwFlag, uint32_t dwId, const RecordRun& run) {
  ServerMessage head(383, 28);
  head.U32(12, dwResult).U32(16, dwFlag).U32(24, dwId);
  std::vector<uint8_t> msg(head.Data(), head.Data() + head.Size());
  msg.insert(msg.end(), run.Bytes().begin(), run.Bytes().end());
  qvk::NPutLE16(&msg[3], static_cast<uint16_t>(msg.size()));
  return msg;
}

class GuildFixture : public PartyFixture {
 protected:
  explicit GuildFixture(std::vector<zorvtest::Sms2Message> texts = PartyTexts()) : PartyFixture(std::move(texts)) {}
  void SetUp() override {
    PartyFixture::SetUp();
    guilds = game->m_pGuild;
    ASSERT_NE(guilds, nullptr);
    own->CreateItemList();
    own->CreateEquipMap();
    own->m_pItems->m_nLimit = 20;
    own->m_pEquipment->Put(16, Card(kCardKey, kCircle), true);
  }
  static std::unique_ptr<CItemRecordCl> Card(const t_ItemKey& key, uint32_t dwCircle, uint32_t dwSrcId = 40001) {
    auto pItem = std::make_unique<CItemRecordCl>();
    t_ItemBase base;
    base.m_Key = key;
    base.m_dwSrcId = dwSrcId;
    base.m_dwKindCode = 4096;
    pItem->SetBase(base);
    pItem->SetName(u"会員証");
    pItem->m_dwExtraValue = dwCircle;
    return pItem;
  }
  // Circle 42 with the own character at rank nOwnRank and the mate at nMateRank.
  void HoldCircle(uint32_t dwOwnRank, uint32_t dwMateRank, uint32_t dwState = 0) {
    RecordRun run;
    run.Head(kCircle, u"白猫団", dwState).Member(kOwnId, dwOwnRank).Member(kMateId, dwMateRank).End().Stop();
    Deliver(InfoRes(0, 1, kCircle, run));
    ASSERT_NE(guilds->FindGuild(kCircle), nullptr);
  }
  void Deliver(const std::vector<uint8_t>& msg, ENetOwnerMsg eOwner = ENetOwnerMsg::GuildDisbanded) {
    guilds->OnOwnerMessage(eOwner, msg.data(), msg.size());
  }
  // The payload after the header of the only message of the type sent.
  std::vector<uint8_t> OnlySent(uint16_t ushType) {
    const auto sent = Sent(ushType);
    EXPECT_EQ(sent.size(), 1u);
    if (sent.size() != 1) return {};
    EXPECT_EQ(qvk::NGetLE16(&sent[0][1]), ushType);
    EXPECT_EQ(qvk::NGetLE16(&sent[0][3]), sent[0].size());
    return std::vector<uint8_t>(sent[0].begin() + 12, sent[0].end());
  }
  // The common part of a request: own floor, own id.
  static std::vector<uint8_t> Common() {
    return {0x0D, 0x0C, 0x0B, 0x0A, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
  }
  static void Append(std::vector<uint8_t>& v, std::initializer_list<uint8_t> bytes) { v.insert(v.end(), bytes); }

  CGuildManagerCl* guilds = nullptr;
};

}  // namespace guildtest
