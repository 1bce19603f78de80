/*
 * Prepares a character sprite owned by the caller and draws it. Setup can return a sprite that was
 * not bound, so drawing tests IsReady first.
 */
#include "TtlCharaSprite.h"

#include "CGWDrawContext.h"

#include "../CCharaDrawCl.h"
#include "../CGameInterfaceCl.h"
#include "../CStaticGameDataCl.h"

#include <DX9_CNDxGraphics.h>

#include <new>

CCharaDrawCl* SetupTtlCharaSprite(std::unique_ptr<CCharaDrawCl>& sprite, uint32_t dwResId, int32_t nLookA,
                                  int32_t nKind, int32_t nLookB, int32_t nLookE) {
  if (sprite == nullptr) {
    try {
      sprite = std::make_unique<CCharaDrawCl>();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  } else {
    // A sprite used again loses its old parts before the new looks are bound, even when no
    // resources are found below.
    sprite->ClearParts();
  }
  // A non-null pData also proves that g_pGameInterface is set, so the Setup call can read the
  // image bank map from it.
  CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  // Without the resource sets the sprite stays unbound and draws nothing.
  if (pData != nullptr)
    sprite->Setup(pData->GetCharaResManager(), g_pGameInterface->m_pImageBankMap, dwResId, nLookA, nKind, nLookB,
                  nLookE, 0, 1);
  return sprite.get();
}

void DrawTtlCharaSprite(CGWDrawContext* ctx, CCharaDrawCl& sprite, int x, int y, float fScale) {
  if (!sprite.IsReady()) return;
  const float pos[3] = {static_cast<float>(x), static_cast<float>(y), 1.0f};
  const float scale[2] = {fScale, fScale};
  sprite.GetAnim().Draw(ctx->m_pd3dDevice, pos, scale, 0xFFFFFFFF, 0, SPRANIM_KEEP_DEPTH);
}
