// The loopback game server's shop and bank: a shopkeeper and a banker stand
// north of the own character. A check (198) of the shopkeeper opens the
// shop (214) with its merchandise; buying (222) and selling (223) are
// answered by the UI command answer (103) with the items put in or taken
// out and the new money (records 77, 76 and 80), leaving (224) by the shop
// close (216). A check of the banker opens the bank (218); money (97) and
// items (84) move between the carried items and the bank, leaving (225)
// closes it (220). The money is the caller's, shared with the other answers.
#pragma once

#include "loopback/CraftAnswers.h"
#include "loopback/ItemAnswers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

// Message 59 of a non-player character standing at the cell.
std::vector<uint8_t> StandingNpcMessage(uint64_t qwId, const std::u16string& name, uint32_t dwFloorId, int16_t shX,
                                        int16_t shY);

class ShopAnswers {
 public:
  static constexpr uint64_t kShopkeeperId = 0x3000000101ull, kBankerId = 0x3000000102ull;
  static constexpr uint32_t kMoneyLimit = 10000000;

  ShopAnswers();

  // Messages 59 of the shopkeeper and the banker near the cell.
  std::vector<std::vector<uint8_t>> Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const;
  // For a check of a keeper: the check's end (199 of kind 0), then the shop
  // (214) or the bank (218); none for any other check.
  std::vector<std::vector<uint8_t>> OpenFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const;
  // The answers to a buy, sell, leave, or a money or item move between the
  // carried items and the bank; none for other requests.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                                           uint32_t& dwMoney);

  // Off (the tests' default) the keepers stay away and nothing is answered.
  bool m_bAnswer = false;
  float m_fBuyRate = 1.0f, m_fSellRate = 1.0f;
  std::vector<ItemAnswers::t_Item> m_Merchandise;  // keys unused
  std::vector<ItemAnswers::t_Item> m_Banked;
  uint32_t m_dwBankMoney = 1000;
  int32_t m_nBankSlots = 20;
  int32_t m_nCarriedLimit = 40;
  // The crafting sample's items are carried too: the bank takes them as well.
  CraftAnswers* m_pCrafted = nullptr;

 private:
  std::vector<uint8_t> Window(uint64_t qwOwn, uint64_t qwKeeper) const;
  std::vector<uint8_t> Buy(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                           uint32_t& dwMoney);
  std::vector<uint8_t> Sell(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items,
                            uint32_t& dwMoney);
  std::vector<uint8_t> MoveMoney(const std::vector<uint8_t>& request, uint32_t dwMsgNo, uint32_t& dwMoney);
  std::vector<uint8_t> MoveItem(const std::vector<uint8_t>& request, uint32_t dwMsgNo, ItemAnswers& items);
  // A crafted item of the key joins the other carried items, to be moved like them.
  void TakeOverCrafted(const uint8_t* pKey, ItemAnswers& items);
  uint32_t m_dwNextKey = 0x2001;
};

}  // namespace loopback
