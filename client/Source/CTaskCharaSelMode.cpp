/*
 * Runs the character select screen. Init builds the frame from the slots in the mode data, and
 * Exec works only while the title state is kCharaSelect and no mode change is pending. Requests
 * travel through the title state: Act takes one per step and starts the matching task, and when it
 * finds none it handles, ReadKeys may set one for a later step. Making a character and confirming
 * a start end this task, while deleting leaves it running.
 */
#include "CTaskCharaSelMode.h"

#include "CGWTitleAllFrame.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGameContextCl.h"
#include "CNetContextCl.h"
#include "CTaskDeleteChara.h"
#include "CTaskMakeChara.h"
#include "CTaskMakeCharaParamLoad.h"
#include "CTaskModeDataCharaSelect.h"
#include "CTaskSelectCharaReq.h"
#include "CTtlState.h"
#include "GameModes.h"
#include "ServerSelectMode.h"
#include "TitleScreenSteps.h"
#include "TitleTaskKeys.h"

#include "Ui/CGWUISystem.h"

#include <Dx8_CNDxInput.h>
#include <Gam_CNTaskSys.h>
#include <NF1_CNetFrmCl.h>

namespace {

CGWndTtlCharaSelFrame* SelectFrame() {
  return static_cast<CGWndTtlCharaSelFrame*>(FindTitleFrame(CGWndTtlCharaSelFrame::kCtrlId));
}

void PlaySound(int nSound) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUISystem != nullptr) pContext->m_pUISystem->PlayUISound(nSound);
}

}  // namespace

CTaskCharaSelMode::CTaskCharaSelMode(CTaskModeDataCharaSelect* pData) : CTaskCharaSelBase(pData, 1) {}

void CTaskCharaSelMode::Init() {
  if (!CreateTitleFrame(new CGWndTtlCharaSelFrame, CGWndTtlCharaSelFrame::kCtrlId))
    return FailWith(kErrorNoFrame);
  CGWndTtlCharaSelFrame* pFrame = SelectFrame();
  // Bounded by both counts, so characters beyond the frame's slots are not shown.
  for (size_t i = 0; i < m_pData->m_Slots.size() && i < CGWndTtlCharaSelFrame::kSlots; ++i)
    pFrame->SetSlotChara(static_cast<int>(i), &m_pData->m_Slots[i], m_pData->m_Slots[i].m_strText.c_str());
  pFrame->SelectSlot(m_pData->m_nSelected);
}

void CTaskCharaSelMode::Term() {
  DestroyTitleFrame(CGWndTtlCharaSelFrame::kCtrlId);
}

