// The own character's play-in data: what the floor-connect answer and the
// own-character message tell about it before its actor exists (the floor,
// money, items, equipment, shortcuts, techniques, buffs, recipes, macros,
// friends and titles). Floor construction hands the lists to the own actor
// and the manager set.
#pragma once

#include "CActionBuffListCl.h"
#include "CCharaTitleStateCl.h"
#include "CCookingListCl.h"
#include "CDispEquipCl.h"
#include "CFriendListCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CMacroDataCl.h"
#include "CScutDataCl.h"
#include "CTechListCl.h"
#include "t_ActorCreateInfo.h"
#include "t_BattleDesc.h"
#include "t_FloorDesc.h"

#include <cstdint>

class CMyCharaInfoCl {
 public:
  t_FloorDesc m_FloorDesc;
  // The own actor's creation record of the floor-connect answer and the
  // words of its own-character record that are not the actor's.
  t_ActorCreateInfo m_OwnActor;
  uint32_t m_dwOwnWord = 0;
  uint32_t m_adwPartWords[2] = {};
  uint8_t m_byPlayFlag = 0;
  uint32_t m_adwPlayIn[5] = {};
  // The three words the floor-connect acknowledgement echoes.
  uint32_t m_adwEcho[3] = {};
  // The character's settings files are read on the first floor after login.
  bool m_bFirstConstruct = true;
  uint32_t m_adwWords[2] = {};
  uint32_t m_dwMoney = 0;
  CItemListCl m_Items;
  CItemDataCl m_Equipment;
  CDispEquipCl m_DispEquip;
  uint8_t m_byDispEquipFlag = 0;
  // What is left of the own character's down time when it enters down.
  int32_t m_nDownTime = 0;
  CScutDataCl m_Shortcuts;
  CScutDataCl m_SkillDeck;
  CTechListCl m_Techs;
  CTechListCl m_Techs2;
  CActionBuffListCl m_Buffs;
  t_BattleDesc m_BattleDesc;
  CCookingListCl m_Recipes;
  CMacroDataCl m_Macros;
  CFriendListCl m_Friends;
  CCharaTitleStateCl m_Titles;
};
