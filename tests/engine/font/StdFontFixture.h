// The standard font on the graphics fixture's device: fonts made in the
// Japanese system face, and the opaque texels of a glyph on its page.
#pragma once

#include "GraphicsFixture.h"

#include <DX9_CNDxStdTexture.h>
#include <ZivA_CNStdFont.h>

#include <string>
#include <vector>

class StdFont : public GraphicsFixture {
 protected:
  // Text in the code page of the face names.
  static std::string Cp932(const std::u16string& text) {
    std::string bytes(text.size() * 2 + 1, '\0');
    bytes.resize(WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
  }
  // The fonts' pages go before the graphics object they were made on.
  void TearDown() override {
    m_fonts.clear();
    GraphicsFixture::TearDown();
  }
  qvk::CNStdFont* Make(uint32_t flags, int pageSide = 256, int pageLimit = 4, int size = 16) {
    auto* font = new qvk::CNStdFont(&graphics_);
    m_fonts.emplace_back(font);
    const std::string face = Cp932(u"ＭＳ ゴシック");
    EXPECT_TRUE(font->Create(face.c_str(), SHIFTJIS_CHARSET, size, flags, nullptr, pageSide, pageSide,
                             pageLimit, 0xFFFFFF, 0, 0x202020));
    return font;
  }
  // Opaque texels of a glyph's rectangle on its page, row by row ('#' opaque).
  static std::string Mask(const qvk::t_GlyphInfo& g) {
    IDirect3DTexture9* texture = g.m_pTexture->GetD3DTexture();
    const auto w = static_cast<float>(g.m_pTexture->GetWidth());
    const auto h = static_cast<float>(g.m_pTexture->GetHeight());
    const RECT r{LONG(g.m_fTu0 * w + 0.5f), LONG(g.m_fTv0 * h + 0.5f), LONG(g.m_fTu1 * w + 0.5f) + 1,
                 LONG(g.m_fTv1 * h + 0.5f) + 1};
    D3DLOCKED_RECT locked;
    std::string mask;
    if (FAILED(texture->LockRect(0, &locked, &r, D3DLOCK_READONLY))) return mask;
    for (LONG y = 0; y < r.bottom - r.top; ++y) {
      const auto* row =
          reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (LONG x = 0; x < r.right - r.left; ++x) mask += (row[x] & 0x8000) ? '#' : '.';
      mask += '\n';
    }
    texture->UnlockRect(0);
    return mask;
  }
  std::vector<qvk::TNref_ptr<qvk::CNFont>> m_fonts;
};
