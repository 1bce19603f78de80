// The frames of the balloons: a nine-part frame cut out of one image (16 x 16
// corners, edges and a centre stretched to any size) with a tail toward the
// speaker, and the page-turn sign, a looping animation that shows a balloon
// waits for the player. Without its files nothing of it is drawn.
#pragma once

#include "CSprAnim.h"

#include <d3d9.h>

#include <cstdint>
#include <memory>

namespace qvk {
class CNImage;
}  // namespace qvk
class CImageBankHandle;
class CSprAnimData;
class CSprAnimMap;

class CBalloonImageManager {
 public:
  enum EPart { kTopLeft, kLeft, kBottomLeft, kTop, kTopRight, kCentre, kRight, kBottom, kBottomRight, kTail, kPartCount };
  static constexpr char kFrameImage[] = "UI/image/hukidashi.tga";
  static constexpr char kSignBank[] = "ui/image/okuri.bnd";
  static constexpr char kSignAnim[] = "ui/image/okuri.amd";

  // The part rectangles; nothing loaded.
  CBalloonImageManager();
  virtual ~CBalloonImageManager();
  CBalloonImageManager(const CBalloonImageManager&) = delete;
  CBalloonImageManager& operator=(const CBalloonImageManager&) = delete;

  // The frame image, then the sign's bank and animation from the game's
  // services; loaded only when all three are had.
  void Init();
  void Release();
  // One step of the sign: 1 ready, 0 loading, -1 failed; 0 when not loaded.
  int Update();
  // The frame with its tail on the bottom edge at p (-1: centred).
  void DrawFrame(IDirect3DDevice9* pDevice, int32_t l, int32_t t, int32_t r, int32_t b, int32_t nTail);
  // The frame with the tail at offset t on a side (0 top, 1 or 4 right,
  // 3 left, other bottom); no tail for an offset below 1.
  void DrawFrameEx(IDirect3DDevice9* pDevice, const RECT& rect, int32_t nOffset, int32_t nSide);
  // The sign at the frame's bottom-right corner.
  void DrawPageSign(IDirect3DDevice9* pDevice, const RECT& rect);
  // One part stretched from its source to the destination, with sprite flags.
  void DrawPart(IDirect3DDevice9* pDevice, const RECT& dest, const RECT& src, uint32_t dwFlags = 0);

  bool IsLoaded() const { return m_bLoaded; }
  const RECT& GetPartRect(EPart part) const { return m_aParts[part]; }

 private:
  // Loaded and the texture there; polls the load while it is not.
  bool ReadyToDraw();
  void Draw(IDirect3DDevice9* pDevice, EPart part, const RECT& dest, uint32_t dwFlags = 0);
  // The corners and the centre.
  void DrawCornersAndCentre(IDirect3DDevice9* pDevice, const RECT& rect);

  bool m_bLoaded = false;
  RECT m_aParts[kPartCount];
  qvk::CNImage* m_pFrame = nullptr;
  CImageBankHandle* m_pSignBank = nullptr;
  std::unique_ptr<CSprAnimMap> m_pAnimMap;
  CSprAnimData* m_pSignData = nullptr;
  CSprAnim m_Sign;
};
