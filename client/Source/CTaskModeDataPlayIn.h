// The mode data of play-in (mode 7): where the connection to the field has
// got to, shown as a progress percentage while it works, and the loading
// picture shown beside it.
#pragma once

#include "CImageBankHandle.h"

#include <cstdint>

class CTaskModeDataPlayIn {
 public:
  static constexpr int32_t kDataId = 5;
  enum : uint32_t { kPhaseInit = 0, kPhaseGsConnect = 1, kPhaseFloorConnect = 2 };

  CTaskModeDataPlayIn() = default;
  ~CTaskModeDataPlayIn() {
    if (m_pLoadingBank != nullptr) m_pLoadingBank->Release();
  }
  CTaskModeDataPlayIn(const CTaskModeDataPlayIn&) = delete;
  CTaskModeDataPlayIn& operator=(const CTaskModeDataPlayIn&) = delete;

  uint32_t m_dwPhase = kPhaseInit;
  uint32_t m_dwConnectStep = 0;
  uint32_t m_dwProgress = 0;
  float m_afCentre[2] = {400.0f, 300.0f};
  float m_fScale = 1.0f;
  // "resource/nowloading.bnd" with one use, and its picture's index (-1
  // while it has none).
  CImageBankHandle* m_pLoadingBank = nullptr;
  int32_t m_nLoadingImage = -1;
};
