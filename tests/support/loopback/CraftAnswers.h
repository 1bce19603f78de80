// The loopback game server's crafting: the own character's items, money and
// recipes as the floor connect sends them; the cook request (272) answered
// by the new item list (107: one of each ingredient used up, the dish added)
// and the cooking result (record 177 of 178); the repair request (373) by
// the item list with the item whole again and the fee paid; the synthesis
// list (369) and synthesis (371) requests by one candidate and its outcome.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class ItemAnswers;

class CraftAnswers {
 public:
  struct t_Item {
    uint32_t m_dwKey;  // first key word; the others are 0
    uint32_t m_dwSrcId;
    uint32_t m_dwKind;
    int16_t m_shCount;
    uint32_t m_dwIconGroup;
    int16_t m_shIconNumber;
    std::u16string m_Name;
    bool m_bDamaged = false;
    uint32_t m_dwRepairFee = 0;
    uint32_t m_dwFlags = 1;
    uint32_t m_dwElementLevels = 0;  // value J: eight packed 4-bit levels
    struct t_Effect {
      uint32_t m_dwId;
      uint32_t m_dwLevel;
      std::u16string m_Text;
    };
    std::vector<t_Effect> m_Effects{};  // records 59
  };
  struct t_Recipe {
    uint32_t m_dwId;
    float m_fProficiency;
    uint32_t m_dwCategory;
    std::vector<uint32_t> m_Ingredients;
    std::u16string m_Name;
    t_Item m_Dish;
  };

  static constexpr uint16_t kCookRequest = 272;
  static constexpr uint16_t kRepairRequest = 373;
  static constexpr uint16_t kRefineListRequest = 369, kRefineCheckRequest = 371;
  static bool IsCraftRequest(uint16_t ushType) {
    return ushType == kCookRequest || ushType == kRepairRequest || ushType == kRefineListRequest ||
           ushType == kRefineCheckRequest;
  }

  // The item list (records 54 to 61) and the recipes (173 to 176), without
  // the run's end, for the floor connect's own lists.
  std::vector<uint8_t> OwnListRecords() const;
  // The answers to a request from the character on the floor; empty for a
  // short request, an unknown recipe or item, or a fee above the money.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwFloorId);

  // Records 55 to 57 of each item, without the run's head and end.
  std::vector<uint8_t> RunItems() const;
  // The item list message (107) with the money, as the server sends it
  // when the character enters play and after every change.
  std::vector<uint8_t> ItemListMessage(uint64_t qwId, uint32_t dwFloorId) const;

  // Off (the tests' default) the requests go unanswered and the item list
  // is not sent when play begins.
  bool m_bAnswer = false;
  int32_t m_nItemLimit = 20;
  uint32_t m_dwMoney = 0;
  // The character in play (the floor connect's).
  uint64_t m_qwOwnId = 0;
  std::vector<t_Item> m_Items;
  std::vector<t_Recipe> m_Recipes;
  // Other items the character carries, sent in the same item list; none
  // when null.
  const ItemAnswers* m_pAlsoCarried = nullptr;

 private:
  // A recipe cooks when every ingredient is carried.
  bool UseIngredients(const t_Recipe& recipe);
  std::vector<std::vector<uint8_t>> Cook(uint64_t qwId, uint32_t dwRecipe, uint32_t dwFloorId);
  std::vector<std::vector<uint8_t>> Repair(uint64_t qwId, uint32_t dwKey, uint32_t dwFloorId);
  std::vector<uint8_t> ItemRun() const;
  uint32_t m_dwNextKey = 0x1000;
};

// The sample crafting data: bread, water and herbs carried, a damaged sword,
// money, the recipe of a herb soup (category 0) made of water and herbs and
// one of honey bread, whose honey is not carried.
CraftAnswers SampleCraft();

}  // namespace loopback
