/*
 * Handles notices and requests from the server that concern the session rather than another
 * character: chat lines, a message box, the end of an event, a movie, a time limit and logout. The
 * handlers are independent, except that the box opened by RecvServerMessage is found again by its
 * control id and closed by RecvEventEnd. Context objects may be absent, and the handlers test them
 * before use. Only the movie request is answered to the server, and that happens before the movie
 * starts.
 */
#include "RecvServerNotices.h"

#include "CGWModelessMsgBox.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CNetRequest.h"
#include "CTaskGameErrorWatch.h"
#include "CTaskHtmlHelp.h"
#include "CTimeLimit.h"
#include "Event/CEventSkitManagerCl.h"
#include "GsRecvCommon.h"
#include "RecordFields.h"
#include "SysMsgOutput.h"

#include <Gam_CNTaskSys.h>
#include <Net_LeBytes.h>

#include <cstring>
#include <new>
#include <string>

using qvk::NGetLE16;
using qvk::NGetLE32;

namespace {

constexpr int kChatSystem = 14;
// The quit confirmation box, and the server's own box.
constexpr uint32_t kQuitBoxId = 53;
constexpr uint32_t kServerBoxId = 54;
// What the server's box takes as its close.
constexpr uint32_t kCloseNotify = 1;

CGWUISystem* UISystem() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pUISystem : nullptr;
}

// The cast yields null both when no task has this id and when the task found is of another type.
CTaskHtmlHelp* FindHelpPages() {
  CGameContextCl* pGame = GetGameContext();
  qvk::CNTask* pTask = pGame != nullptr && pGame->m_pTaskSys != nullptr
                           ? pGame->m_pTaskSys->FindTask(CTaskHtmlHelp::kTaskId)
                           : nullptr;
  return dynamic_cast<CTaskHtmlHelp*>(pTask);
}

}  // namespace

void RecvHelpPageRes(const uint8_t* pMsg, size_t /*uSize*/) {
  CNetContextCl* pNet = GetNetContext();
  CGameNetClToGs* pGameNet = pNet != nullptr ? pNet->m_pGameNet : nullptr;
  // The flag marks a question asked by the help pages. It is cleared on the first answer, so a
  // later answer goes to the chat again; the count is consumed here even if the help task has
  // since gone.
  if (pGameNet != nullptr && pGameNet->m_byHelpRequested != 0) {
    pGameNet->m_byHelpRequested = 0;
    if (CTaskHtmlHelp* pHelp = FindHelpPages()) pHelp->OnWaitCount(static_cast<int32_t>(NGetLE32(pMsg + 24)));
    return;
  }
  const uint32_t dwResult = NGetLE32(pMsg + 20);
  const auto nValue = static_cast<int32_t>(NGetLE32(pMsg + 24));
  // With result 0 the value is a number to show, except -1, which has a line of its own. Results 2
  // and 3 have their own lines and every other failure shares 1622.
  if (dwResult == 0 && nValue == -1)
    PutSysMsg(kChatSystem, 109, 1618);
  else if (dwResult == 0)
    PutSysMsg(kChatSystem, 109, 1619, nValue);
  else
    PutSysMsg(kChatSystem, 110, dwResult == 2 ? 1620 : dwResult == 3 ? 1621 : 1622);
}

void RecvSystemMessage(const uint8_t* pMsg, size_t /*uSize*/) {
  const uint32_t dwId = NGetLE32(pMsg + 12);
  // Only ids 7000 to 7007 are accepted, so the server cannot pick an arbitrary line through this
  // message. Nothing is shown before the own actor exists.
  if (GsOwnActor() != nullptr && dwId >= 7000 && dwId <= 7007) PutSysMsg(kChatSystem, 4, dwId);
}