void CTaskCharaSelMode::Act(const qvk::t_NTaskFrameInfo& info, CTtlState& state) {
  CGWndTtlCharaSelFrame* pFrame = SelectFrame();
  qvk::CNTaskSys* pTaskSys = info.m_pTaskSys;
  const int32_t request = state.GetRequest();
  switch (request) {
    case kTtlReqMake:
      // Cleared before the checks, so that a refused request is not tried again on every step.
      state.ClearRequest();
      if (pFrame == nullptr || m_pData->m_nFreeSlots <= 0) return;
      // The making screen needs the make table, so an empty one is loaded first; a table already
      // there is used again.
      if (m_pData->m_MakeTable.empty())
        pTaskSys->AddTask(CTaskMakeCharaParamLoad::kTaskId, new CTaskMakeCharaParamLoad(m_pData), 0);
      else
        pTaskSys->AddTask(CTaskMakeChara::kTaskId, new CTaskMakeChara(m_pData), 0);
      // State 11 walks the camera to the making stop.
      state.SetState(CTtlState::kLeaving);
      PlaySound(0);
      Kill(KILL_NOW);
      return;
    case kTtlReqDelete:
      state.ClearRequest();
      // A missing frame gives -1, and the slot check below decides whether the delete goes ahead.
      m_pData->m_nSelected = pFrame != nullptr ? pFrame->GetSelectedSlot() : -1;
      if (m_pData->IsValidSlot(m_pData->m_nSelected)) {
        pTaskSys->AddTask(CTaskDeleteChara::kTaskId, new CTaskDeleteChara(m_pData), 0);
        PlaySound(0);
      }
      return;
    case kTtlReqStartChara: {
      state.ClearRequest();
      m_pData->m_nSelected = pFrame != nullptr ? pFrame->GetSelectedSlot() : -1;
      if (!m_pData->IsValidSlot(m_pData->m_nSelected)) return;
      // Bit 0x2 means skip and overrides the rest; 0x4 and 0x8 count only when 0x1 is set too. For
      // example, bits 0x5 give c1 = 1, c2 = 0, skip = 0, while 0x7 gives c1 = 0, c2 = 0, skip = 1.
      const uint32_t bits = m_pData->m_Slots[static_cast<size_t>(m_pData->m_nSelected)].GetTutorialBits();
      const uint8_t skip = (bits & 0x2) != 0 ? 1 : 0;
      const bool bStored = (bits & 0x1) != 0 && skip == 0;
      const uint8_t c1 = bStored && (bits & 0x4) != 0 ? 1 : 0;
      const uint8_t c2 = bStored && (bits & 0x8) != 0 ? 1 : 0;
      if (pFrame == nullptr || !pFrame->OpenTutorialOptions(c1, c2, skip)) return;
      // Without skip the options stay open until a confirm request comes. With skip the confirm
      // request is set at once and Act takes it on a later step, which also plays the sound.
      if (skip == 0)
        PlaySound(0);
      else
        state.SetRequest(kTtlReqConfirmStart);
      return;
    }
    case kTtlReqConfirmStart:
      state.ClearRequest();
      m_pData->m_nSelected = pFrame != nullptr ? pFrame->GetSelectedSlot() : -1;
      // This check also guards the frame pointer used next: a missing frame has set the selection
      // to -1, which IsValidSlot has to refuse.
      if (!m_pData->IsValidSlot(m_pData->m_nSelected)) return;
      // The options must be in the mode data before the request task is added, as this task then
      // ends.
      pFrame->GetTutorialOptions(&m_pData->m_byTutorial1, &m_pData->m_byTutorial2,
                                 &m_pData->m_byTutorialSkip);
      pTaskSys->AddTask(CTaskSelectCharaReq::kTaskId, new CTaskSelectCharaReq(m_pData), 0);
      PlaySound(0);
      Kill(KILL_NOW);
      return;
    case kTtlReqCharaBack:
      state.ClearRequest();
      if (CNetContextCl* pNet = GetNetContext(); pNet != nullptr && pNet->m_pNetCtl != nullptr)
        pNet->m_pNetCtl->CloseClToGs();
      // The task does not kill itself here; the state set below already keeps Exec from acting
      // again.
      RequestServerSelectMode(pTaskSys);
      state.SetState(CTtlState::kLogin);
      state.m_byReLogin = 1;
      PlaySound(3);
      return;
    default:
      ReadKeys(state);
      return;
  }
}

void CTaskCharaSelMode::ReadKeys(CTtlState& state) {
  CGWndTtlCharaSelFrame* pFrame = SelectFrame();
  // Keys are ignored while a modal window is open, so that they do not move the selection behind
  // it.
  if (pFrame == nullptr || HasTitleModal()) return;
  const int slots = CGWndTtlCharaSelFrame::kSlots;
  const int selected = pFrame->GetSelectedSlot();
  if (IsTitleKeyWithFocus(DIK_UP))
    pFrame->SelectSlot((selected + slots - 1) % slots);
  else if (IsTitleKeyWithFocus(DIK_DOWN))
    pFrame->SelectSlot((selected + 1) % slots);
  else if (IsTitleCancel())
    state.SetRequest(kTtlReqCharaBack);
  else if (IsTitleDecide() && pFrame->HasChara(selected))
    state.SetRequest(kTtlReqStartChara);
}

void CTaskCharaSelMode::Exec(const qvk::t_NTaskFrameInfo& info) {
  CTtlState* pState = GetTtlState();
  if (info.m_uElapsedMs == 0 || pState == nullptr || pState->GetState() != CTtlState::kCharaSelect) return;
  // Until the title state is ready the decide key only snaps the camera; the frame is not shown
  // yet and requests are left waiting.
  if (!pState->IsReady()) {
    if (IsTitleDecide()) pState->SnapCamera();
    return;
  }
  ShowTitleFrame(CGWndTtlCharaSelFrame::kCtrlId);
  if (IsModeRequestPending(info.m_pTaskSys)) return;
  Act(info, *pState);
}
