// A running part of a battle action: a movement, an animation, an effect or
// a sound, started by a trigger and ended by its own test or a trigger.
#pragma once

#include "Effect/CEffectObj.h"

#include <cstdint>
#include <vector>

class CBtlActPart {
 public:
  virtual ~CBtlActPart() = default;

  int32_t nIndex = 0;
  int32_t nType = 0;
  uint32_t dwFlags = 0;  // bit 0 ends at its end time, bit 1 ends at its first test
  int32_t nEndTime = 0;
  int32_t nElapsed = 0;
  bool bEnded = false;
  uint32_t dwTypeFlags = 0;
};

class CBtlActPartMove : public CBtlActPart {
 public:
  float fJudgeX = 0.0f;  // mirrored by the facing
  float fJudgeY = 0.0f;
};

class CBtlActPartAnim : public CBtlActPart {};

class CBtlActPartEffect : public CBtlActPart {
 public:
  struct t_Started {
    CEffectObjRef ref;
    bool bHitBox = false;
    uint64_t qwTarget = 0;
  };
  float fRange = 0.0f;
  std::vector<t_Started> Effects;
};

class CBtlActPartSound : public CBtlActPart {
 public:
  uint32_t dwHandle = 0;
};