void RecvServerMessage(const uint8_t* pMsg, size_t uSize) {
  CGWUISystem* pUI = UISystem();
  // While the quit confirmation is open the server's message is dropped, not queued.
  if (pUI == nullptr || pUI->FindTopLevelByCtrlID(kQuitBoxId) != nullptr) return;
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return;
  using recfield::TextN;
  pBox->SetButton(0, TextN(pMsg, uSize, 522, 16).c_str(), 1);
  pBox->SetButton(1, TextN(pMsg, uSize, 554, 17).c_str(), 2);
  const std::u16string text = TextN(pMsg, uSize, 10, 256);
  // After a failed Create the box still belongs to this function and must be deleted; after
  // success no pointer is kept, and RecvEventEnd finds the box by its id.
  if (!pBox->Create(pUI, kServerBoxId, u"TEST", text.c_str(), 0, nullptr, nullptr, NGetLE32(pMsg + 588)))
    delete pBox;
}

// The choice frame hides, an empty quest window resets its page and hides,
// the server's box closes and the skit the event names (at 108) is stopped.
void RecvEventEnd(const uint8_t* pMsg, size_t uSize) {
  GsToOwner(ENetOwnerMsg::SelectHide, pMsg, uSize);
  GsToOwner(ENetOwnerMsg::QuestResetPage, pMsg, uSize);
  CGWUISystem* pUI = UISystem();
  // The close is posted to the box as a notification instead of deleting it here, so the box
  // handles its own closing.
  if (CGWBase* pBox = pUI != nullptr ? pUI->FindTopLevelByCtrlID(kServerBoxId) : nullptr)
    pBox->PostNotify(pBox, kCloseNotify, 0, 0, 0, nullptr);
  CGameContextCl* pGame = GetGameContext();
  if (pGame != nullptr && pGame->m_pSkitManager != nullptr) pGame->m_pSkitManager->StopSkit(NGetLE32(pMsg + 108));
}

void RecvMoviePlayReq(const uint8_t* pMsg, size_t uSize) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  uint8_t buffer[12];
  CNetRequest reply = GsReplyTo(buffer, 341, sizeof buffer, pMsg);
  // The result is 0 when own character data exists, else -1, sent as 0xFFFF.
  reply.U16(10, static_cast<uint16_t>(pOwnData != nullptr ? 0 : -1));
  GsSendReply(reply);
  const uint32_t dwMovie = NGetLE32(pMsg + 24);
  // A repeated request for the movie already recorded is answered above but does not start it
  // again.
  if (pOwnData == nullptr || dwMovie == pOwnData->m_dwMovieId) return;
  const char* pszName = reinterpret_cast<const char*>(pMsg + 28);
  // The name's length is bounded by the bytes left after 28, so a missing terminator does not
  // carry the read past the message.
  pOwnData->PlayMovie(dwMovie, std::string(pszName, strnlen(pszName, uSize - 28)));
}

void RecvTimeLimit(const uint8_t* pMsg, size_t /*uSize*/) {
  CGameContextCl* pGame = GsGame();
  if (pGame == nullptr || pGame->m_pTimeLimit == nullptr) return;
  CTimeLimit& limit = *pGame->m_pTimeLimit;
  // The arguments are not in message order: the word at 20 comes before the one at 16.
  limit.Set(NGetLE32(pMsg + 12), NGetLE32(pMsg + 20), NGetLE32(pMsg + 16));
  limit.m_bDisplay = static_cast<int16_t>(NGetLE16(pMsg + 24)) == 1;
}

void RecvLogoutRes(const uint8_t* pMsg, size_t /*uSize*/) {
  CGameContextCl* pGame = GsGame();
  const uint32_t dwKind = NGetLE32(pMsg + 24);
  // A refused logout or an unknown kind changes nothing, and the session goes on.
  if (pGame == nullptr || NGetLE16(pMsg + 10) != 0 || dwKind > 1) return;
  // Saved before either way out, since kind 1 closes the program and kind 0 returns to the title.
  pGame->SaveWindowPlacement();
  if (CMyCharaDataCl* pOwnData = GsOwnCharaData()) pOwnData->m_dwBattleFlag = 1;
  if (dwKind == 0)
    pGame->ReturnToTitle(true);
  else
    CTaskGameErrorWatch::CloseProgram();
}
