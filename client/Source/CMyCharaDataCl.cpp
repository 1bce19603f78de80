/*
 * Holds the state of the player's own character in the field and governs when its objects, server
 * requests and movie begin and end. The constructor makes the field objects, and the destructor
 * cancels the requests before deleting them; ResetRequests clears per-field state in between but
 * leaves the floor connect running. A movie is tracked by m_dwMovieFlag: PlayMovie sets it and
 * starts the tasks, and TakeMovieName or ResetRequests clears it. The free functions reach the
 * object through the game context and do nothing, or return null or false, when it is absent.
 */
#include "CMyCharaDataCl.h"

#include "Battle/CMyCharaBattlePart.h"
#include "CBlinkCounter.h"
#include "CCharaShadow.h"
#include "CFieldBankList.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageMark.h"
#include "CMyCharaInfoCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CSprAnimTable.h"
#include "CTaskMoviePlay.h"
#include "CTaskPlayMainMoviePoll.h"
#include "CWorldPath.h"
#include "EmoteList.h"
#include "NetRequestLink.h"
#include "SysMsgOutput.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>
#include <Gam_CNTaskSys.h>
#include <DX9_CNDxGraphics.h>

#include <algorithm>
#include <bit>
#include <new>

namespace {

constexpr int kRelearnChatType = 14;
qvk::CNTaskSys* TaskSys() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pTaskSys : nullptr;
}

// A movie name from the server stays below "resource/": no absolute path,
// drive or parent folder.
bool IsSafeMovieName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t uStart = 0;
  while (uStart <= name.size()) {
    // std::min turns npos into the length, so the last part is tested too. Only a whole part
    // counts: "a/../b" is refused at its second part, while "a..b" passes.
    const size_t uEnd = std::min(name.find_first_of("/\\", uStart), name.size());
    if (name.compare(uStart, uEnd - uStart, "..") == 0) return false;
    uStart = uEnd + 1;
  }
  return true;
}

// Hands a new task to the task system under the id unless one runs there
// already (a poll task outlives the movie flag until it has told the end).
template <class Task, class... Args>
void AddTaskOnce(qvk::CNTaskSys& tasks, uint32_t dwId, const Args&... args) {
  if (tasks.FindTask(dwId) != nullptr) return;
  Task* pTask = new (std::nothrow) Task(args...);
  // A null from AddTask means the task system has not taken the task, so it is deleted here.
  if (pTask != nullptr && tasks.AddTask(dwId, pTask, 0) == nullptr) delete pTask;
}

// A field object is made when missing; one whose memory cannot be had stays
// null.
template <class T>
void MakeOnce(T*& p) {
  if (p == nullptr) p = new (std::nothrow) T;
}

template <class T>
void DeleteAndClear(T*& p) {
  // Deleting null does nothing, so a repeated release has no effect, and the null left behind lets
  // MakeOnce make the object again.
  delete p;
  p = nullptr;
}

}  // namespace

CMyCharaDataCl::CMyCharaDataCl()
    : m_pInfo(new (std::nothrow) CMyCharaInfoCl), m_pManagerSet(new (std::nothrow) CMyCharaManagerSetCl),
      m_pBattlePart(new (std::nothrow) CMyCharaBattlePart) {
  // These words hold the bit patterns of floats: 1.0f is stored as 0x3F800000, not as the integer
  // 1.
  m_adwAccessor[4] = std::bit_cast<uint32_t>(1.0f);
  m_adwAccessor[8] = std::bit_cast<uint32_t>(-40.0f);
  for (std::unique_ptr<CWorldPath>& pPath : m_apRoutePaths) pPath.reset(new (std::nothrow) CWorldPath);
  CreateFieldObjects();
}

CMyCharaDataCl::~CMyCharaDataCl() {
  // CancelFieldRequests leaves the floor connect out, so it needs its own call. The raw field
  // pointers need the explicit release; the unique_ptr members go by themselves afterwards.
  CancelFloorConnectReq();
  CancelFieldRequests();
  ReleaseFieldObjects();
}

