// The four shadow images drawn under characters, from the bank
// "resource/shadow.bnd": screen sprites in the field, a flat quad on the
// ground in the battle scene. The sprite records are prepared at load, so a
// draw writes only texture, place, scale, depth and colour.
#pragma once

#include <DX9_CNSprite.h>

#include <cstdint>

class CImageBankHandle;
class CImageBankMap;
struct t_FieldView;
namespace qvk {
class CNDxStdTexture;
}

class CCharaShadow {
 public:
  static constexpr int32_t kKinds = 4;

  CCharaShadow() { Forget(); }
  ~CCharaShadow();
  CCharaShadow(const CCharaShadow&) = delete;
  CCharaShadow& operator=(const CCharaShadow&) = delete;

  // Opens the bank at once and finds the four images; false without a map,
  // a bank or any of the images (nothing is drawn then).
  bool Load(CImageBankMap* pBankMap);
  // The shadow of a kind (1-4) at a field position, its alpha scaled by the factor.
  void Draw(IDirect3DDevice9* pDevice, const t_FieldView& view, const float pos[2], float fAlpha,
            int32_t nKind);
  // The first kind laid on the ground of the battle scene under x, size x 40 across.
  void DrawOnGround(IDirect3DDevice9* pDevice, const float pos[3], float fSize);

 private:
  void Forget();
  qvk::CNDxStdTexture* Texture(int32_t nKind) const;

  CImageBankHandle* m_pBank = nullptr;
  int32_t m_aImage[kKinds];
  qvk::t_NSpriteParam m_aParam[kKinds];
};

using CFieldShadowSprite = CCharaShadow;
