/*
 * Draws the bar and markers of a battle, all cut from one texture. Load must come first: it takes
 * a reference on the image and copies the cell table, and Draw does nothing until then. Each Draw
 * sets the texture, draws the bar, then turns every standing actor's field position into an
 * offset, picks its cell by party and kind, and draws it. The offset and corner helpers keep no
 * state, so the same sums can be used outside Draw.
 */
#include "Battle/CBtlPosBar.h"

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGameContextCl.h"
#include "Social/CPartyManagerCl.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNImageMap.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kFormat = 25;
constexpr uint32_t kColourKey = 0xFFC0C0C0;
// The bits of a float just under 1 (about 0.9999), so the cells lie almost at the far end of the
// depth range.
constexpr uint32_t kDepthBits = 0x3F7FF972;
constexpr float kMarkTop = 0.03515625f, kMarkBottom = 0.08984375f;

// Indexed by ECell, so the order must match it; cells 0-3 double as party member indices. The
// fractions fit the sizes at 256 texels a side: 0.0625 * 256 = 16 wide.
const t_BtlPosBarCell kCells[CBtlPosBar::kCellCount] = {
    {{16, 14}, {0.03125f, kMarkTop, 0.09375f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.09375f, kMarkTop, 0.15625f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.15625f, kMarkTop, 0.21875f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.21875f, kMarkTop, 0.28125f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.34375f, kMarkTop, 0.40625f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.40625f, kMarkTop, 0.46875f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.28125f, kMarkTop, 0.34375f, kMarkBottom}, 0xFFFFFFFF},
    {{16, 14}, {0.46875f, kMarkTop, 0.53125f, kMarkBottom}, 0xFFFFFFFF},
    {{200, 8}, {0.03125f, 0.125f, 0.8125f, 0.15625f}, 0xFFFFFFFF},
};

float Depth() {
  float f;
  std::memcpy(&f, &kDepthBits, sizeof f);
  return f;
}

const CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr
             ? pContext->m_pActorManager->GetOwnActor()
             : nullptr;
}

}  // namespace

CBtlPosBar::~CBtlPosBar() {
  if (m_pImage != nullptr) m_pImage->Release();
}

bool CBtlPosBar::Load() {
  if (m_byLoaded != 0) return true;
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  if (game != nullptr && game->m_pImageMap != nullptr) {
    qvk::t_NDxTexParam param{};
    param.Init(static_cast<D3DFORMAT>(kFormat), kColourKey);
    m_pImage = game->m_pImageMap->GetImage(kImageFile, &param, false, true);
  }
  // Reached without an image map too: the bar then counts as loaded, m_pImage stays null and Draw
  // returns early.
  m_pCells.reset(new t_BtlPosBarCell[kCellCount]);
  std::copy(kCells, kCells + kCellCount, m_pCells.get());
  m_nCellCount = kCellCount;
  m_byLoaded = 1;
  return true;
}

int32_t CBtlPosBar::CellFor(const CBtlActorCl& actor) {
  const CGameContextCl* pContext = GetGameContext();
  const CActorCl* pOwn = OwnActor();
  const uint64_t qwOwnId = pOwn != nullptr ? pOwn->m_qwUid : 0;
  const CPartyDataCl* pParty =
      pContext != nullptr && pContext->m_pParty != nullptr ? pContext->m_pParty->OwnParty() : nullptr;
  if (pParty != nullptr) {
    // Tested before the member index, so the first member gets the leader's cell even when it is
    // the own actor.
    if (!pParty->m_Members.empty() && pParty->m_Members.front().m_qwId == actor.m_qwUid) return CELL_LEADER;
    const int nIndex = pParty->GetMemberIndex(actor.m_qwUid, qwOwnId);
    // The index is itself the cell; any other result falls through to the player or enemy cell.
    if (nIndex >= 0 && nIndex <= 3) return nIndex;
  } else if (qwOwnId != 0 && actor.m_qwUid == qwOwnId) {
    return CELL_OWN;
  }
  return actor.IsPlayerLike() ? CELL_OTHER_PC : CELL_ENEMY;
}

// An eighth of the field position, less half the marker's width and its height plus 4. An actor at
// (80, 40) gives (2, -13).
void CBtlPosBar::MarkerOffset(const CBtlActorCl& actor, float& dx, float& dy) {
  dx = actor.m_fX * 0.125f - 8.0f;
  dy = actor.m_fY * 0.125f - 18.0f;
}

void CBtlPosBar::CellCorner(float fScrollX, float fScrollY, float dx, float dy, float& x, float& y) {
  x = fScrollX + 300.0f + dx;
  y = fScrollY + 196.0f + dy;
}

void CBtlPosBar::DrawCell(CGWDrawContext* ctx, int32_t nCell, float fScrollX, float fScrollY, float dx,
                          float dy) {
  const t_BtlPosBarCell& cell = m_pCells[size_t(nCell)];
  float x, y;
  CellCorner(fScrollX, fScrollY, dx, dy, x, y);
  qvk::NDxDrawTexRect(ctx->m_pd3dDevice, x, y, Depth(), cell.afSize[0], cell.afSize[1], cell.afTex[0],
                      cell.afTex[1], cell.afTex[2], cell.afTex[3], cell.dwColour, 0, 0);
}

void CBtlPosBar::Draw(CGWDrawContext* ctx, const CBtlActorManagerCl& actors, float fScrollX, float fScrollY) {
  if (ctx == nullptr || m_byLoaded == 0 || m_pImage == nullptr) return;
  if (m_pImage->m_pTexture == nullptr) {
    // The texture is not there yet: push its loading on and draw nothing this time.
    m_pImage->UpdateLoad();
    return;
  }
  qvk::NDxSetTexture(ctx->m_pd3dDevice, 0, m_pImage->m_pTexture->GetD3DTexture());
  DrawCell(ctx, CELL_BAR, fScrollX, fScrollY, 0.0f, -8.0f);
  const CBtlActorCl* pOwnBattle = actors.GetOwn();
  const uint64_t qwTarget = pOwnBattle != nullptr ? pOwnBattle->m_qwTarget : 0;
  std::vector<CBtlActorCl*> all;
  actors.CopyActors(all);
  for (const CBtlActorCl* pActor : all) {
    if (pActor == nullptr || pActor->IsDown()) continue;
    float dx, dy;
    MarkerOffset(*pActor, dx, dy);
    DrawCell(ctx, CellFor(*pActor), fScrollX, fScrollY, dx, dy);
    // Raised by one marker height, so the mark sits right on top of the marker. A target that is
    // down was skipped above and gets none.
    if (qwTarget != 0 && pActor->m_qwUid == qwTarget)
      DrawCell(ctx, CELL_TARGET, fScrollX, fScrollY, dx, dy - 14.0f);
  }
}
