// Task 26 of the login and world-select mode: the game's own login request
// (message 51) on the master link. An accepted answer that names this
// account and this connection keeps the login and switches to character
// select (mode 6); anything else counts a failure and goes to the error
// screen after the links are closed.
#pragma once

#include <Gam_CNTask.h>
#include <Net_CNetMessanger.h>
#include <Sys_TNSecureStrBuff.h>

#include <cstdint>
#include <string>

class CTaskModeDataServerSelect;

class CTaskLoginMsConnect : public qvk::CNTask {
 public:
  static constexpr uint16_t kRequestType = 51;
  static constexpr uint16_t kRequestSize = 176;
  static constexpr uint32_t kVersion1 = 0x10512210;
  static constexpr uint32_t kVersion2 = 0x1000007E;

  explicit CTaskLoginMsConnect(CTaskModeDataServerSelect* pData) : m_pData(pData) {}
  ~CTaskLoginMsConnect() override;
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The request's bytes from the scrambled account id and password.
  static void BuildRequest(uint8_t (&msg)[kRequestSize], uint32_t dwEngineWord,
                           const qvk::TNSecureStrBuff<65>& accountId,
                           const qvk::TNSecureStrBuff<65>& password);
  // Result classes of a refused game login.
  enum class EFailClass { kOther, kAccount, kRetry };
  // The message of a refusal code (0 for the formatted message 3505) and its class.
  static uint32_t RefusalMessage(int16_t shCode, EFailClass* pClass);

 private:
  // 1, or a negative result with its text and class.
  int ReadAnswer(std::u16string& text, EFailClass& cls);
  void Succeed();

  CTaskModeDataServerSelect* m_pData;
  qvk::t_NNetMessangerHandle m_Handle;
};
