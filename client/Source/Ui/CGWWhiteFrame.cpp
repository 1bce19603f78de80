/*
 * Draws the panel background as a three-by-three frame fitted to the client rectangle: corners
 * stay 8 pixels square, edges and centre take up the rest.
 */
#include "CGWWhiteFrame.h"

#include "CGWUISystem.h"

#include <iterator>

namespace {

constexpr int kPiece = 8;
constexpr uint32_t kStatusPieces = 56, kWhitePieces = 65, kFrameFill = 87;

}  // namespace

int CGWWhiteFrame::DrawSkinBackground(CGWDrawContext* ctx) {
  const RECT& c = ClientRectScreen();
  // At exactly 16 by 16 the edges and centre shrink to nothing; below that their rectangles would
  // turn inside out.
  if (c.right - c.left < 2 * kPiece || c.bottom - c.top < 2 * kPiece) return GW_RESULT_FAIL;
  if (GetUISystem() == nullptr || m_nLook < 0 || m_nLook > 2) return GW_RESULT_HANDLED;
  const LONG L = c.left, T = c.top, R = c.right, B = c.bottom;
  // The order is fixed, since entry i is drawn with image first + i: 56 to 64 for look 0, 65 to 73
  // for looks 1 and 2, centre last.
  const RECT pieces[] = {{L, T, L + kPiece, T + kPiece},         {L + kPiece, T, R - kPiece, T + kPiece},
                         {R - kPiece, T, R, T + kPiece},         {L, T + kPiece, L + kPiece, B - kPiece},
                         {R - kPiece, T + kPiece, R, B - kPiece}, {L, B - kPiece, L + kPiece, B},
                         {L + kPiece, B - kPiece, R - kPiece, B}, {R - kPiece, B - kPiece, R, B},
                         {L + kPiece, T + kPiece, R - kPiece, B - kPiece}};
  CGWImageSrcManager* src = GetUISystem()->GetImageSrc();
  const uint32_t first = m_nLook == 0 ? kStatusPieces : kWhitePieces;
  for (size_t i = 0; i < std::size(pieces); ++i) src->DrawImage(ctx, first + uint32_t(i), &pieces[i], nullptr);
  if (m_nLook == 2) src->DrawImageRect(ctx, kFrameFill, &c, 0, 0);
  return GW_RESULT_HANDLED;
}
