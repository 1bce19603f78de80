/*
 * Implements the functions an event script can call in the client. CallNative picks a member from
 * a fixed table; the member reads its arguments, leaves a value in m_nResult and returns true to
 * yield or false to let the script go on. Characters reach the script as small handles, which
 * HandleOf and ActorOf translate to and from ids. Choices are a sequence over several calls:
 * SelectRegist adds them, SelectDisp opens the window, OnSelected stores the pick and SelectResult
 * reads it. Item and stat changes are only gathered here, in queues and counters.
 */
#include "CEventExFuncCl.h"

#include "BalloonOutput.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CEmotionIconManager.h"
#include "CEventManagerCl.h"
#include "CGameContextCl.h"
#include "CIntpret.h"
#include "CRouteMover.h"
#include "IEventSelectWindow.h"
#include "SysMsgOutput.h"

#include <Bas_GNStr.h>

namespace {

constexpr int kChatSay = 1;
constexpr uint32_t kSpeechColour = 3;
constexpr uint32_t kSpeechLineColour = 2;
constexpr size_t kSpeechChars = 255;
constexpr int32_t kStandMotion = 1;
constexpr int32_t kMaxGiveCount = 98;
constexpr int32_t kMaxTakeCount = 99;

// Not owned here. The destructor below calls into it, so it has to be set to null before the
// window is destroyed.
IEventSelectWindow* g_pSelectWindow = nullptr;

CActorManagerCl* Actors() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr ? pGame->m_pActorManager : nullptr;
}

bool HasEmotionIcon(uint64_t qwId) {
  CGameContextCl* pGame = GetGameContext();
  return qwId != 0 && pGame != nullptr && pGame->m_pEmotionIcons != nullptr &&
         pGame->m_pEmotionIcons->Find(qwId) != nullptr;
}

}  // namespace

IEventSelectWindow* GetEventSelectWindow() {
  return g_pSelectWindow;
}

void SetEventSelectWindow(IEventSelectWindow* pWindow) {
  g_pSelectWindow = pWindow;
}

const CEventExFuncCl::t_NativeRow* CEventExFuncCl::NativeTable() {
  using F = CEventExFuncCl;
  // CallNative selects by position, so the row order is part of the interface: 0 is efSleep, 9 is
  // efSelect_Regist. Fewer rows than kNativeCount would still compile and leave null member
  // pointers at the end.
  static const t_NativeRow kRows[kNativeCount] = {
      {&F::Sleep, "efSleep"},
      {&F::GetActorUid, "efGetActorUID"},
      {&F::GetNetResult, "efGetNetResult"},
      {&F::GetRand, "efGetRand"},
      {&F::YieldOnly, "efScreenFadeIn"},
      {&F::YieldOnly, "efScreenFadeOut"},
      {&F::YieldOnly, "efPlaySE"},
      {&F::YieldOnly, "efPlayBGM"},
      {&F::Nothing, "efGetBGMID"},
      {&F::SelectRegist, "efSelect_Regist"},
      {&F::SelectDisp, "efSelect_Disp"},
      {&F::SelectResult, "efSelect_Result"},
      {&F::ActorGetDir, "efActor_GetDir"},
      {&F::ActorSetDir, "efActor_SetDir"},
      {&F::ActorTurnDir, "efActor_TurnDir"},
      {&F::ActorGetTarget, "efActor_GetTarget"},
      {&F::ActorSetTarget, "efActor_SetTarget"},
      {&F::ActorTalkSay, "efActor_TalkSay"},
      {&F::ActorTalkSay, "efActor_TalkTell"},
      {&F::ActorEmoteBalloon, "efActor_EmoteBalloon"},
      {&F::ActorEmoteAnime, "efActor_EmoteAnime"},
      {&F::ActorMove, "efActor_Move"},
      {&F::ActorAddItem, "efActor_AddItem"},
      {&F::ActorDelItem, "efActor_DelItem"},
      {&F::YieldOnly, "efActor_IsHaveItem_Net"},
      {&F::YieldOnly, "efActor_GetItemCount_Net"},
      {&F::ActorGetLevel, "efActor_GetLevel"},
      {&F::ActorGetExp, "efActor_GetExp"},
      {&F::ActorAddExp, "efActor_AddExp"},
      {&F::ActorGetHpMax, "efActor_GetHPMax"},
      {&F::ActorGetHp, "efActor_GetHP"},
      {&F::ActorAddHp, "efActor_AddHP"},
      {&F::ActorGetTpMax, "efActor_GetTPMax"},
      {&F::ActorGetTp, "efActor_GetTP"},
      {&F::ActorAddTp, "efActor_AddTP"},
      {&F::ActorGetMoney, "efActor_GetMoney"},
      {&F::ActorAddMoney, "efActor_AddMoney"},
      {&F::ActorResuscitation, "efActor_Resuscitation"},
      {&F::ActorGetStatusFlag, "efActor_GetStatusFlag"},
  };
  return kRows;
}