void CMyCharaDataCl::CancelFieldRequests() {
  CancelMoveReq();
  CancelActorCheckReq();
  CancelReturnHomeReq();
  CancelNetRequest(&m_SecondReq);
  CancelPlayStateReq();
  CancelBattleCommandReq();
  CancelMovieEndReq();
}

bool CMyCharaDataCl::CreateFieldObjects() {
  MakeOnce(m_pMarkAnims);
  MakeOnce(m_pShadows);
  MakeOnce(m_pSprTable2);
  MakeOnce(m_pFieldIcons);
  MakeOnce(m_pFieldBanks);
  MakeOnce(m_pTargetMarker);
  return true;
}

void CMyCharaDataCl::ReleaseFieldObjects() {
  // Reverse of the order in CreateFieldObjects: the target marker uses a piece of the icon bank,
  // so it goes before the bank.
  DeleteAndClear(m_pTargetMarker);
  DeleteAndClear(m_pFieldBanks);
  DeleteAndClear(m_pFieldIcons);
  DeleteAndClear(m_pSprTable2);
  DeleteAndClear(m_pShadows);
  DeleteAndClear(m_pMarkAnims);
}

void CMyCharaDataCl::ResetRequests() {
  CancelFieldRequests();
  m_dwMoveSequence = 0;
  m_MoveState.Reset();
  std::fill(std::begin(m_adwBattleIdRecord), std::end(m_adwBattleIdRecord), 0u);
  m_byMoveAccessor = 0;
  m_dwWalkClick = 0;
  m_dwWalkRepeatTime = 0;
  m_byWalkHeld = m_byWalkBlocked = 0;
  std::fill(m_abyBattleInput, m_abyBattleInput + 3, uint8_t{0});
  m_dwZoneChange = 0;
  m_dwFaceChat = 0;
  m_dwPostureSequence = 0;
  m_dwFirstData = 0;
  m_byActorCheck = 0;
  // This lets PlayMovie accept a movie again but stops no task; while the old movie task is still
  // registered, AddTaskOnce starts no second one.
  m_dwMovieFlag = 0;
  m_TradeAsk.Clear();
  m_GrowthAsk.Clear();
  m_Action.Clear();
  m_adwReturnHome[0] = m_adwReturnHome[1] = 0;
  m_byReturnHome = 0;
  // A modifier that is not a number stays as it is.
  if (m_fRouteLimitMod < -1.0f) m_fRouteLimitMod = -1.0f;
  if (m_fRouteLimitMod > 1.0f) m_fRouteLimitMod = 1.0f;
  // For a numeric modifier the limit lies between 5 and 7: 2.5 is cut to 1 and gives 7.
  m_fRouteLimit = kRouteLimitBase + m_fRouteLimitMod;
  // Granted emotes are granted again by the next field's server.
  ResetEmoteListMarks();
}

void CMyCharaDataCl::CancelFloorConnectReq() { CancelNetRequest(&m_FloorConnectReq); }
void CMyCharaDataCl::CancelMoveReq() { CancelNetRequest(&m_MoveReq); }
void CMyCharaDataCl::CancelActorCheckReq() { CancelNetRequest(&m_ActorCheckReq); }
void CMyCharaDataCl::CancelReturnHomeReq() { CancelNetRequest(&m_ReturnHomeReq); }
void CMyCharaDataCl::CancelPlayStateReq() { CancelNetRequest(&m_PlayStateReq); }
void CMyCharaDataCl::CancelBattleCommandReq() { CancelNetRequest(&m_BattleCommandReq); }
void CMyCharaDataCl::CancelMovieEndReq() { CancelNetRequest(&m_MovieEndReq); }

void CMyCharaDataCl::SetSkillRelearnOpen() {
  if (m_dwSkillRelearnOpen == 0) PutSysMsg(kRelearnChatType, 113, 5000);
  m_dwSkillRelearnOpen = 1;
}

void CMyCharaDataCl::ClearSkillRelearnOpen() {
  if (m_dwSkillRelearnOpen == 1) PutSysMsg(kRelearnChatType, 114, 5001);
  m_dwSkillRelearnOpen = 0;
}

