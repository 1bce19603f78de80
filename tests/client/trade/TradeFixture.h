// The shop, bank and trade windows over a UI system of their own, in the
// game server's room of the loopback servers with a game context in play:
// an own actor with items and money, a shop character, and helpers that lay
// out the server's messages byte by byte.
#pragma once

#include "../questions/QuestionFixture.h"
#include "../ui/CellFont.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWDesktop.h"
#include "CGWUISystem.h"
#include "CItemListCl.h"
#include "CItemRecordCl.h"
#include "CUIRequestCl.h"

#include <Net_LeBytes.h>

#include <memory>
#include <string>
#include <vector>

namespace tradetest {

using questiontest::kOwnId;
using questiontest::ServerMessage;

constexpr uint64_t kShopId = 0x0000000500000007ull;
constexpr uint64_t kPartnerId = 0x0000000600000009ull;

// A record run laid out by hand: each record is its head {id, length in
// 4-byte units} and its body, padded to 4 bytes; the run ends with id 0.
class RecordRun {
 public:
  RecordRun& Record(uint16_t id, std::vector<uint8_t> body) {
    while ((body.size() + 4) % 4 != 0) body.push_back(0);
    const size_t at = m_Bytes.size();
    m_Bytes.resize(at + 4);
    qvk::NPutLE16(&m_Bytes[at], id);
    qvk::NPutLE16(&m_Bytes[at + 2], static_cast<uint16_t>((body.size() + 4) / 4));
    m_Bytes.insert(m_Bytes.end(), body.begin(), body.end());
    return *this;
  }
  std::vector<uint8_t> Ended() const {
    std::vector<uint8_t> out = m_Bytes;
    out.insert(out.end(), 4, 0);
    return out;
  }

 private:
  std::vector<uint8_t> m_Bytes;
};

// A body of n bytes (offsets count from the record start, head included).
class Body {
 public:
  explicit Body(size_t recordSize) : m_Bytes(recordSize - 4, 0) {}
  Body& U16(size_t at, uint16_t v) {
    qvk::NPutLE16(&m_Bytes[at - 4], v);
    return *this;
  }
  Body& U32(size_t at, uint32_t v) {
    qvk::NPutLE32(&m_Bytes[at - 4], v);
    return *this;
  }
  Body& Text(size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) U16(at + 2 * i, static_cast<uint16_t>(text[i]));
    return *this;
  }
  operator std::vector<uint8_t>() const { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
};

// The item values of an item record (56) or a shop record (157), 84 bytes.
struct t_Values {
  uint32_t key[4] = {};
  uint32_t id = 0;
  bool stacks = false;
  int16_t count = 1;
  int16_t limit = 1;
  uint32_t buy = 0;
  uint32_t sell = 0;
};

inline std::vector<uint8_t> ValuesBody(const t_Values& v) {
  Body b(84);
  for (size_t i = 0; i < 4; ++i) b.U32(4 + 4 * i, v.key[i]);
  b.U32(20, v.id).U32(24, v.stacks ? 1 : 0).U32(28, 7).U16(40, uint16_t(v.count)).U16(42, uint16_t(v.limit));
  b.U16(44, 3).U32(52, 2).U32(56, v.buy).U32(60, v.sell).U32(64, 5);
  return b;
}

// One item of an item list run: announce (55) with its destination and key, then the values (56).
inline void AddListItem(RecordRun& run, const t_Values& v, uint32_t destination) {
  Body announce(44);
  announce.U32(4, destination);
  for (size_t i = 0; i < 4; ++i) announce.U32(28 + 4 * i, v.key[i]);
  run.Record(55, announce).Record(56, ValuesBody(v));
}

// An item list head (54): its value at 4 and the list's limit at 12.
inline std::vector<uint8_t> ListHead(uint32_t value, int32_t limit) {
  Body head(16);
  head.U32(4, value).U32(12, uint32_t(limit));
  return head;
}

// A server message of the type: `fixed` bytes of header and fields (set by
// the caller), then the record run.
inline ServerMessage Message(uint16_t type, size_t fixed, const std::vector<uint8_t>& run) {
  ServerMessage m(type, fixed + run.size());
  for (size_t i = 0; i < run.size(); ++i) m.U8(fixed + i, run[i]);
  return m;
}

std::unique_ptr<CItemRecordCl> MakeItem(const t_Values& v);

class TradeFixture : public questiontest::QuestionFixture {
 protected:
  TradeFixture() : QuestionFixture({}) {}
  void SetUp() override;
  void TearDown() override;

  // The one message of the type the game server got since the last call.
  std::vector<uint8_t> SentOnce(uint16_t type);
  size_t SentCount(uint16_t type) { return Sent(type).size(); }
  // The UI request link freed as the server's answer frees it.
  void AnswerRequest();
  void SetOwnMoney(uint32_t amount) { own->m_pMoney->m_dwAmount = amount; }

  std::unique_ptr<CGWUISystem> ui = std::make_unique<CGWUISystem>(800, 600);
  CGWDesktop* desktop = nullptr;
  CActorCl* own = nullptr;
  CActorCl* shopActor = nullptr;
  CUIRequestCl* request = nullptr;
  uitest::CellFont* font = nullptr;  // held by the font manager
};

}  // namespace tradetest
