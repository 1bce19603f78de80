// One play slot of the sound-effect manager.
#pragma once

#include "Gam_CFileHandleHolder.h"
#include "Sys_CNVec.h"

#include <cstdint>

namespace qvk {

class CNSeManager2;

// Slot states: bits, and 2 alone for sounding or finished.
constexpr uint32_t NSE_STATE_FREE = 0;
constexpr uint32_t NSE_STATE_WAIT = 1;            // waiting for data
constexpr uint32_t NSE_STATE_DATA = 2;            // data there; alone: sounding or finished
constexpr uint32_t NSE_STATE_START = 0x10000000;  // start when the data is there
constexpr uint16_t NSE_ANY_RECORD = 0xFFFF;

// What a load and the buffer creation need; the load completion finds its
// manager here (a pointer does not fit the file system's 32-bit callback value).
struct NSeCreateInfo {
  uint16_t m_wRecordRequest = NSE_ANY_RECORD;
  uint32_t m_dwMode = 0;
  uint32_t m_dwGroup = 1;
  uint32_t m_dwEffectMask = 0;
  int* m_pBufferNo = nullptr;
  CNSeManager2* m_pManager = nullptr;
};

class CNSeInfo2 {
 public:
  CNSeInfo2() = default;
  virtual ~CNSeInfo2() = default;
  CNSeInfo2(const CNSeInfo2&) = delete;
  CNSeInfo2& operator=(const CNSeInfo2&) = delete;

  // Back to free; the DirectSound record is left alone.
  void Reset();
  bool IsWaiting() const { return (m_dwState & NSE_STATE_WAIT) != 0; }
  bool IsSounding() const { return m_dwState == NSE_STATE_DATA; }
  bool Holds(uint32_t dwTable, int nIndex) const { return m_dwTable == dwTable && m_nIndex == nIndex; }

  uint32_t m_dwHandle = 0;
  uint32_t m_dwTable = 0xFFFFFFFF;
  int m_nIndex = -1;
  uint32_t m_dwAge = 0;
  uint32_t m_dwState = NSE_STATE_FREE;
  int m_nBuffer = -1;
  CNVec3 m_vPos;
  int32_t m_lAttenuation = -10000;
  CFileHandleHolder m_LoadHandle;
  NSeCreateInfo m_CreateInfo;
  int m_nPriorityOffset = 0;
  int m_nPriority = 0;
  float m_fVolume = 0.0f;
  bool m_bStopping = false;
};

}  // namespace qvk
