/*
 * Carries requests to the master server and reads their answers through a messenger handle. A
 * request is built from the header functions, sent, watched with MasterAnswerState, read and
 * finally released. The controller and link are looked up anew for each use, and either may be
 * null.
 */
#include "MasterRequest.h"

#include "CNetContextCl.h"

#include <Bas_GNStr.h>
#include <NF1_CNetFrmCl.h>
#include <Net_LeBytes.h>

#include <cstring>

namespace {

constexpr uint8_t kStateAnswered = 2;
constexpr uint8_t kStateTimedOut = 3;

// The search goes on behind the inserted text, so a replacement is never replaced again. An empty
// search text would match without end.
void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

qvk::CNNetCtlCL1* MasterController() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr ? pNet->m_pNetCtl : nullptr;
}

qvk::CNNetClToMs1* MasterLink() {
  qvk::CNNetCtlCL1* pCtl = MasterController();
  return pCtl != nullptr ? pCtl->GetNetClToMs() : nullptr;
}

bool SendMasterRequest(const uint8_t* pMsg, qvk::t_NNetMessangerHandle* pHandle) {
  return qvk::CNNetModBase1::SendMsgToServer(MasterLink(), pMsg, pHandle) != 0;
}

void ReleaseMasterRequest(qvk::t_NNetMessangerHandle* pHandle) {
  qvk::CNNetClToMs1* pLink = MasterLink();
  if (pLink != nullptr && pLink->GetNetMsg() != nullptr && pHandle->GetPtr() != nullptr)
    pLink->GetNetMsg()->Release(pHandle);
}

EMasterAnswer MasterAnswerState(const qvk::t_NNetMessangerHandle& handle) {
  const qvk::t_NNetMessageInfo* pInfo = handle.GetPtr();
  // No record behind the handle means there is no request to wait for.
  if (pInfo == nullptr) return EMasterAnswer::kNone;
  if (pInfo->GetState() == kStateAnswered) return EMasterAnswer::kAnswered;
  if (pInfo->GetState() == kStateTimedOut) return EMasterAnswer::kTimedOut;
  // Every state other than 2 and 3 counts as still waiting.
  return EMasterAnswer::kWaiting;
}

const uint8_t* MasterAnswer(const qvk::t_NNetMessangerHandle& handle, uint32_t* pSize) {
  const qvk::t_NNetMessageInfo* pInfo = handle.GetPtr();
  *pSize = pInfo != nullptr ? pInfo->GetAnswerSize() : 0;
  return pInfo != nullptr ? pInfo->GetAnswer() : nullptr;
}

int16_t MasterAnswerResult(const qvk::t_NNetMessangerHandle& handle) {
  uint32_t size = 0;
  const uint8_t* p = MasterAnswer(handle, &size);
  // The result occupies bytes 10 and 11, hence the 12. A return of 0 may be a real result or a
  // missing one; MasterAnswerState tells them apart.
  return p != nullptr && size >= 12 ? static_cast<int16_t>(qvk::NGetLE16(p + 10)) : 0;
}

// Clears the whole message, so the body must be written after this call, and pMsg must hold
// ushSize bytes. The type goes to offset 1, the size to 3 and the number to 5, all little-endian.
void BuildRequestHeader(uint8_t* pMsg, uint16_t ushType, uint16_t ushSize) {
  std::memset(pMsg, 0, ushSize);
  qvk::NPutLE16(pMsg + 1, ushType);
  qvk::NPutLE16(pMsg + 3, ushSize);
  qvk::NPutLE32(pMsg + 5, 0xFFFFFFFF);
}

void BuildHeaderOnlyRequest(uint8_t (&msg)[9], uint16_t ushType) {
  // The last field written covers bytes 5 to 8, so 9 bytes are just enough.
  BuildRequestHeader(msg, ushType, 9);
}

std::u16string NoticeToWString(const char* pszText) {
  std::u16string text = qvk::NToWString(pszText != nullptr ? pszText : "");
  ReplaceAll(text, u"<BR>", u"\n");
  // This pattern is a backslash followed by the letter n, as typed in the notice, not a line
  // break.
  ReplaceAll(text, u"\\n", u"\n");
  return text;
}
