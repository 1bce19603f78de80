/*
 * Runs a fade as a task. Start sets the first level and the frame count, and each Exec with
 * elapsed time moves the level one step and queues a draw packet. A finished fade-out releases the
 * waiting mode change and then sleeps, while a finished fade-in kills its own task.
 */
#include "Gam_CNTaskFade.h"

#include "DX9_CNRenderManager.h"
#include "Gam_CNTaskCtrl.h"
#include "Gam_CNTaskSys.h"
#include "ZivA_CNGameInterfaceX.h"

#include <bit>

namespace qvk {

bool CNTaskFade::Start(int32_t state, NRdPacketCallback fnDraw, int32_t frames) {
  m_nState = state;
  m_fLevel = state == STATE_OUT ? 0.0f : 1.0f;
  m_bKillWhenDone = state == STATE_IN;
  m_bDone = false;
  (state == STATE_OUT ? m_bOutFinished : m_bInFinished) = false;
  m_nProgress = 0;
  m_nFrames = frames;
  m_fnDraw = fnDraw;
  if (frames != 0) {
    if (IsSleeping()) Wakeup();
    return true;
  }
  // With no frames to run, the level jumps to its end value: 0 becomes 1 for a fade-out, 1 becomes
  // 0 for a fade-in.
  m_fLevel = 1.0f - m_fLevel;
  m_nState = STATE_IDLE;
  Sleep(0);
  return false;
}

bool CNTaskFade::StartFadeOut(CNTaskCtrl* pCtrl, NRdPacketCallback fnDraw, int32_t frames) {
  if (Start(STATE_OUT, fnDraw, frames)) return true;
  m_bDone = m_bOutFinished = true;
  if (pCtrl != nullptr) pCtrl->SetGo();
  return false;
}

bool CNTaskFade::StartFadeIn(CNTaskCtrl*, NRdPacketCallback fnDraw, int32_t frames) {
  return Start(STATE_IN, fnDraw, frames);
}

void CNTaskFade::Advance(const t_NTaskFrameInfo& info) {
  // With 4 frames a fade-out steps through 0.25, 0.5, 0.75 and 1.0. The fifth call leaves the
  // level alone, sets the done flags and calls SetGo, so the end level is reached before the mode
  // may change.
  if (m_nProgress >= m_nFrames) {
    m_bDone = true;
    if (m_nState == STATE_OUT) {
      m_bOutFinished = true;
      if (info.m_pTaskSys != nullptr && info.m_pTaskSys->GetTaskCtrl() != nullptr)
        info.m_pTaskSys->GetTaskCtrl()->SetGo();
    } else {
      m_bInFinished = true;
    }
    return;
  }
  ++m_nProgress;
  const float done = float(m_nProgress) / float(m_nFrames);
  m_fLevel = m_nState == STATE_OUT ? done : 1.0f - done;
}

void CNTaskFade::Exec(const t_NTaskFrameInfo& info) {
  if (info.m_uElapsedMs == 0) return;
  if (m_nState == STATE_IDLE) {
    if (m_bKillWhenDone) Kill(KILL_NOW);
    return;
  }
  if (m_bDone) {
    if (m_nState == STATE_OUT) {
      Sleep(0);
    } else {
      Kill(KILL_NOW);
    }
    m_nState = STATE_IDLE;
    return;
  }
  Advance(info);
  if (info.m_bDraw) Draw(m_nState, m_fLevel);
}

void CNTaskFade::Draw(int32_t state, float level) {
  if ((state != STATE_OUT && state != STATE_IN) || m_fnDraw == nullptr) return;
  CNRenderManager* pMan = g_pNGameInterface != nullptr ? g_pNGameInterface->m_pRenderMan : nullptr;
  if (pMan == nullptr) return;
  CNRdPacketFunc* pPacket =
      NMakePacketFunc(pMan->AllocPacket(sizeof(CNRdPacketFunc)), m_fnDraw, std::bit_cast<uint32_t>(level),
                      reinterpret_cast<uintptr_t>(this), 0);
  pMan->AddPacket(0, pPacket);
}

}  // namespace qvk