CEventExFuncCl::~CEventExFuncCl() {
  // The window may still be waiting to report a pick to this object, so it has to drop the pointer
  // first.
  if (g_pSelectWindow != nullptr) g_pSelectWindow->Forget(this);
}

bool CEventExFuncCl::CallNative(uint32_t dwIndex) {
  // No row past the table: the call gives 0 and the script goes on.
  return dwIndex < kNativeCount && (this->*NativeTable()[dwIndex].pfn)();
}

bool CEventExFuncCl::IsBusy() {
  // An open choice counts as busy even when there is no own character, which the test below would
  // report as idle.
  if (m_bSelectPending) return true;
  CActorManagerCl* pActors = Actors();
  const CActorCl* pOwn = pActors != nullptr ? pActors->GetOwnActor() : nullptr;
  if (pOwn == nullptr) return false;
  const CRouteMover* pMover = pOwn->GetMover();
  // Busy while the own character plays another motion than standing, still follows a route, or
  // while an emotion icon shows over it or its target.
  return pOwn->m_nMotion != kStandMotion || (pMover != nullptr && pMover->GetIndex() >= 0) ||
         HasEmotionIcon(pOwn->m_qwUid) || HasEmotionIcon(pOwn->m_qwTargetUid);
}

void CEventExFuncCl::OnSelected(int32_t nValue) {
  // Ends the busy state that SelectDisp began; the value waits for SelectResult.
  m_bSelectPending = false;
  m_nSelectResult = nValue;
}

int32_t CEventExFuncCl::HandleOf(uint64_t qwId) {
  const auto found = m_Handles.find(qwId);
  if (found != m_Handles.end()) return found->second;
  // Handles are numbered in order of first use, 0, 1, 2, since ids have 64 bits and script values
  // 32. The size serves as the next number only as long as nothing is erased, and both maps must
  // grow together.
  const int32_t nHandle = static_cast<int32_t>(m_Handles.size());
  m_Handles.emplace(qwId, nHandle);
  m_Ids.emplace(nHandle, qwId);
  return nHandle;
}

CActorCl* CEventExFuncCl::ActorOf(int32_t nHandle) const {
  const auto found = m_Ids.find(nHandle);
  CActorManagerCl* pActors = Actors();
  // The character is looked up by id at each call, so a handle whose character has gone gives null
  // and not a stale pointer.
  return found != m_Ids.end() && pActors != nullptr ? pActors->Find(found->second) : nullptr;
}

bool CEventExFuncCl::Sleep() {
  // GetArg takes the number of arguments of the native and then the index of the one wanted, from
  // 0.
  if (m_pIntpret != nullptr) m_pIntpret->SetWait(static_cast<uint32_t>(GetArg(1, 0)));
  return true;
}

bool CEventExFuncCl::GetActorUid() {
  m_nResult = HandleOf(GetActorId());
  return false;
}

bool CEventExFuncCl::GetNetResult() {
  m_nResult = m_nNetResult;
  return false;
}

