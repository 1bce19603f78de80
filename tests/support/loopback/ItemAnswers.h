// The loopback game server's keeper of the own character's items: a sword,
// a robe, a stack of potions, a stack of ore and a blank membership card,
// carried at first. It sends
// them with the own lists, answers the item definition requests (237 with
// 238) and answers moves between the carried items and the equipment (84),
// use (85: a potion is spent and restores HP) and destruction (86) with the UI command
// answer (103) that carries the change. An equip or unequip is followed by
// the own actor's displayed equipment (108): the robe worn as its dress, the
// sword in the weapon layer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace loopback {

class ItemAnswers {
 public:
  struct t_Item {
    uint32_t m_adwKey[4];
    uint32_t m_dwSrcId;
    uint32_t m_dwFlags;  // bit 0: stacks
    uint32_t m_dwKind;   // 1 weapon, 2 armour, 8 tool, 0x10 material
    uint32_t m_dwType;   // 4: equipment
    uint32_t m_dwSlot;   // the equipment slot, 0 for none
    int16_t m_shCount;
    uint32_t m_dwIconGroup;
    int16_t m_shIconNumber;
    uint32_t m_dwPrice;
    std::u16string m_Name;
    std::u16string m_Text;  // the definition's description
    uint32_t m_dwWornAt = 0;  // the equipment slot it is worn in, 0 carried
    uint32_t m_dwLookPart = 0;  // the figure's part while worn, 0 none
    uint32_t m_dwCircle = 0;  // a membership card's circle (record 58), 0 blank
  };

  ItemAnswers();

  static bool IsItemRequest(uint16_t ushType);
  // The answers to the request; none for a short one or an unknown item.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo);
  // The carried and worn items as one item run, after the records of other
  // items carried too (records 55 to 57 of each).
  std::vector<uint8_t> Records(const std::vector<uint8_t>& alsoCarried = {}) const;
  // Records 55 to 57 of each item, without the run's head and end.
  std::vector<uint8_t> RunItems() const;

  // Where a worn item shows: the displayed part and the figure's layer, a
  // weapon as part 1 in layer 2, anything else as the armour (3) in layer 1.
  struct t_Shown {
    uint32_t dwPart, dwLayer;
  };
  static t_Shown ShownAs(const t_Item& item);
  // The own actor's displayed equipment: what is worn with a look part.
  std::vector<uint8_t> DisplayedEquipment() const;
  // The HP the potions used since the last call restore.
  uint32_t TakeHeal() { return std::exchange(m_dwHeal, 0u); }
  static constexpr uint32_t kPotionHeal = 30;

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;
  // The own actor, for the displayed equipment; set at the floor connect.
  uint64_t m_qwOwnId = 0;
  uint32_t m_dwFloorId = 0;
  std::vector<t_Item> m_Items;

  // The item with the key (16 bytes); null when none.
  t_Item* Find(const uint8_t* pKey);
  // The index of a carried item among the carried ones, -1 when worn.
  int32_t CarriedIndex(const t_Item& item) const;

 private:
  uint32_t m_dwHeal = 0;
  std::vector<uint8_t> Definitions(const std::vector<uint8_t>& request, uint32_t dwMsgNo) const;
  std::vector<uint8_t> Move(const std::vector<uint8_t>& request, uint32_t dwMsgNo);
  std::vector<uint8_t> Use(const std::vector<uint8_t>& request, uint32_t dwMsgNo, bool bDestroy);
};

}  // namespace loopback
