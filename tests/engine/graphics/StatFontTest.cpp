// The statistics font: its glyph atlas laid out by the packing rule and painted
// as white with the glyph's coverage as alpha, the font shrunk to the device's
// largest texture, and its resources following the graphics object's device.
#include "GraphicsFixture.h"

#include <DX9_CNDxStatFont.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {

const char kGothic[] = "MS \x83\x53\x83\x56\x83\x62\x83\x4E";  // "MS ゴシック"

// A memory context with a bold gothic font of the height in pixels selected,
// painting white on black into a 32-bit top-down DIB section.
class GdiCanvas {
 public:
  GdiCanvas(int pixelHeight, int side) : m_dc(CreateCompatibleDC(nullptr)) {
    m_font = CreateFontA(-pixelHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                         ANTIALIASED_QUALITY, VARIABLE_PITCH, kGothic);
    SelectObject(m_dc, m_font);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    SelectObject(m_dc, m_bitmap);
    SetTextColor(m_dc, RGB(255, 255, 255));
    SetBkColor(m_dc, 0);
    m_side = side;
  }
  ~GdiCanvas() {
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
    DeleteObject(m_font);
  }
  SIZE Measure(const char* text) const {
    SIZE size{};
    GetTextExtentPoint32A(m_dc, text, static_cast<int>(std::strlen(text)), &size);
    return size;
  }
  void Paint(char c) const { ExtTextOutA(m_dc, 0, 0, ETO_OPAQUE, nullptr, &c, 1, nullptr); }
  uint8_t Blue(int x, int y) const {
    return static_cast<uint8_t>(m_bits[size_t(y) * size_t(m_side) + size_t(x)]);
  }

 private:
  HDC m_dc;
  HFONT m_font = nullptr;
  HBITMAP m_bitmap = nullptr;
  uint32_t* m_bits = nullptr;
  int m_side = 0;
};

// Where the packing rule puts each character from 32 to 126 on a square atlas
// of the side: rows of glyphs with the spacing left free on both sides of
// each; false when the alphabet does not fit.
struct AtlasPlace {
  int x, y, width, height;
};
bool Pack(const GdiCanvas& canvas, int side, std::vector<AtlasPlace>* places, int* spacingOut) {
  const int spacing = static_cast<int>(std::ceil(canvas.Measure("x").cy * 0.3f));
  *spacingOut = spacing;
  places->clear();
  int x = spacing, y = 0;
  for (char c = 32; c <= 126; ++c) {
    const char text[2] = {c, 0};
    const SIZE size = canvas.Measure(text);
    if (x + size.cx + spacing > side) {
      x = spacing;
      y += size.cy + 1;
    }
    if (y + size.cy > side) return false;
    places->push_back({x, y, size.cx, size.cy});
    x += size.cx + 2 * spacing;
  }
  return true;
}

// The 16-bit texels of the atlas.
std::vector<uint16_t> AtlasTexels(IDirect3DTexture9* texture, int side) {
  std::vector<uint16_t> out;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
  for (int y = 0; y < side; ++y) {
    const auto* row =
        reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
    out.insert(out.end(), row, row + side);
  }
  texture->UnlockRect(0);
  return out;
}

using StatFont = GraphicsFixture;

TEST_F(StatFont, AtlasHoldsEveryGlyphWhereThePackingRulePutsIt) {
  qvk::CNDxStatFont* font = graphics_.m_pFont;
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetFaceName(), kGothic);
  ASSERT_NE(font->GetTexture(), nullptr);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(font->GetTexture()->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);

  // 12 points at 96 pixels an inch: 16 pixels.
  const GdiCanvas canvas(16, 64);
  std::vector<AtlasPlace> places;
  int spacing = 0;
  int side = 128;
  while (!Pack(canvas, side, &places, &spacing)) side *= 2;
  ASSERT_EQ(font->GetTextureWidth(), uint32_t(side));
  ASSERT_EQ(font->GetTextureHeight(), uint32_t(side));
  EXPECT_EQ(font->GetSpacing(), uint32_t(spacing));
  EXPECT_FLOAT_EQ(font->GetTextScale(), 1.0f);

  const std::vector<uint16_t> texels = AtlasTexels(font->GetTexture(), side);
  ASSERT_EQ(texels.size(), size_t(side) * size_t(side));
  std::vector<bool> inGlyph(texels.size(), false);
  for (char c = 32; c <= 126; ++c) {
    const AtlasPlace& p = places[size_t(c - 32)];
    const float* uv = font->GetTexCoords(c);
    EXPECT_FLOAT_EQ(uv[0], float(p.x - spacing) / float(side)) << c;
    EXPECT_FLOAT_EQ(uv[1], float(p.y) / float(side)) << c;
    EXPECT_FLOAT_EQ(uv[2], float(p.x + p.width + spacing) / float(side)) << c;
    EXPECT_FLOAT_EQ(uv[3], float(p.y + p.height) / float(side)) << c;

    // The glyph painted alone gives the texels' alpha: intensity / 16.
    canvas.Paint(c);
    int wrong = 0, lit = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const size_t at = size_t(p.y + y) * size_t(side) + size_t(p.x + x);
        inGlyph[at] = true;
        const uint32_t alpha = canvas.Blue(x, y) >> 4;
        const uint16_t want = alpha ? uint16_t(alpha << 12 | 0x0FFF) : 0;
        wrong += texels[at] != want;
        lit += alpha != 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "character " << c;
    if (std::isalnum(static_cast<unsigned char>(c))) {
      EXPECT_GT(lit, 0) << "character " << c;
    }
  }
  for (size_t i = 0; i < texels.size(); ++i) {
    if (inGlyph[i]) continue;
    ASSERT_EQ(texels[i], 0) << "texel " << i % size_t(side) << "," << i / size_t(side);
  }
}

