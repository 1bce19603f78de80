// The chain the server opens during a battle: a countdown bar and a row of
// action-buff icons that slide into the battle shortcut bar and spin out
// when the chain breaks there.
#pragma once

#include "Ui/CGWDrawContext.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct t_BtlChainEntry {
  enum EState : uint32_t { STATE_SLIDING = 1, STATE_IN_PLACE = 3, STATE_SPINNING = 4, STATE_GONE = 5 };
  uint32_t dwState = STATE_SLIDING;
  uint32_t dwValue = 0;
  float afPos[2] = {};
  float afTarget[2] = {};
  int32_t nSpinCounter = 0;
  float fSpeed = 0.0f;
  float fAngle = 0.0f;
  uint8_t byVisible = 1;
  uint32_t dwChain = 0;
  uint32_t dwIndex = 0;
};

class CBtlChainDisplay {
 public:
  static constexpr uint16_t kRecordId = 129;
  static constexpr size_t kRecordHead = 24;
  static constexpr float kStartX = 434.0f;
  static constexpr float kSlotWidth = 48.0f;
  static constexpr int32_t kSpinFrames = 40;

  void Clear();
  // Record 129 from the bytes after the battle actor's check; a short record
  // or one whose element count overruns it changes nothing.
  void OnRecord(const uint8_t* pRecord, size_t uSize);
  void Update();
  // The bar's rectangle (0, 0, width, 10); width 0 when no time is left.
  int32_t GetBarWidth() const;
  void Draw(CGWDrawContext* ctx, int32_t nOriginX, int32_t nOriginY);

  const std::vector<t_BtlChainEntry>& GetEntries() const { return m_Entries; }
  uint32_t m_dwTotal = 0;
  uint32_t m_dwRemaining = 0;
  uint8_t m_byShowBar = 1;
  int32_t m_nCurrent = -1;
  uint8_t m_byActive = 0;
  uint32_t m_dwChain = 0;
  uint32_t m_dwElementCount = 0;
  uint8_t m_byChainOpen = 0;

 private:
  void AddElements(const uint8_t* pValues, uint32_t dwCount);
  void SpinOut(uint32_t dwIndex);
  // The time bar's rectangle to the battle shortcut bar, which draws it.
  void GiveBarToBattleBar() const;
  void DrawIcon(CGWDrawContext* ctx, const t_BtlChainEntry& entry, int32_t nOriginX, int32_t nOriginY);

  std::vector<t_BtlChainEntry> m_Entries;
};
