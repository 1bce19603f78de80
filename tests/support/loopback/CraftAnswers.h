// The loopback game server's crafting: the own character's items and
// recipes as the floor connect sends them, and the cook request (272)
// answered by the new item list (107: one of each ingredient used up, the
// dish added) and the cooking result (record 177 of 178).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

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

  // The item list (records 54 to 61) and the recipes (173 to 176), without
  // the run's end, for the floor connect's own lists.
  std::vector<uint8_t> OwnListRecords() const;
  // The answers to a cook request from the character on the floor; empty
  // for a short request or an unknown recipe.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwFloorId);

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;
  int32_t m_nItemLimit = 20;
  std::vector<t_Item> m_Items;
  std::vector<t_Recipe> m_Recipes;

 private:
  // A recipe cooks when every ingredient is carried.
  bool UseIngredients(const t_Recipe& recipe);
  std::vector<uint8_t> ItemRun() const;
  uint32_t m_dwNextKey = 0x1000;
};

// The sample crafting data: bread, water and herbs carried, and the recipe
// of a herb soup (category 0) made of water and herbs.
CraftAnswers SampleCraft();

}  // namespace loopback