bool CEventExFuncCl::GetRand() {
  CGameContextCl* pGame = GetGameContext();
  // Without an event manager m_nResult is left as it was.
  if (pGame != nullptr && pGame->m_pEventManager != nullptr) m_nResult = pGame->m_pEventManager->Rand(GetArg(1, 0));
  return false;
}

bool CEventExFuncCl::YieldOnly() {
  // Serves several script names, such as the fades and sounds: the script gives up its turn and
  // nothing else happens.
  return true;
}

bool CEventExFuncCl::Nothing() {
  return false;
}

bool CEventExFuncCl::SelectRegist() {
  if (g_pSelectWindow != nullptr) g_pSelectWindow->AddChoice(qvk::NToWString(GetStringArg(2, 0)), GetArg(2, 1));
  return false;
}

bool CEventExFuncCl::SelectDisp() {
  // Without a window no pick can come: the script goes on with result 0.
  if (g_pSelectWindow != nullptr && g_pSelectWindow->OpenFor(this)) m_bSelectPending = true;
  // Yields whether or not the window opened; only m_bSelectPending then keeps the event waiting.
  return true;
}

bool CEventExFuncCl::SelectResult() {
  m_nResult = m_nSelectResult;
  return false;
}

bool CEventExFuncCl::ActorTalkSay() {
  const std::string text = GetStringArg(2, 1);
  std::u16string wide = qvk::NToWString(text);
  // Cuts the shown text to 255 UTF-16 units; the wait below still counts the whole text.
  if (wide.size() > kSpeechChars) wide.resize(kSpeechChars);
  const auto found = m_Ids.find(GetArg(2, 0));
  // An unknown handle gives speaker 0, and the text is put out all the same.
  const uint64_t qwSpeaker = found != m_Ids.end() ? found->second : 0;
  PutActorBalloon(qwSpeaker, kChatSay, kSpeechColour, 1, 0, wide.c_str());
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  PutSysMsgF(kChatSay, kSpeechLineColour, u"%s", wide.c_str());
  // The wait grows with the bytes of the narrow text, not its characters: 20 bytes wait 20 *
  // kSpeechMsPerByte.
  if (m_pIntpret != nullptr) m_pIntpret->SetWait(static_cast<uint32_t>(text.size()) * kSpeechMsPerByte);
  return true;
}

bool CEventExFuncCl::ActorAddItem() {
  const uint32_t dwItem = static_cast<uint32_t>(GetArg(2, 0));
  int32_t nCount = GetArg(2, 1);
  // A count of 0 means 1. Others out of range are dropped, not clamped: 98 is queued, 99 and -1
  // are not.
  if (nCount == 0) nCount = 1;
  if (dwItem != 0 && nCount >= 1 && nCount <= kMaxGiveCount) m_GiveQueue.push_back({dwItem, nCount});
  return false;
}

bool CEventExFuncCl::ActorDelItem() {
  const uint32_t dwItem = static_cast<uint32_t>(GetArg(3, 1));
  const int32_t nCount = GetArg(3, 2);
  if (ActorOf(GetArg(3, 0)) != nullptr && dwItem != 0)
    m_TakeQueue.push_back({dwItem, nCount < 0 ? 0 : (nCount > kMaxTakeCount ? kMaxTakeCount : nCount)});
  return false;
}

bool CEventExFuncCl::AddTo(int32_t& nCounter) {
  // Added as unsigned because signed overflow is undefined: INT32_MAX plus 1 wraps to INT32_MIN. A
  // negative argument lowers the counter.
  nCounter = static_cast<int32_t>(static_cast<uint32_t>(nCounter) + static_cast<uint32_t>(GetArg(1, 0)));
  return false;
}

bool CEventExFuncCl::ActorAddExp() {
  return AddTo(m_nExp);
}

bool CEventExFuncCl::ActorAddHp() {
  return AddTo(m_nHp);
}

bool CEventExFuncCl::ActorAddTp() {
  return AddTo(m_nTp);
}

bool CEventExFuncCl::ActorAddMoney() {
  // Like the other three sums, this one builds up over the calls of the event.
  return AddTo(m_nMoney);
}
