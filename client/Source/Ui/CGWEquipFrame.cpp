/*
 * Keeps a single panel stretched over the frame's client area, creating it at the client size and
 * fitting it again after the base has handled a resize.
 */
#include "CGWEquipFrame.h"

int CGWEquipFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  if (!m_Panel.Create(GetUISystem(), nullptr, 0, 0, client.right, client.bottom, 0x24, 0, this, nullptr, kPanelId,
                      0, 0)) {
    return GW_RESULT_FAIL;
  }
  SetBackColor(0);
  return GW_RESULT_HANDLED;
}

int CGWEquipFrame::OnResize(int w, int h) {
  const int r = CGWLayoutFrame::OnResize(w, h);
  RECT client;
  GetClientRect(&client);
  // A resize before the panel exists can be skipped, because OnCreate reads the client size
  // itself.
  if (m_Panel.IsCreated()) m_Panel.SetWindowPos(0, 0, client.right, client.bottom, 0);
  return r;
}
