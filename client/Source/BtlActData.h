// The records of the battle action data: one action with its timed parts.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>
#include <map>
#include <vector>

// Part types.
constexpr int32_t kBtlActPartNone = 0;
constexpr int32_t kBtlActPartMove = 1;
constexpr int32_t kBtlActPartAnim = 2;
constexpr int32_t kBtlActPartEffect = 3;
constexpr int32_t kBtlActPartSound = 4;

// One part; the type decides which of the type values mean something.
struct t_BtlActPart {
  int32_t iIndex = 0;
  int32_t iType = kBtlActPartNone;
  uint32_t dwFlag = 0;           // bit 0 ends at the end time, bit 1 ends at its first test
  int32_t iStartTrigIndex = -1;  // the part whose end starts this one; -1 the action's start
  int32_t iStartTrigTime = 0;
  int32_t iEndTrigIndex = -1;  // the part whose end ends this one; -1 none
  int32_t iEndTrigTime = 0;
  int32_t iEndTime = 0;
  uint32_t dwMoveFlag = 0;
  qvk::CNVec2 vMove, vAccel, vJudge;
  uint32_t dwAnimFlag = 0;
  int32_t iAnimId = 0;
  uint32_t dwEffectFlag = 0;
  int32_t iEffectId = 0;
  float fEffectRange = 0.0f;
  uint32_t dwSoundFlag = 0;
  int32_t iSoundId = 0;
  // Indexes of the parts started and ended when this part ends.
  std::vector<int32_t> StartList;
  std::vector<int32_t> EndList;
};

// One action: its parts by index, the root (index -1) among them.
struct t_BtlActDef {
  int32_t iId = 0;
  uint32_t dwFlags = 0;  // bit 0 gravity acts on floating actors as well
  std::map<int32_t, t_BtlActPart> Parts;
};
