/*
 * Waits while the movie mark is set and its task lives, then ends; the request leaves from Term,
 * not from Exec.
 */
#include "CTaskPlayMainMoviePoll.h"

#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CTaskMoviePlay.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"

#include <Gam_CNTaskSys.h>

namespace {

bool IsMovieTaskAlive() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pTaskSys != nullptr &&
         pContext->m_pTaskSys->FindTask(CTaskMoviePlay::kTaskId) != nullptr;
}

}  // namespace

void CTaskPlayMainMoviePoll::Exec(const qvk::t_NTaskFrameInfo&) {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  if (pOwn != nullptr && pOwn->m_dwMovieFlag != 0 && IsMovieTaskAlive()) return;
  // The end is told only to a floor the own actor stands on.
  if (GsOwnActor() == nullptr || pOwn == nullptr || pOwn->m_dwZoneChange != 0) return;
  Kill(KILL_NOW);
}

void CTaskPlayMainMoviePoll::Term() {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  if (pOwn == nullptr) return;
  // Term can run without Exec's checks having passed, so the actor is tested again. Without one no
  // request is sent, yet the movie name is still taken below.
  if (GsOwnActor() != nullptr) NetSendMovieEndReq(pOwn->m_dwMovieId, &pOwn->m_MovieEndReq);
  pOwn->TakeMovieName();
}
