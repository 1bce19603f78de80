/*
 * Draws a marked-up text from the client corner and ticks it forward only while m_bReveal is set.
 */
#include "CGWVMBFText.h"

#include <DX9_CNDxGraphics.h>

CGWVMBFText::~CGWVMBFText() {
  if (IsCreated()) DestroyWindow();
}

int CGWVMBFText::OnDraw(CGWDrawContext* ctx, uint32_t) {
  if (!ClientShown(ctx)) return GW_RESULT_HANDLED;
  m_Text.Draw(ctx, ClientRectScreen().left, ClientRectScreen().top, false);
  return GW_RESULT_HANDLED;
}

int CGWVMBFText::OnUpdate() {
  if (m_bReveal) m_Text.Tick();
  return CGWBase::OnUpdate();
}
