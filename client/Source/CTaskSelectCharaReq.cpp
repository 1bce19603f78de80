/*
 * Sends the chosen character to the master server, waits for the answer and leaves by one of two
 * ways. A good answer is copied into the play session and play-in is requested; any other result
 * is logged and handed to the mode data as an error. The request handle made in Init lives until
 * Exec has a result and is released on both ways.
 */
#include "CTaskSelectCharaReq.h"

#include "CGameContextCl.h"
#include "CNetContextCl.h"
#include "CPlaySessionCl.h"
#include "CTaskModeDataCharaSelect.h"
#include "MasterRequest.h"
#include "MsgText.h"
#include "PlayInMode.h"

#include <Gam_CNTaskSys.h>
#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>

#include <algorithm>

namespace {

constexpr uint32_t kAnswerSize = 112;
constexpr int32_t kMaxChatServers = 5;
constexpr size_t kChatEntryBytes = 12;

// The play data of the answer into the play session: the character, the
// connection words, the word handed back at floor connect, the room and the
// chat servers (at most five, never read past the answer).
void KeepPlayData(CPlaySessionCl& session, const uint8_t* p, uint32_t size) {
  session.m_dwSelectDataWord = qvk::NGetLE32(p + 12);
  session.m_dwSelectWord = qvk::NGetLE32(p + 16);
  session.m_qwCharaId = qvk::NGetLE64(p + 20);
  for (int i = 0; i < 5; ++i) session.m_adwWords[i] = qvk::NGetLE32(p + 28 + 4 * i);
  // The word is read as signed, so 0xFFFFFFFF becomes -1 and clamps to 0, while 9 clamps to 5.
  const int32_t count = std::clamp(static_cast<int32_t>(qvk::NGetLE32(p + 48)), 0, kMaxChatServers);
  // Whole entries that fit behind the 52-byte head: 112 bytes give (112 - 52) / 12 = 5. The
  // subtraction is unsigned, so the caller must check kAnswerSize first or a short answer would
  // wrap to a huge count.
  const size_t fit = (size - 52) / kChatEntryBytes;
  const size_t n = std::min(static_cast<size_t>(count), fit);
  session.m_SelectData.assign(p + 52, p + 52 + n * kChatEntryBytes);
}

}  // namespace

int CTaskSelectCharaReq::KeepAnswer() {
  uint32_t size = 0;
  const uint8_t* p = MasterAnswer(m_Handle, &size);
  if (p == nullptr || size < kAnswerSize) return -1;
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pPlaySession != nullptr) KeepPlayData(*pContext->m_pPlaySession, p, size);
  return 1;
}

CTaskSelectCharaReq::CTaskSelectCharaReq(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 7) {}

uint32_t CTaskSelectCharaReq::TutorialFlags(uint8_t bySkip, uint8_t byChoice1, uint8_t byChoice2) {
  // A skip wins over both choices; without it, both choices together give 4 | 8 = 12.
  if (bySkip != 0) return 2;
  return (byChoice1 != 0 ? 4u : 0u) | (byChoice2 != 0 ? 8u : 0u);
}

void CTaskSelectCharaReq::Init() {
  CGameContextCl* pContext = GetGameContext();
  // Emptied before the request goes out, so a failed selection leaves no earlier character's data
  // behind.
  if (pContext != nullptr && pContext->m_pPlaySession != nullptr) pContext->m_pPlaySession->Clear();
  uint8_t msg[24];
  BuildRequestHeader(msg, 59, sizeof msg);
  const bool bValid = m_pData->IsValidSlot(m_pData->m_nSelected);
  // An invalid slot does not stop the request; it goes out with character id 0.
  qvk::NPutLE64(msg + 12, bValid ? m_pData->m_Slots[static_cast<size_t>(m_pData->m_nSelected)].GetId() : 0);
  qvk::NPutLE32(msg + 20,
                TutorialFlags(m_pData->m_byTutorialSkip, m_pData->m_byTutorial1, m_pData->m_byTutorial2));
  SendMasterRequest(msg, &m_Handle);
}

void CTaskSelectCharaReq::Exec(const qvk::t_NTaskFrameInfo& info) {
  int nResult = 0;
  const auto answered = [this] {
    const int16_t code = MasterAnswerResult(m_Handle);
    // Code 0 still ends as -1 when the answer is too short, and only -91 becomes -2.
    return code == 0 ? KeepAnswer() : code == -91 ? -2 : -1;
  };
  if (!PollRequest(info, -2, answered, nResult)) return;
  if (nResult == 1) {
    ReleaseMasterRequest(&m_Handle);
    RequestPlayInMode(info.m_pTaskSys);
    Kill(KILL_NOW);
    return;
  }
  ReleaseMasterRequest(&m_Handle);
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"キャラ選択要求失敗： %d\n", nResult);
  // Only -1 drops the connections; -2 leaves them open.
  if (nResult == -1) GetNetContext()->CloseAll();
  m_pData->HandError(
      nResult == -2 ? CTaskModeDataCharaSelect::kErrorRefused : CTaskModeDataCharaSelect::kErrorTimeout,
      GetMsgText(nResult == -2 ? 1203 : 1204));
  Kill(KILL_NOW);
}
