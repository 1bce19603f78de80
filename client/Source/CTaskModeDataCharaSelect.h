// What the tasks of the character-select mode (mode 6) share while it runs:
// the task that holds the screen, the error for the error screen, the
// account's characters, the chosen slot, the tutorial choices, the making
// record and table, and the character to delete. Data id 4.
#pragma once

#include "CCharaSelSlot.h"
#include "t_CharaMakeParam.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTaskModeDataCharaSelect {
 public:
  static constexpr int32_t kDataId = 4;
  static constexpr int32_t kSlotCount = 3;
  // Error kinds: a refusal reloads the list, a time-out leads to the login screen.
  static constexpr uint32_t kErrorRefused = 1;
  static constexpr uint32_t kErrorTimeout = 3;

  // Keeps the error for the error screen (task 39) and adds that task.
  void HandError(uint32_t dwKind, const std::u16string& body);
  bool IsValidSlot(int32_t nIndex) const {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_Slots.size();
  }

  uint32_t m_dwPhase = 0;
  uint8_t m_byErrorPending = 0;
  uint32_t m_dwErrorKind = 0;
  std::u16string m_strErrorBody;
  std::u16string m_strErrorCaption;
  std::vector<CCharaSelSlot> m_Slots;
  int32_t m_nSelected = 0;
  int32_t m_nFreeSlots = 0;
  uint8_t m_byTutorialSkip = 0;
  uint8_t m_byTutorial1 = 1;
  uint8_t m_byTutorial2 = 1;
  std::unique_ptr<t_CharaMakeParam> m_pMakeParam = std::make_unique<t_CharaMakeParam>();
  uint64_t m_qwDeleteId = 0;
  std::vector<std::array<uint8_t, 160>> m_MakeTable;
};
