// The own character's play-in data: what the floor-connect answer and the
// own-character message tell about it before its actor exists (the floor,
// items, equipment, shortcuts, techniques, recipes, macros and titles).
// Floor construction copies the lists into the actor and the manager set.
#pragma once

#include "CCharaTitleStateCl.h"
#include "CCookingListCl.h"
#include "CDispEquipCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMacroDataCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "t_BattleDesc.h"
#include "t_FloorDesc.h"

#include <cstdint>

class CMyCharaInfoCl {
 public:
  t_FloorDesc m_FloorDesc;
  uint32_t m_adwWords[2] = {};
  CItemListCl m_Items;
  CItemDataCl m_Equipment;
  CDispEquipCl m_DispEquip;
  CScutDataCl m_Shortcuts;
  CScutDataCl m_SkillDeck;
  CTechListCl m_Techs;
  CTechListCl m_Techs2;
  t_BattleDesc m_BattleDesc;
  CCookingListCl m_Recipes;
  CMacroDataCl m_Macros;
  CCharaTitleStateCl m_Titles;
};
