// What the speech and the message balloons share when they are drawn: the
// balloon font (id 35, also for a font id of 0), the wrap width that font
// gives, and the viewport they may be confined to.
#pragma once

#include "CViewportGuard.h"

#include <d3d9.h>

#include <cstdint>
#include <string>

namespace qvk {
class CNFont;
}

constexpr uint32_t kBalloonFontId = 35;

// The engine font of the id (0 means 35); null when it is not registered.
qvk::CNFont* FindBalloonFont(uint32_t dwFontId);
// Half the font's pixel height (rounded toward zero) times 31.
int32_t BalloonWrapWidth(const qvk::CNFont& font);

// The first revealed characters of the text in opaque black, row by row from
// (x, y): each row the longest run that fits the width, ended early by a LF
// or CR LF (skipped with it); y moves down by the font's height per row.
void DrawRevealedText(IDirect3DDevice9* pDevice, qvk::CNFont& font, int32_t nWidth, const std::u16string& text,
                      int32_t nRevealed, int32_t x, float& y);

// Sets the rectangle as the device's viewport for the life of the object
// and restores the saved one afterwards; nothing without a device or a rectangle.
class CBalloonViewport {
 public:
  CBalloonViewport(IDirect3DDevice9* pDevice, const RECT* pRect);

 private:
  CViewportGuard m_Guard;
};
