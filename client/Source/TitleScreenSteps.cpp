/*
 * Gives the title-side tasks null-tolerant access to the game context's title state, UI system and
 * key map. The tasks create their frames hidden, show and later destroy them by control id, and
 * call the input step and the drawing. No frame pointer is kept here: each call looks the window
 * up again through the UI system, and a missing part makes a query answer null, false or 0.
 */
#include "TitleScreenSteps.h"

#include "CGWBase.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CTtlState.h"
#include "GameModes.h"

#include <DX9_CNRenderIfaceBase.h>
#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNTask.h>
#include <Gam_CNTaskSys.h>

namespace {

constexpr uint32_t kUIKeyMapper = 3;
constexpr int kScreenW = 800, kScreenH = 600;

qvk::CNKeyMapManager* KeyMap() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pKeyMapMan : nullptr;
}

CGWUISystem* UISystem() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pUISystem : nullptr;
}

}  // namespace

CTtlState* GetTtlState() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pTtlState : nullptr;
}

bool IsTitleKeyPressed(uint16_t wKey) {
  qvk::CNKeyMapManager* pKeys = KeyMap();
  return pKeys != nullptr && pKeys->IsKeyOn(wKey);
}

bool HasTitleKeyFocus() {
  return KeyMap() != nullptr && KeyMap()->HasFocus();
}

bool IsMouseInTitleClient(bool bCheckChildren) {
  return KeyMap() != nullptr && KeyMap()->IsMouseInClient(bCheckChildren);
}

// Takes over the frame in either case: after false the pointer is dead and must not be used or
// deleted again. After true the window is still hidden, since the style has no visible bit, until
// ShowTitleFrame is called.
bool CreateTitleFrame(CGWBase* pFrame, uint32_t nCtrlId) {
  CGWUISystem* pUI = UISystem();
  if (pUI != nullptr && pFrame->Create(pUI, nullptr, 0, 0, kScreenW, kScreenH, GWS_OVERLAPPED, 0, nullptr,
                                       nullptr, nCtrlId, 0, 0))
    return true;
  delete pFrame;
  return false;
}

CGWBase* FindTitleFrame(uint32_t nCtrlId) {
  CGWUISystem* pUI = UISystem();
  return pUI != nullptr ? pUI->FindTopLevelByCtrlID(nCtrlId) : nullptr;
}

void DestroyTitleFrame(uint32_t nCtrlId) {
  if (CGWBase* pFrame = FindTitleFrame(nCtrlId)) {
    // The window is destroyed while its object still exists, and only then is the object deleted.
    // Pointers to this frame obtained earlier are invalid afterwards; an id without a window is
    // ignored.
    pFrame->DestroyWindow();
    delete pFrame;
  }
}

void ShowTitleFrame(uint32_t nCtrlId) {
  CGWBase* pFrame = FindTitleFrame(nCtrlId);
  // A window already visible is left alone, so this can be called repeatedly without another
  // ShowWindow.
  if (pFrame != nullptr && (pFrame->GetStyle() & GWS_VISIBLE) == 0) pFrame->ShowWindow(GW_SW_NORMAL);
}

uint32_t StepTitleUI(const qvk::t_NTaskFrameInfo& info) {
  CGWUISystem* pUI = UISystem();
  CGameContextCl* pContext = GetGameContext();
  qvk::CNKeyMapperManager* pMappers = pContext != nullptr ? pContext->m_pKeyMapperMan : nullptr;
  qvk::CNKeyMapper* pMapper = pMappers != nullptr ? pMappers->GetKeyMapper(kUIKeyMapper) : nullptr;
  if (pUI == nullptr || pMapper == nullptr) return 0;
  const bool bPending = IsModeRequestPending(info.m_pTaskSys);
  // Input is also withheld while the program is not in the foreground. ProcessInput still runs
  // then, and its flags are returned as usual; 0 without a call comes only from a missing UI
  // system or key mapper.
  return pUI->ProcessInput(pMapper, bPending || !info.m_bForeground, 0);
}

bool HasTitleModal() {
  CGWUISystem* pUI = UISystem();
  return pUI != nullptr && pUI->HasModal();
}

void DrawTitleUI() {
  CGWUISystem* pUI = UISystem();
  if (pUI != nullptr && g_pGameInterface != nullptr && g_pGameInterface->m_pGraphics != nullptr)
    pUI->Draw(g_pGameInterface->m_pGraphics, 1);
}

int32_t DrawTitleSideScreen(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t*) {
  // The title state is drawn first so that the windows lie over it. Without a title state the
  // windows are still drawn.
  if (CTtlState* pState = GetTtlState()) pState->Draw(pIface->GetDevice());
  DrawTitleUI();
  return 0;
}
