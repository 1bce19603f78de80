/*
 * Starts full-screen fades to and from black as tasks and draws them. The start functions find or
 * add a fade task under an ID and hand it the task control, a frame count and NFadeDraw as its
 * drawing function. The two plain task functions do the same with the shared ID and a fixed
 * length.
 */
#include "ZivA_CNTaskFunctions.h"

#include "DX9_CNDxGraphics.h"
#include "DX9_CNDxViewportStateBlock.h"
#include "DX9_CNRenderIfaceBase.h"
#include "DX9_NDxDraw.h"
#include "DX9_NDxStateCache.h"
#include "Gam_CNTaskFade.h"
#include "Gam_CNTaskSys.h"
#include "Sys_CustomAssert.h"

#include <bit>
#include <new>

namespace qvk {
namespace {

constexpr int32_t kFadeFrames = 30;
uint32_t g_uFadeTaskId = 500;

// The fade task under the ID, made and added when missing; null when it
// could not be (a fade-out then lets the pending switch go without one).
CNTaskFade* FadeTask(CNTaskSys* pTaskSys, uint32_t id, bool bOut) {
  // A task already under the ID is reused and cast without a type check, so the ID must be kept
  // for fade tasks.
  if (CNTask* pFound = pTaskSys->FindTask(id)) {
    if (pFound->IsKilled()) NASSERT(0);
    return static_cast<CNTaskFade*>(pFound);
  }
  auto* pNewTask = new (std::nothrow) CNTaskFade;
  if (pNewTask == nullptr) {
    NASSERT(pNewTask != 0);
    if (bOut && pTaskSys->GetTaskCtrl() != nullptr) pTaskSys->GetTaskCtrl()->SetGo();
    return nullptr;
  }
  CNTask* pTask = pTaskSys->AddTask(id, pNewTask, 0);
  if (pTask == nullptr) {
    NASSERT(pTask != 0);
    return nullptr;
  }
  return pNewTask;
}

}  // namespace

void NSetFadeTaskId(uint32_t id) {
  g_uFadeTaskId = id;
}

uint32_t NGetFadeTaskId() {
  return g_uFadeTaskId;
}

void NStartFadeOut(CNTaskSys* pTaskSys, uint32_t id, int32_t frames) {
  if (CNTaskFade* pFade = FadeTask(pTaskSys, id, true))
    pFade->StartFadeOut(pTaskSys->GetTaskCtrl(), NFadeDraw, frames);
}

void NStartFadeIn(CNTaskSys* pTaskSys, uint32_t id, int32_t frames) {
  if (CNTaskFade* pFade = FadeTask(pTaskSys, id, false))
    pFade->StartFadeIn(pTaskSys->GetTaskCtrl(), NFadeDraw, frames);
}

void NFadeOutTaskFunc(CNTaskSys* pTaskSys) {
  NStartFadeOut(pTaskSys, g_uFadeTaskId, kFadeFrames);
}

void NFadeInTaskFunc(CNTaskSys* pTaskSys) {
  NStartFadeIn(pTaskSys, g_uFadeTaskId, kFadeFrames);
}

int32_t NFadeDraw(int32_t, CNRenderIfaceBase* pIface, uintptr_t* pUserValues) {
  IDirect3DDevice9* pDevice = pIface->GetDevice();
  CNDxGraphics* pGraphics = pIface->GetGraphics();
  if (pDevice == nullptr || pGraphics == nullptr) return 0;
  // The level travels as the bits of a float in the low 32 bits of the first user value, so it is
  // reinterpreted, not converted.
  const float level = std::bit_cast<float>(uint32_t(pUserValues[0]));
  CNDxViewportStateBlock saved;
  saved.Save(pDevice);
  D3DVIEWPORT9 viewport{};
  // Read for its depth range, which the full-size viewport below keeps.
  pDevice->GetViewport(&viewport);
  NDxSetTexture(pDevice, 0, nullptr);
  const int width = int(pGraphics->m_d3dsdBackBuffer.Width),
            height = int(pGraphics->m_d3dsdBackBuffer.Height);
  int32_t result = 0;
  // Covers the whole back buffer, even when a smaller viewport was active.
  if (SUCCEEDED(NDxSetViewport(pDevice, 0, 0, width, height, viewport.MinZ, viewport.MaxZ, nullptr))) {
    // Puts the level into the alpha byte over black: 0.5 gives 127, hence 0x7F000000. The level
    // must stay within 0 to 1, since a larger one would lose its upper bits in the shift.
    const D3DCOLOR black = D3DCOLOR(uint32_t(level * 255.0f)) << 24;
    NDxFillRect(pDevice, 0.0f, 0.0f, 1.0f, float(width), float(height), black);
  }
  saved.Restore(pDevice);
  return result;
}

}  // namespace qvk
