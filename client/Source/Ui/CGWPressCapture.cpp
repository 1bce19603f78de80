/*
 * Ties a control's left press to the UI system's mouse capture. Begin raises the held flag and
 * takes the capture, End undoes both, and Drop only clears the flag because the capture has
 * already gone.
 */
#include "CGWPressCapture.h"

#include "CGWBase.h"
#include "CGWUISystem.h"

namespace {

constexpr uint32_t kLeftButton = 1;

}  // namespace

bool CGWPressCapture::Holds(const CGWBase* wnd) {
  return wnd->GetUISystem() != nullptr && wnd->GetUISystem()->GetCapture() == wnd;
}

bool CGWPressCapture::Begin(CGWBase* wnd, uint32_t buttons) {
  CGWUISystem* ui = wnd->GetUISystem();
  if (buttons != kLeftButton || ui == nullptr || ui->GetCapture() != nullptr || m_bCaptured) return false;
  m_bCaptured = true;
  ui->SetCapture(wnd);
  return true;
}

bool CGWPressCapture::End(CGWBase* wnd, uint32_t buttons) {
  // A bit test, where Begin wants an exact match: a button word of 3 ends a press but cannot start
  // one.
  if (!(buttons & kLeftButton) || !Holds(wnd) || !m_bCaptured) return false;
  m_bCaptured = false;  // before the release, which reports the capture lost
  wnd->GetUISystem()->ReleaseCapture();
  return true;
}

bool CGWPressCapture::Drop() {
  const bool held = m_bCaptured;
  m_bCaptured = false;
  return held;
}
