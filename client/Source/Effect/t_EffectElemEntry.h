// One element of an effect as the control object schedules it.
#pragma once

#include "CEffectSrcParam.h"

#include <cstdint>
#include <vector>

struct t_EffectElemEntry {
  int32_t m_nStart = 0;      // frame of the first spawn
  int32_t m_nMode = 0;       // 2: start the spawn pattern again when done
  int32_t m_nCount = 1;      // spawns, at least 1
  int32_t m_nInterval = 0;   // frames between spawns
  int32_t m_nInstances = 1;  // objects per spawn
  uint32_t m_bVisible = 1;
  CEffectSrcParamRef m_refSrc;
};

using EffectElemList = std::vector<t_EffectElemEntry>;