TEST_F(StatFont, AFontTooLargeForTheDeviceShrinksToItsLargestTexture) {
  D3DCAPS9 caps{};
  device_->GetDeviceCaps(&caps);
  qvk::CNDxStatFont font(kGothic, 200, qvk::NDXSTATFONT_BOLD);
  ASSERT_EQ(font.CreateDeviceObjects(device_), S_OK);
  EXPECT_EQ(font.GetTextureWidth(), caps.MaxTextureWidth);
  EXPECT_EQ(font.GetTextureHeight(), caps.MaxTextureWidth);

  // The scale starts at the largest side over the side the full font needs
  // and goes down by 0.9 until the alphabet fits.
  int full = 128;
  std::vector<AtlasPlace> places;
  int spacing = 0;
  {
    const GdiCanvas canvas(MulDiv(200, 96, 72), 16);
    while (!Pack(canvas, full, &places, &spacing)) full *= 2;
  }
  float scale = float(caps.MaxTextureWidth) / float(full);
  ASSERT_LT(scale, 1.0f);
  for (;;) {
    const GdiCanvas canvas(MulDiv(200, int(96 * scale), 72), 16);
    if (Pack(canvas, int(caps.MaxTextureWidth), &places, &spacing)) break;
    scale *= 0.9f;
  }
  EXPECT_FLOAT_EQ(font.GetTextScale(), scale);
  EXPECT_LE(font.GetTexCoords('~')[3], 1.0f);
  font.DestroyDeviceObjects();
}

TEST_F(StatFont, ResourcesFollowTheDeviceAndTheManagedTextureSurvivesAReset) {
  qvk::CNDxStatFont* font = graphics_.m_pFont;
  IDirect3DTexture9* texture = font->GetTexture();
  ASSERT_NE(font->GetVertexBuffer(), nullptr);
  ASSERT_NE(font->GetSavedStateBlock(), nullptr);
  ASSERT_NE(font->GetDrawStateBlock(), nullptr);
  D3DVERTEXBUFFER_DESC vb{};
  ASSERT_EQ(font->GetVertexBuffer()->GetDesc(&vb), D3D_OK);
  EXPECT_EQ(vb.Size, 9600u);
  EXPECT_EQ(vb.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(vb.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC));

  // The reset would fail while a default-pool object lived.
  ResetDevice();
  EXPECT_FALSE(graphics_.m_bDeviceLost);
  EXPECT_EQ(font->GetTexture(), texture);
  EXPECT_NE(font->GetVertexBuffer(), nullptr);
  EXPECT_NE(font->GetDrawStateBlock(), nullptr);

  RecreateDevice();
  EXPECT_NE(font->GetTexture(), nullptr);
  EXPECT_NE(font->GetDrawStateBlock(), nullptr);
  graphics_.Shutdown();
  EXPECT_EQ(graphics_.m_pFont, nullptr);
}

TEST_F(StatFont, TheDrawingBlockHoldsEveryTextStateEvenOnesTheDeviceAlreadyHas) {
  // A device that can read its states back.
  graphics_.Shutdown();
  layer::d3d9control::SetPureDeviceSupported(false);
  ASSERT_EQ(graphics_.Create(nullptr, window_, 800, 600, 32, 0, 1, 256), S_OK);
  device_ = graphics_.m_pd3dDevice;
  // Already the device's values when the blocks were recorded.
  ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
  ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW), D3D_OK);
  ResetDevice();
  device_->SetRenderState(D3DRS_ZENABLE, TRUE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_ALPHAREF, 0);
  device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  ASSERT_EQ(graphics_.m_pFont->GetDrawStateBlock()->Apply(), D3D_OK);
  DWORD value = 0;
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD want;
  } states[] = {{D3DRS_ZENABLE, FALSE},
                {D3DRS_CULLMODE, D3DCULL_CCW},
                {D3DRS_ALPHATESTENABLE, TRUE},
                {D3DRS_ALPHAREF, 8},
                {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL}};
  for (const auto& s : states) {
    device_->GetRenderState(s.state, &value);
    EXPECT_EQ(value, s.want) << "state " << s.state;
  }
  device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &value);
  EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
  IDirect3DBaseTexture9* bound = nullptr;
  device_->GetTexture(0, &bound);
  EXPECT_EQ(bound, graphics_.m_pFont->GetTexture());
  if (bound) bound->Release();
  device_->SetTexture(0, nullptr);
}

TEST(StatFontName, ALongFaceNameIsCutTo79BytesAndNeverInsideACharacter) {
  const std::string ascii(100, 'a');
  EXPECT_EQ(std::string(qvk::CNDxStatFont(ascii.c_str(), 12, 0).GetFaceName()), ascii.substr(0, 79));
  // 78 ASCII bytes, then a two-byte character that would be cut in half.
  const std::string split = std::string(78, 'a') + "\x83\x53" + "b";
  EXPECT_EQ(std::string(qvk::CNDxStatFont(split.c_str(), 12, 0).GetFaceName()), std::string(78, 'a'));
  const std::string whole = std::string(77, 'a') + "\x83\x53" + "b";
  EXPECT_EQ(std::string(qvk::CNDxStatFont(whole.c_str(), 12, 0).GetFaceName()), whole.substr(0, 79));
}

}  // namespace
