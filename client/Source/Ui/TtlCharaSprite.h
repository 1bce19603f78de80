// The walking character sprite of the title screens' character windows (the
// character slots and the making window): bound to a character resource with
// its looks, drawn at a client point over the window's own drawing.
#pragma once

#include <cstdint>
#include <memory>

class CCharaDrawCl;
#include "CGWDrawContext.h"

// Makes the sprite when missing (otherwise its parts go) and binds it to the
// resource with look A, the kind, look B and look E. Null when it cannot be
// allocated; the sprite then stays as it was.
CCharaDrawCl* SetupTtlCharaSprite(std::unique_ptr<CCharaDrawCl>& sprite, uint32_t dwResId, int32_t nLookA,
                                  int32_t nKind, int32_t nLookB, int32_t nLookE);
// The sprite's animation with its anchor at the screen point, white.
void DrawTtlCharaSprite(CGWDrawContext* ctx, CCharaDrawCl& sprite, int x, int y, float fScale = 1.0f);
