/*
 * Passes the server's answers and notices on to objects held by the game context or the own
 * character's data. Handlers of answers first put the bytes into the waiting request with
 * GsStoreAnswer and then call the object, so storing does not depend on the object being there.
 * Member fetches the object and gives null when the game or the object is missing. Fixed offsets
 * are read without a size test, because the message table has already required the minimum size of
 * each type.
 */
#include "RecvPlayDataAnswers.h"

#include "CCarryRequestCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleReqCl.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CInvitationList.h"
#include "CItemSrcParamCl.h"
#include "CMyCharaDataCl.h"
#include "CPlayTimeLimit.h"
#include "CUIRequestCl.h"
#include "GsRecvCommon.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

// Takes a pointer to a member of the game context, so one null test at the caller covers both a
// missing game and a missing object.
template <class T>
T* Member(T* CGameContextCl::*pMember) {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->*pMember : nullptr;
}

}  // namespace

void RecvMacroRunRes(const uint8_t* pMsg, size_t uSize) {
  GsStoreAnswer(pMsg, uSize, 36);
  if (CUIRequestCl* pRequest = Member(&CGameContextCl::m_pUIRequest)) pRequest->OnMacroRunAnswer(pMsg, uSize);
}

void RecvUICommandRes(const uint8_t* pMsg, size_t uSize) {
  // The message itself says at 16 how many bytes to keep; its minimum of 20 makes that word
  // readable.
  GsStoreAnswer(pMsg, uSize, NGetLE32(pMsg + 16));
  if (CUIRequestCl* pRequest = Member(&CGameContextCl::m_pUIRequest)) pRequest->OnCommandAnswer(pMsg, uSize);
}

// The word at 12 names the floor and the one at 16 is the new value; a floor that is not found is
// passed over.
void RecvFloorObjectState(const uint8_t* pMsg, size_t /*uSize*/) {
  if (CFloorCl* pFloor = GsFindFloor(NGetLE32(pMsg + 12))) pFloor->SetDisaster(NGetLE32(pMsg + 16));
}

void RecvReturnHomeRes(const uint8_t* pMsg, size_t uSize) {
  GsStoreAnswer(pMsg, uSize, uSize);
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  // With no return-home request pending, a late answer must not touch m_byReturnHome.
  if (pOwnData == nullptr || pOwnData->m_ReturnHomeReq.GetPtr() == nullptr) return;
  // Only a nonzero result word at 10 clears the flag; after 0 it stays as it was. The request is
  // cancelled in both cases.
  if (qvk::NGetLE16(pMsg + 10) != 0) pOwnData->m_byReturnHome = 0;
  pOwnData->CancelReturnHomeReq();
}

void RecvCarryRes(const uint8_t* pMsg, size_t uSize) {
  // Unlike the other answers here, this one goes on only when GsStoreAnswer reports success, so
  // the carry request does not see an answer that was not stored.
  if (!GsStoreAnswer(pMsg, uSize, uSize)) return;
  if (CCarryRequestCl* pCarry = Member(&CGameContextCl::m_pCarryRequest))
    pCarry->OnRequestAnswer(pMsg, uSize);
}

void RecvCarryNotice(const uint8_t* pMsg, size_t uSize) {
  CCarryRequestCl* pCarry = Member(&CGameContextCl::m_pCarryRequest);
  if (pCarry == nullptr) return;
  // Three types share this handler; the default branch is 232.
  switch (qvk::t_NNetMessangerData::GetType(pMsg)) {
    case 230:
      pCarry->OnAsk(pMsg, uSize);
      return;
    case 233:
      pCarry->OnLink(pMsg, uSize);
      return;
    default:
      pCarry->OnResult(pMsg, uSize);
      return;
  }
}

void RecvItemSrcParamRes(const uint8_t* pMsg, size_t uSize) {
  if (Member(&CGameContextCl::m_pItemSrcParam) != nullptr) RecvGetItemSrcParamInfo(pMsg, uSize);
}

void RecvCharaTitleData(const uint8_t* pMsg, size_t uSize) {
  // Decodes before the hand-over, so the owner is told when the title data is already up to date.
  // It is told even if there is no title data object.
  if (CCharaTitleDataCl* pTitles = Member(&CGameContextCl::m_pCharaTitles)) pTitles->Decode(pMsg, uSize);
  GsToOwner(ENetOwnerMsg::StatusName, pMsg, uSize);
}

void RecvMovieEndRes(const uint8_t* /*pMsg*/, size_t /*uSize*/) {
  // The content is not read: the answer's arrival alone ends the request.
  if (CMyCharaDataCl* pOwnData = GsOwnCharaData()) pOwnData->CancelMovieEndReq();
}

void RecvPlayTimeLimit(const uint8_t* pMsg, size_t /*uSize*/) {
  CPlayTimeLimit* pLimit = Member(&CGameContextCl::m_pPlayTimeLimit);
  if (pLimit == nullptr) return;
  pLimit->Update(t_PlayTimeLimitRec::Read(pMsg + 20), NGetLE32(pMsg + 32), true);
}

void RecvTitleRequestNotice(const uint8_t* pMsg, size_t uSize) {
  CCharaTitleReqCl* pTitles = Member(&CGameContextCl::m_pTitleRequest);
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(pMsg);
  // Only 434 is stored as an answer. This stands before the null test so that its waiting request
  // is served even without a title request object.
  if (ushType == 434) GsStoreAnswer(pMsg, uSize, 124);
  if (pTitles == nullptr) return;
  switch (ushType) {
    case 434:
      pTitles->OnNameEditAnswer(pMsg, uSize);
      return;
    case 435:
      pTitles->OnGiftAsk(pMsg, uSize);
      return;
    case 437:
      pTitles->OnGiftResult(pMsg, uSize);
      return;
    case 439:
      pTitles->OnSelectAnswer(pMsg, uSize);
      return;
    // Of the types routed here only 441 is left for this branch.
    default:
      pTitles->OnClearAnswer(pMsg, uSize);
      return;
  }
}

void RecvInviteArrive(const uint8_t* pMsg, size_t uSize) {
  CInvitationList* pList = Member(&CGameContextCl::m_pInvitations);
  // An invitation is taken only while the actor with the id at 32 is found on the floor at 12;
  // otherwise it is dropped without a reply from here.
  if (pList != nullptr && GsLookup(NGetLE64(pMsg + 32), NGetLE32(pMsg + 12)) != nullptr)
    pList->OnInvite(pMsg, static_cast<uint32_t>(uSize));
}

void RecvInviteResult(const uint8_t* pMsg, size_t uSize) {
  if (CInvitationList* pList = Member(&CGameContextCl::m_pInvitations))
    pList->OnResult(pMsg, static_cast<uint32_t>(uSize));
}
