// What the enter and leave functions of the game modes share: the mode data
// kept in the game context's data map under the mode's data id, and the
// removal of a mode's tasks.
#pragma once

#include "CGameContextCl.h"

#include <Sys_CNAllPurposeDataMap.h>
#include <Sys_TNref_ptr.h>

#include <cstdint>
#include <initializer_list>

namespace qvk {
class CNTaskSys;
}

// Registers new mode data under the id; the map holds the only count. Null
// when there is no game context or the id is taken.
template <class T>
T* RegisterModeData(int32_t nDataId) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pDataMap == nullptr) return nullptr;
  qvk::TNref_ptr<T> data(new T);
  return pContext->m_pDataMap->Register(nDataId, qvk::TNref_ptr<void>(data)) ? data.Get() : nullptr;
}

// Takes the mode data out of the map, which frees it.
void TakeModeData(int32_t nDataId);
// Kills the tasks of the ids that exist.
void KillModeTasks(qvk::CNTaskSys* pTaskSys, std::initializer_list<uint32_t> taskIds);
