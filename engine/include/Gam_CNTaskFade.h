// The screen fade: a task that darkens the screen to black over a number of
// steps (fade-out, which then gives the controller its go) or lightens it
// back (fade-in), drawing through a function packet of the render manager.
#pragma once

#include "DX9_CNRdPacketFunc.h"
#include "Gam_CNTask.h"

namespace qvk {

class CNTaskCtrl;

class CNTaskFade : public CNTask {
 public:
  static constexpr int32_t STATE_IDLE = 0;
  static constexpr int32_t STATE_OUT = 1;
  static constexpr int32_t STATE_IN = 2;

  // Advances the fade on steps that advance the clock and draws when asked.
  void Exec(const t_NTaskFrameInfo& info) override;
  // Queues a packet that calls the draw callback with the level.
  virtual void Draw(int32_t state, float level);
  // From clear to covered over `frames` steps; 0 frames covers at once and
  // gives the go (false).
  virtual bool StartFadeOut(CNTaskCtrl* pCtrl, NRdPacketCallback fnDraw, int32_t frames);
  // From covered to clear; the task goes when done. 0 frames: clear at once (false).
  virtual bool StartFadeIn(CNTaskCtrl* pCtrl, NRdPacketCallback fnDraw, int32_t frames);

  int32_t GetState() const { return m_nState; }
  float GetLevel() const { return m_fLevel; }
  bool IsDone() const { return m_bDone; }
  bool IsOutFinished() const { return m_bOutFinished; }
  bool IsInFinished() const { return m_bInFinished; }

 private:
  // Sets up a fade from its state's start; 0 frames end it at once (false).
  bool Start(int32_t state, NRdPacketCallback fnDraw, int32_t frames);
  // One advancing step of a running fade.
  void Advance(const t_NTaskFrameInfo& info);

  int32_t m_nState = STATE_IDLE;
  bool m_bKillWhenDone = false;
  float m_fLevel = 0.0f;
  bool m_bDone = false;
  int32_t m_nFrames = 0;
  int32_t m_nProgress = 0;
  NRdPacketCallback m_fnDraw = nullptr;
  bool m_bOutFinished = false;
  bool m_bInFinished = false;
};

}  // namespace qvk
