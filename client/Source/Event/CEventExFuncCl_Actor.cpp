// The native functions that read or act on characters.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaStatus.h"
#include "CEmotionIconManager.h"
#include "CEventExFuncCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "NetRequestSenders.h"

namespace {

constexpr size_t kExpWord = 1;
// The emote plays without its text line, may turn toward the target, no extra.
constexpr uint16_t kNoEmoteExtra = 0xFFFF;

// The mover brought up to date before its direction is read or changed.
CRouteMover* SteppedMover(CActorCl& actor) {
  CRouteMover* pMover = actor.GetMover();
  if (pMover != nullptr) {
    qvk::CNVec2 ahead;
    pMover->Step(&ahead);
  }
  return pMover;
}

int32_t LevelOf(const CActorCl& a) { return a.GetLevel(); }
int32_t ExpOf(const CActorCl& a) { return static_cast<int32_t>(a.GetStatus().GetWord(kExpWord)); }
int32_t HpMaxOf(const CActorCl& a) { return a.GetStatus().m_nGaugeAMax; }
int32_t HpOf(const CActorCl& a) { return a.GetStatus().m_nGaugeA; }
int32_t TpMaxOf(const CActorCl& a) { return a.GetStatus().m_nGaugeBMax; }
int32_t TpOf(const CActorCl& a) { return a.GetStatus().m_nGaugeB; }
int32_t MoneyOf(const CActorCl& a) {
  return a.m_pMoney != nullptr ? static_cast<int32_t>(a.m_pMoney->m_dwAmount) : 0;
}
int32_t StatusFlagsOf(const CActorCl& a) { return static_cast<int32_t>(a.GetStatusFlags()); }

}  // namespace

bool CEventExFuncCl::StatusOf(int32_t (*pfnRead)(const CActorCl&), int32_t nFallback) {
  const CActorCl* pActor = ActorOf(GetArg(1, 0));
  m_nResult = pActor != nullptr ? pfnRead(*pActor) : nFallback;
  return false;
}

bool CEventExFuncCl::ActorGetLevel() { return StatusOf(LevelOf, 1); }
bool CEventExFuncCl::ActorGetExp() { return StatusOf(ExpOf, 0); }
bool CEventExFuncCl::ActorGetHpMax() { return StatusOf(HpMaxOf, 0); }
bool CEventExFuncCl::ActorGetHp() { return StatusOf(HpOf, 0); }
bool CEventExFuncCl::ActorGetTpMax() { return StatusOf(TpMaxOf, 0); }
bool CEventExFuncCl::ActorGetTp() { return StatusOf(TpOf, 0); }
bool CEventExFuncCl::ActorGetMoney() { return StatusOf(MoneyOf, 0); }
bool CEventExFuncCl::ActorGetStatusFlag() { return StatusOf(StatusFlagsOf, 0); }

bool CEventExFuncCl::ActorResuscitation() {
  ActorOf(GetArg(1, 0));
  return false;
}

bool CEventExFuncCl::ActorGetDir() {
  if (CActorCl* pActor = ActorOf(GetArg(1, 0)))
    if (const CRouteMover* pMover = SteppedMover(*pActor)) m_nResult = static_cast<int32_t>(pMover->GetDir());
  return false;
}

bool CEventExFuncCl::ActorSetDir() {
  if (CActorCl* pActor = ActorOf(GetArg(2, 0))) {
    SteppedMover(*pActor);
    NetSendActorDir(pActor->m_qwUid, static_cast<uint32_t>(GetArg(2, 1)));
  }
  return false;
}

bool CEventExFuncCl::ActorTurnDir() {
  CActorCl* pFirst = ActorOf(GetArg(2, 0));
  const CActorCl* pSecond = ActorOf(GetArg(2, 1));
  if (pFirst != nullptr && pSecond != nullptr) {
    SteppedMover(*pFirst);
    NetSendActorDir(pFirst->m_qwUid, static_cast<uint32_t>(pFirst->GetDirTo(pSecond)));
  }
  return false;
}

bool CEventExFuncCl::ActorGetTarget() {
  const CActorCl* pActor = ActorOf(GetArg(1, 0));
  m_nResult = pActor != nullptr ? HandleOf(pActor->m_qwTargetUid) : -1;
  return false;
}

bool CEventExFuncCl::ActorSetTarget() {
  if (CActorCl* pActor = ActorOf(GetArg(2, 0))) {
    const auto found = m_Ids.find(GetArg(2, 1));
    pActor->m_qwTargetUid = found != m_Ids.end() ? found->second : 0;
  }
  return false;
}

bool CEventExFuncCl::ActorEmoteBalloon() {
  const auto found = m_Ids.find(GetArg(2, 0));
  if (found != m_Ids.end()) ShowEmotionIcon(found->second, GetArg(2, 1));
  return false;
}

bool CEventExFuncCl::ActorEmoteAnime() {
  if (CActorCl* pActor = ActorOf(GetArg(2, 0))) {
    SteppedMover(*pActor);
    pActor->PlayEmote(GetArg(2, 1), false, true, kNoEmoteExtra);
  }
  return false;
}

namespace {

// The own data's display switch that confines the own walks' searches.
constexpr size_t kRouteLimitSwitch = 4;

// A blocked goal gives way to the open point nearest toward it, or, when
// that is blocked too, to the end of the floor's grid walk toward it.
POINT EventGoal(const CGameContextCl& game, const CActorCl& own, const CFieldMapData& map, POINT start,
                POINT goal) {
  if (!map.IsLatticePoint(goal.x, goal.y) || !map.IsBlocked(goal.x, goal.y)) return goal;
  const POINT open = map.FindOpenPointToward(start, goal);
  if (!map.IsBlocked(open.x, open.y)) return open;
  CFloorCl* pFloor = game.m_pFloorManager != nullptr ? game.m_pFloorManager->FindFloor(own.m_dwFloorId) : nullptr;
  std::vector<POINT> walk;
  if (pFloor != nullptr) pFloor->m_RoutePool.WalkStraight(start, goal, nullptr, walk, 0);
  return walk.size() >= 2 ? walk.back() : open;
}

}  // namespace

// The own character walks dx, dy lattice steps from where a new path would
// start, as a move order of the player does, searching with the own data's
// route flag; the busy test holds the script while it walks.
bool CEventExFuncCl::ActorMove() {
  CGameContextCl* pGame = GetGameContext();
  CActorCl* pOwn = pGame != nullptr && pGame->m_pActorManager != nullptr ? pGame->m_pActorManager->GetOwnActor()
                                                                           : nullptr;
  CFieldMapData* pMap = pOwn != nullptr ? pOwn->GetFieldMap() : nullptr;
  if (pMap == nullptr || pOwn->GetMover() == nullptr || pOwn->IsMoveRequestOutstanding()) return true;
  CRouteMover ahead = *pOwn->GetMover();
  qvk::CNVec2 from;
  ahead.Step(&from);
  const POINT start = pMap->WorldToLattice(from);
  const POINT goal = EventGoal(*pGame, *pOwn, *pMap, start, {start.x + GetArg(2, 0), start.y + GetArg(2, 1)});
  const CMyCharaDataCl* pData = pGame->m_pMyCharaData;
  const bool bRouteFlag =
      pData != nullptr && pData->m_abyDisplaySwitch[kRouteLimitSwitch] != 0;
  pOwn->WalkEventRoute(goal, bRouteFlag);
  return true;
}
