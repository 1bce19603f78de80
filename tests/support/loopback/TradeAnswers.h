// The loopback game server's trade partner: a pedlar standing north-east of
// the own character. A check of it opens the actor menu offering a trade
// (199); choosing the trade (200, kind 4) opens one (253) in which the
// pedlar offers ore and money (257). Items (84) and money (97) put into the
// trade are shown back (257); the confirmation (256, value 2) is matched by
// the pedlar's; the acceptance (256, 1) exchanges both offers (the UI
// command answer 103, then the outcome 255 in state 6); the cancellation
// (256, 0) ends the trade (255, state 3). The money is the caller's.
#pragma once

#include "loopback/ItemAnswers.h"

#include <cstdint>
#include <vector>

namespace loopback {

class TradeAnswers {
 public:
  static constexpr uint64_t kPedlarId = 0x3000000103ull;
  static constexpr uint32_t kTradeMenuMask = 0x20;

  TradeAnswers();

  // Message 59 of the pedlar near the cell; none while off.
  std::vector<std::vector<uint8_t>> Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const;
  // The actor menu (199) offering the trade for a check of the pedlar;
  // empty for any other check.
  std::vector<uint8_t> MenuFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const;
  // The answers to the trade's requests; none for other requests.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                                           uint32_t& dwMoney);

  bool m_bAnswer = false;
  ItemAnswers::t_Item m_Wares;  // what the pedlar offers
  uint32_t m_dwWaresMoney = 100;
  uint32_t m_dwTradeId = 0;  // the open trade, 0 when none

 private:
  struct t_Offered {
    uint32_t m_adwKey[4];
    int16_t m_shCount;
  };
  std::vector<std::vector<uint8_t>> Open(const std::vector<uint8_t>& request, uint32_t dwMsgNo, const ItemAnswers& items);
  bool OfferItem(const std::vector<uint8_t>& request, const ItemAnswers& items);
  std::vector<std::vector<uint8_t>> Decide(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                                           uint32_t& dwMoney);
  std::vector<uint8_t> Exchange(ItemAnswers& items, uint32_t& dwMoney, std::vector<uint8_t>& handed);
  std::vector<uint8_t> Contents(const ItemAnswers& items) const;
  std::vector<uint8_t> Outcome(uint32_t dwState, const std::vector<uint8_t>& handed);
  uint64_t m_qwOwnId = 0;
  uint32_t m_dwFloorId = 0;
  uint32_t m_dwLastTrade = 0;
  std::vector<t_Offered> m_Offered;
  uint32_t m_dwOfferedMoney = 0;
  bool m_bConfirmed = false;
  uint32_t m_dwNextKey = 0x3001;
};

}  // namespace loopback
