/*
 * Fills the client area with the border image chosen by m_nKind; the range check keeps the index
 * inside the two-entry table.
 */
#include "CGWBorder.h"

#include "CGWUISystem.h"

namespace {

constexpr uint32_t kKindImage[] = {94, 95};

}  // namespace

int CGWBorder::DrawSkinBackground(CGWDrawContext* ctx) {
  if (ctx == nullptr || GetUISystem() == nullptr || m_nKind < 0 || m_nKind > 1) return GW_RESULT_HANDLED;
  const RECT& client = ClientRectScreen();
  GetUISystem()->GetImageSrc()->DrawImageRect(ctx, kKindImage[m_nKind], &client, 0, 0);
  return GW_RESULT_HANDLED;
}
