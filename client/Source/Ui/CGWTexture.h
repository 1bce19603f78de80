// One texture of an image source: a counted image of the engine's image map
// and the sprite parameters it is drawn with.
#pragma once

#include "CGWDrawContext.h"

#include <win32.h>

#include <DX9_CNSprite.h>
#include <ZivA_CNImage.h>

#include <cstdint>
#include <string>

class CGWTexture {
 public:
  CGWTexture();
  virtual ~CGWTexture();
  CGWTexture(const CGWTexture& other);
  CGWTexture& operator=(const CGWTexture& other);

  // Requests the file's image from the image map, queued.
  void Load(const char* file, uint32_t colorKey, bool smoothAlpha);
  void SetDrawMode(uint32_t blend);
  // The one colour of all four corners.
  void SetColor(uint32_t argb);
  // The held image with one more reference (null when none).
  void GetImage(qvk::CNImage** ppImage) const;
  // The image neither failed nor reached the device yet (a pending image is polled once).
  bool IsPending() const;
  // Stretched into dst, clipped to a non-empty clip; src null or empty: the whole texture.
  void Draw(CGWDrawContext* ctx, const RECT* dst, const RECT* clip, const RECT* src);
  // One texel per pixel from the source rectangle's top-left; the last two arguments are unused.
  void DrawUnscaled(CGWDrawContext* ctx, const RECT* dst, uint32_t, uint32_t);
  // The source rectangle (null or empty: the whole texture) scaled and turned
  // about its centre, which lands on (cx, cy), in one colour.
  void DrawCentred(IDirect3DDevice9* device, const RECT* src, float cx, float cy, float sx, float sy, float rotation,
                   D3DCOLOR colour);

  bool m_bLoaded = false;
  qvk::CNImage* m_pImage = nullptr;
  std::string m_strFile;
  qvk::t_NSpriteParam m_Sprite{};

 private:
  // The device texture, or null after polling a pending image.
  qvk::CNDxStdTexture* DeviceTexture() const;
  void Hold(qvk::CNImage* image);
};
