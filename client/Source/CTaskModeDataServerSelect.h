// What the tasks of the login and world-select mode (mode 5) share while the
// mode runs: which task holds the screen, the chosen world, the account
// texts (scrambled), the error handed to the error screen, the status query
// and the UI's input flags. Kept in the game context's data map under id 3.
#pragma once

#include "CServerStatusQuery.h"

#include <Sys_TNSecureStrBuff.h>

#include <cstdint>
#include <memory>
#include <string>

class CTaskModeDataServerSelect {
 public:
  static constexpr int32_t kDataId = 3;
  // Phases: the task that holds the screen.
  static constexpr uint32_t kPhaseWorldSelect = 0;
  static constexpr uint32_t kPhaseMsBind = 1;
  static constexpr uint32_t kPhaseLogin = 3;
  static constexpr uint32_t kPhaseEngineLogin = 4;
  // Error kinds: where the error screen's button leads.
  static constexpr uint32_t kErrorWorldList = 1;
  static constexpr uint32_t kErrorLogin = 2;
  static constexpr uint32_t kErrorRetry = 3;
  static constexpr uint32_t kErrorAccount = 6;

  ~CTaskModeDataServerSelect();

  // Keeps the error for the error screen (task 29) and adds that task.
  void HandError(uint32_t dwKind, const std::u16string& body,
                 const std::u16string& caption = std::u16string());
  void ClearError();

  uint32_t m_dwPhase = kPhaseWorldSelect;
  qvk::TNSecureStrBuff<260> m_Host;
  qvk::TNSecureStrBuff<260> m_WorldName;
  qvk::TNSecureStrBuff<65> m_Account;
  qvk::TNSecureStrBuff<65> m_AccountId;
  qvk::TNSecureStrBuff<65> m_Password;
  uint8_t m_byKeep = 0;
  uint8_t m_byErrorPending = 0;
  uint32_t m_dwErrorKind = 0;
  std::u16string m_strErrorBody;
  std::u16string m_strErrorCaption;
  std::unique_ptr<CServerStatusQuery> m_pQuery;
  uint32_t m_dwQueryStamp = 0;
  uint32_t m_dwUIFlags = 0;
};
