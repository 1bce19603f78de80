/*
 * Runs the world list from query to choice. Init sets up the status query and gives it to the
 * frame, Exec polls it and acts on the requests kept in the title state, and Term takes both down.
 * The query, host, world name and login data live in the mode data, which the login task shares.
 * Keys do not act directly: they set a request that a later step handles.
 */
#include "CTaskServerSelect.h"

#include "CGWndTtlWorldSelFrame.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CLoginSettingCl.h"
#include "CStaticGameDataCl.h"
#include "CTaskLogin.h"
#include "CTaskModeDataServerSelect.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "ServerSelectMode.h"
#include "TitleMode.h"
#include "TitleScreenSteps.h"
#include "TitleTaskKeys.h"
#include "WipedText.h"

#include "Ui/CGWUISystem.h"

#include <Bas_GNStr.h>
#include <Gam_CNTaskSys.h>

namespace {

// The status addresses: message 1000 of the second message table.
constexpr int kStatusTable = 1;
constexpr uint32_t kStatusMessage = 1000;

std::vector<t_StatusAddress> StatusAddresses() {
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  const char16_t* pszText = pData != nullptr ? pData->GetMessage(kStatusTable, kStatusMessage) : nullptr;
  return {ParseStatusAddress(pszText != nullptr ? qvk::NToString(pszText) : std::string())};
}

CGWndTtlWorldSelFrame* WorldFrame() {
  return static_cast<CGWndTtlWorldSelFrame*>(FindTitleFrame(CGWndTtlWorldSelFrame::kCtrlId));
}

void PlaySound(int nSound) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUISystem != nullptr) pContext->m_pUISystem->PlayUISound(nSound);
}

}  // namespace

CTaskServerSelect::CTaskServerSelect(CTaskModeDataServerSelect* pData) : m_pData(pData) {
  m_pData->m_dwPhase = CTaskModeDataServerSelect::kPhaseWorldSelect;
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pLoginSetting != nullptr) pContext->m_pLoginSetting->Load();
}

bool CTaskServerSelect::SetupQuery(CTaskModeDataServerSelect& data) {
  // A query already in the mode data is kept as it is, so a second call neither replaces nor
  // restarts it.
  if (data.m_pQuery) return true;
  auto pQuery = std::make_unique<CServerStatusQuery>();
  // The new query is local until here, so a failed setup leaves the mode data without one and a
  // later call can try again.
  if (!pQuery->Setup(StatusAddresses())) return false;
  pQuery->Start();
  data.m_dwQueryStamp = 0;
  data.m_pQuery = std::move(pQuery);
  return true;
}

void CTaskServerSelect::PollQuery(CTaskModeDataServerSelect& data) {
  if (!data.m_pQuery || !data.m_pQuery->Poll()) return;
  const uint32_t now = timeGetTime();
  // A stamp of 0 means that no wait is running. The first poll that finds the query idle sets it,
  // and a restart puts it back to 0.
  if (data.m_dwQueryStamp == 0) {
    data.m_dwQueryStamp = now;
  } else if (now - data.m_dwQueryStamp > kRestartMs) {
    // The unsigned difference stays right when timeGetTime wraps: from 0xFFFFFF00 to 0x100 it is
    // 0x200, or 512 ms.
    data.m_pQuery->Start();
    data.m_dwQueryStamp = 0;
  }
}

// Stores the game error and ends the task; callers return with it so that nothing runs on without
// the query or frame.
void CTaskServerSelect::Fail(uint32_t dwError) {
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(dwError);
  Kill(KILL_NOW);
}

void CTaskServerSelect::Init() {
  if (!SetupQuery(*m_pData)) return Fail(kErrorNoQuery);
  if (!CreateTitleFrame(new CGWndTtlWorldSelFrame(m_pData->m_pQuery.get()), CGWndTtlWorldSelFrame::kCtrlId))
    return Fail(kErrorNoFrame);
  const CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting;
  TWipedString<260> host, world;
  ReadSecureText(host, m_pData->m_Host);
  // The host chosen earlier in this mode comes first, and the saved setting only fills in when it
  // is empty. The world name below follows the same rule on its own.
  if (host.Empty() && pSetting != nullptr) ReadSecureText(host, pSetting->m_HostText);
  ReadSecureText(world, m_pData->m_WorldName);
  if (world.Empty() && pSetting != nullptr) ReadSecureText(world, pSetting->m_WorldName);
  WorldFrame()->SetLastWorld(host.Data(), world.Data());
}

void CTaskServerSelect::Term() {
  // The frame was built with the bare query pointer, so it goes before the query is freed.
  DestroyTitleFrame(CGWndTtlWorldSelFrame::kCtrlId);
  m_pData->m_pQuery.reset();
}

void CTaskServerSelect::TakeWorld(qvk::CNTaskSys* pTaskSys, CGWndTtlWorldSelFrame* pFrame) {
  TWipedString<260> host;
  pFrame->GetAddress(host.Data(), host.Size());
  // Without an address nothing is stored and the task lives on; Exec has already cleared the
  // request, so the player can choose again.
  if (host.Empty()) return;
  m_pData->m_Host.SetString(host.Data());
  std::string world;
  pFrame->GetWorldName(&world);
  m_pData->m_WorldName.SetString(world.c_str());
  if (const CLoginSettingCl* pSetting = GetGameContext()->m_pLoginSetting) {
    // The login screen starts from the account and password of the login settings, replacing what
    // the mode data held.
    CopySecureText(m_pData->m_Account, pSetting->m_AccountName);
    CopySecureText(m_pData->m_Password, pSetting->m_Password);
  }
  pTaskSys->AddTask(kTaskLogin, new CTaskLogin(m_pData), 0);
  GetTtlState()->SetState(CTtlState::kLogin);
  PlaySound(0);
  Kill(KILL_NOW);
}

void CTaskServerSelect::Exec(const qvk::t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  PollQuery(*m_pData);
  CTtlState* pState = GetTtlState();
  if (pState == nullptr || pState->GetState() != CTtlState::kWorldSelect) return;
  if (!pState->IsReady()) {
    // During the camera move the decide key only cuts it short; the return keeps the same press
    // from also choosing a world.
    if (IsTitleDecide()) pState->SnapCamera();
    return;
  }
  ShowTitleFrame(CGWndTtlWorldSelFrame::kCtrlId);
  // While a mode change waits the frame stays shown, but requests and keys are left alone.
  if (IsModeRequestPending(info.m_pTaskSys)) return;
  CGWndTtlWorldSelFrame* pFrame = WorldFrame();
  switch (pState->GetRequest()) {
    case kTtlReqWorldOk:
      pState->ClearRequest();
      if (pFrame == nullptr) return Fail(kErrorNoFrame);
      return TakeWorld(info.m_pTaskSys, pFrame);
    case kTtlReqWorldBack:
      pState->ClearRequest();
      info.m_pTaskSys->RequestMode(kModeReturnTitle, EnterReturnTitleMode, LeaveTitleMode, nullptr, false);
      pState->SetState(CTtlState::kBackToTitle);
      PlaySound(3);
      return;
    default:
      break;
  }
  // An open modal box keeps the keys below from choosing a world or going back behind it.
  if (HasTitleModal()) return;
  if (IsTitleDecide() && pFrame != nullptr && pFrame->TakeSelection())
    pState->SetRequest(kTtlReqWorldOk);
  else if (IsTitleCancel())
    pState->SetRequest(kTtlReqWorldBack);
}