void CMyCharaDataCl::PlayMovie(uint32_t dwId, const std::string& name) {
  if (m_dwMovieFlag != 0) return;
  m_strMovieName = name;
  m_dwMovieId = dwId;
  // The flag is set before the task system is looked up, so without one further movies are ignored
  // until TakeMovieName or ResetRequests clears it.
  m_dwMovieFlag = 1;
  qvk::CNTaskSys* pTasks = TaskSys();
  if (pTasks == nullptr) return;
  // A refused name plays nothing, as a missing movie: the poll task reports
  // the end all the same.
  if (IsSafeMovieName(name)) AddTaskOnce<CTaskMoviePlay>(*pTasks, kMovieTaskId, name);
  AddTaskOnce<CTaskPlayMainMoviePoll>(*pTasks, CTaskPlayMainMoviePoll::kTaskId);
}

bool CMyCharaDataCl::IsMoviePlaying() const {
  qvk::CNTaskSys* pTasks = TaskSys();
  // The flag alone is not enough, because it can outlast the movie task until the name is taken.
  return m_dwMovieFlag != 0 && pTasks != nullptr && pTasks->FindTask(kMovieTaskId) != nullptr;
}

void ApplyViewOffsets() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr || pContext->m_pPlayerOption == nullptr) return;
  CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  const qvk::CNGameProperty& options = *pContext->m_pPlayerOption;
  own.m_nViewX = options.GetInt(kPlyOptViewX);
  own.m_nViewY = options.GetInt(kPlyOptViewY);
  // Stored offsets may not fit the present back buffer, so they are clamped once both are in;
  // without graphics they stay as read.
  own.ClampViewOffset();
  own.SetSkillCameraEffect(options.GetInt(kPlyOptSkillCameraEffect) != 0);
}

void ApplySkillCameraEffect(uint8_t byOn) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pMyCharaData != nullptr) pContext->m_pMyCharaData->SetSkillCameraEffect(byOn != 0);
}

CMyCharaManagerSetCl* GetMyCharaManagers() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pMyCharaData != nullptr ? pContext->m_pMyCharaData->m_pManagerSet.get()
                                                                     : nullptr;
}

bool StopMovieTaskOnExit() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr || !pContext->m_pMyCharaData->IsMoviePlaying())
    return false;
  CTaskMoviePlay::StopRunningMovie(pContext->m_pTaskSys);
  return true;
}

std::string CMyCharaDataCl::TakeMovieName() {
  // Clearing the flag lets the next PlayMovie through. The name is copied out and stays stored, so
  // a later call returns it again.
  m_dwMovieFlag = 0;
  return m_strMovieName;
}

bool CMyCharaDataCl::ClampViewOffset() {
  const qvk::CNDxGraphics* pGraphics = g_pGameInterface != nullptr ? g_pGameInterface->m_pGraphics : nullptr;
  if (pGraphics == nullptr) return false;
  // The cast to signed lets a back buffer smaller than the play area give a negative difference,
  // and std::max makes it 0, since std::clamp needs its low bound not above the high one. At 1024
  // wide with a view of 800 the range is 0 to 224, so an offset of 300 becomes 224.
  const int32_t nMaxX = std::max(0, static_cast<int32_t>(pGraphics->m_d3dsdBackBuffer.Width) - m_nViewWidth);
  const int32_t nMaxY = std::max(0, static_cast<int32_t>(pGraphics->m_d3dsdBackBuffer.Height) - m_nViewHeight);
  const int32_t nX = std::clamp(m_nViewX, 0, nMaxX);
  const int32_t nY = std::clamp(m_nViewY, 0, nMaxY);
  const bool bChanged = nX != m_nViewX || nY != m_nViewY;
  m_nViewX = nX;
  m_nViewY = nY;
  return bChanged;
}

void CMyCharaDataCl::SaveViewOffset() const {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pPlayerOption == nullptr) return;
  pContext->m_pPlayerOption->SetInt(kPlyOptViewX, m_nViewX);
  pContext->m_pPlayerOption->SetInt(kPlyOptViewY, m_nViewY);
}

void CMyCharaDataCl::SetSkillCameraEffect(bool bOn) { m_bySkillCamera = bOn ? 1 : 0; }
