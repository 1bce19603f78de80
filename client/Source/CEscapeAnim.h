// The gauge shown in battle while a character tries to escape: a frame, a
// bar that fills with the progress, a figure, a spinning mark and small
// moving parts, cut from the eight images of "resource/escape.bnd". Fourteen
// sprites in two variants, the second mirrored for the right half of the
// screen; keyframe tracks move them by the progress.
#pragma once

#include "CKeyTrack.h"

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <vector>

class CImageBankHandle;
class CImageBankMap;
namespace qvk {
class CNDxStdTexture;
}

class CEscapeAnim {
 public:
  static constexpr int32_t kImages = 8;
  static constexpr int32_t kSprites = 14;

  // One sprite; the tracks write its source rectangle, position and rotation.
  struct t_Sprite {
    float pos[3];
    int32_t pivot[2];
    float scale[2];
    float src[4];  // x, y, width, height
    float fRotation;
    int32_t nImage;
    qvk::CNDxStdTexture* pTexture;
    uint32_t dwFlip;
    int32_t nVariant;
    float fTime;
    // Source width and height, source x and y, position x and y, rotation.
    std::array<CKeyTrack, 4> tracks;
  };

  CEscapeAnim() = default;
  ~CEscapeAnim();
  CEscapeAnim(const CEscapeAnim&) = delete;
  CEscapeAnim& operator=(const CEscapeAnim&) = delete;

  // Opens the bank at once and finds its images, then builds the sprites;
  // true at once when loaded before, false without the map, the bank or an image.
  bool Load(CImageBankMap* pBankMap);
  // The gauge at the progress (0 to 1), its base point at the position moved
  // by the play area's offset; the first draw only binds the textures.
  void Draw(IDirect3DDevice9* pDevice, float fProgress, const float pos[2]);
  // Takes every sprite's texture; stops at one not made yet, to try again.
  void Bind();

  bool IsLoaded() const { return m_bLoaded; }
  bool IsBound() const { return m_bBound; }
  const std::vector<t_Sprite>& GetSprites() const { return m_Sprites; }

 private:
  CImageBankHandle* m_pBank = nullptr;
  int32_t m_aImage[kImages] = {-1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<t_Sprite> m_Sprites;
  bool m_bLoaded = false;
  bool m_bBound = false;
};

using CBtlEscapeImages = CEscapeAnim;
// The battle scene's timer dial is this gauge, drawn at the dial's place
// with the own fighter's timer.
using CTimerDial = CEscapeAnim;
