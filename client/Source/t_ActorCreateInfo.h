// Everything an actor is made from: filled from the server's records of one
// actor (CreateActorCl) or from the own character's data, then handed to
// CActorListCl::Create.
#pragma once

#include "CCharaStatus.h"

#include <cstdint>
#include <string>

// Each plain number and array starts from the default written here, so whoever fills the struct
// writes only what its source supplies. Several defaults are not zero, so a field left alone is
// not the same as a field set to 0.
struct t_ActorCreateInfo {
  uint64_t m_qwUid = 0;
  uint32_t m_dwKind = 0;
  uint32_t m_dwServerFlags = 0;
  uint32_t m_dwStateWord = 0;
  uint8_t m_byOwn = 0;
  uint32_t m_dwFlagD = 0;
  std::u16string m_Name;
  // As many words as t_CharaMakeParam::ToCharaKind writes; that record has 1 in its third word,
  // while these start as zeros.
  uint32_t m_adwCharaKind[6] = {};
  CCharaStatus m_Status;
  uint32_t m_dwLookCategory = 0;
  uint16_t m_ushLookIndex = 0;
  uint32_t m_adwThreeWords[3] = {};
  uint32_t m_dwFloorId = 0;
  int32_t m_nCellX = 0;
  int32_t m_nCellY = 0;
  int32_t m_nDir = 0;
  int32_t m_nMotion = 0;
  uint16_t m_ushMotionArg = 0;
  uint64_t m_qwBattleId = 0;
  uint64_t m_qwBattlePartner = 0;
  // Starts at 1, unlike the two move modes after it.
  int32_t m_nSpeedMode = 1;
  int32_t m_nMoveModeA = 0;
  int32_t m_nMoveModeB = 0;
  float m_fMoveSpeed = 1.0f;
  uint16_t m_ushRec34Half = 0;
  uint8_t m_byRec34Byte = 0;
  uint32_t m_dwRec36Word = 0;
  uint32_t m_adwEffectIds[5] = {};
  // Starts at 1, with the radii below at 32 and 16; a 0 has to be written explicitly.
  uint8_t m_byHitActive = 1;
  float m_fHitRadiusX = 32.0f;
  float m_fHitRadiusY = 16.0f;
  uint32_t m_dwBadgeKind = 1;
  int32_t m_anFourWords[4] = {};
  uint32_t m_dwPartyId = 0;
  uint32_t m_dwRec35Word = 0;
  int32_t m_nFollowState = 0;
  uint64_t m_qwFollowed = 0;
  uint32_t m_dwCarryState = 0;
  uint64_t m_qwCarrier = 0;
  uint64_t m_qwCarried = 0;
  std::u16string m_aLabels[3];
  uint16_t m_ushRec35Half = 0;
  uint32_t m_dwFlagB = 0;
  int32_t m_nDrawOffsetX = 0;
  int32_t m_nDrawOffsetY = 0;
  uint32_t m_dwOffsetWord = 0;
  float m_fLabelHeight = -64.0f;
  int32_t m_nLabelX = 30;
  int32_t m_nHeadHeight = -88;
  int32_t m_nLabelCount = 10;
  uint32_t m_dwSecondNameNo = 0;
  uint8_t m_bySecondNameFlag = 0;
  std::u16string m_SecondName;
  uint32_t m_dwRec42Word = 0;
  std::u16string m_Rec42Text;
  uint16_t m_ushRec35Half2 = 0;
};
