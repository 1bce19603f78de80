#include "SampleTitleArt.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"

#include <TtlBuiltInScene.h>

#include <cmath>
#include <vector>

namespace zorvtest {

namespace {

constexpr int kSceneWidth = 4096, kFarHeight = 1280, kNearHeight = 1400;
// The near layer rises faster than the far one (1.2 against 0.9 of the
// camera): at the stops high in the scene it lies this much lower.
constexpr int kLayerShift = 180;
// The part of the far layer the near one shows through its clear pixels.
constexpr int kThroughLeft = 1024, kThroughRight = 3072, kThroughTop = 632;
constexpr int kFarThroughTop = kThroughTop - kLayerShift;

float Ridge(float x, float base, const float (&waves)[3][3]) {
  float y = base;
  for (const auto& w : waves) y -= w[0] * std::sin(x * w[1] + w[2]);
  return y;
}

constexpr auto Hash = ArtHash;

// A soft cloud of overlapping puffs, shaded darker underneath.
void Cloud(ArtCanvas& canvas, float x, float y, float size, uint32_t seed) {
  for (int i = 0; i < 6; ++i) {
    const float dx = float(int(Hash(seed + i) % 200) - 100) / 100.0f * size * 1.6f;
    const float dy = float(int(Hash(seed + 17 * i) % 100) - 50) / 100.0f * size * 0.4f;
    const float r = size * (0.5f + float(Hash(seed + 31 * i) % 50) / 100.0f);
    canvas.FillEllipse(x + dx, y + dy + r * 0.25f, r * 1.3f, r * 0.55f, 0x60A8B4D8);
    canvas.FillEllipse(x + dx, y + dy, r * 1.2f, r * 0.6f, 0xB8FFFFFF);
  }
}

ArtCanvas FarLayer() {
  ArtCanvas far(kSceneWidth, kFarHeight);
  const float high[3][3] = {{90, 0.004f, 1.0f}, {60, 0.011f, 0.0f}, {28, 0.027f, 2.0f}};
  const float low[3][3] = {{45, 0.006f, 2.0f}, {28, 0.017f, 1.0f}, {10, 0.041f, 0.5f}};
  // The sky's colour goes by the row alone.
  std::vector<uint32_t> sky(kFarHeight);
  for (int y = 0; y < kFarHeight; ++y)
    sky[size_t(y)] = y < 520 ? ArtMix(0xFF15296A, 0xFF4F86D6, float(y) / 520.0f)
                             : ArtMix(0xFF4F86D6, 0xFFF6D8A2, float(y - 520) / 380.0f);
  for (int x = 0; x < kSceneWidth; ++x) {
    const float peaks = Ridge(float(x), 790.0f, high), hills = Ridge(float(x), 880.0f, low);
    for (int y = 0; y < kFarHeight; ++y) {
      uint32_t c = sky[size_t(y)];
      if (y >= hills)
        c = ArtMix(0xFF5C7496, 0xFF6E9A80, (float(y) - hills) / 300.0f);
      else if (y >= peaks)
        c = float(y) - peaks < (700.0f - peaks) * 0.5f ? 0xFFF0F4FF
                                                       : ArtMix(0xFF7A84B8, 0xFFA6B0CE, (float(y) - peaks) / 160.0f);
      far.Set(x, y, c);
    }
  }
  // The low sun behind the mountains on the right, and clouds above.
  for (int r = 260; r > 40; r -= 20) far.FillEllipse(3650, 840, float(r), float(r) * 0.8f, 0x18FFF0C0);
  far.Noise(0, 600, kSceneWidth, kFarHeight, 0.05f, 7);
  for (uint32_t i = 0; i < 48; ++i)
    Cloud(far, float(Hash(i) % kSceneWidth), 80.0f + float(Hash(i + 100) % 520), 30.0f + float(Hash(i + 200) % 40), i * 7);
  return far;
}

void Tree(ArtCanvas& canvas, float x, float y, float size) {
  canvas.FillRect(int(x - size * 0.12f), int(y - size * 0.6f), int(x + size * 0.12f), int(y), 0xFF5A3A1E);
  canvas.FillEllipse(x, y - size * 1.1f, size * 0.62f, size * 0.72f, 0xFF1E4A18);
  canvas.FillEllipse(x - size * 0.08f, y - size * 1.16f, size * 0.52f, size * 0.6f, 0xFF2F7426);
  canvas.FillEllipse(x - size * 0.2f, y - size * 1.32f, size * 0.25f, size * 0.25f, 0xFF5AA040);
}

// The far layer's part that NearLayer shows, so that the whole far layer need not be kept.
ArtCanvas FarThrough(const ArtCanvas& far) {
  ArtCanvas part(kThroughRight - kThroughLeft, kFarHeight - kFarThroughTop);
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) part.Set(x, y, far.At(kThroughLeft + x, kFarThroughTop + y));
  return part;
}

ArtCanvas NearLayer(const ArtCanvas& farThrough) {
  ArtCanvas near(kSceneWidth, kNearHeight);
  const float waves[3][3] = {{40, 0.003f, 0.0f}, {25, 0.009f, 1.0f}, {12, 0.031f, 0.0f}};
  for (int x = 0; x < kSceneWidth; ++x) {
    const float ridge = Ridge(float(x), 1010.0f, waves);
    for (int y = int(ridge); y < kNearHeight; ++y)
      near.Set(x, y, y - ridge < 3 ? 0xFF2A5020 : ArtMix(0xFF74B44E, 0xFF2C6424, (float(y) - ridge) / 390.0f));
  }
  near.Noise(0, 900, kSceneWidth, kNearHeight, 0.1f, 3);
  // A path winding down the slope.
  near.FillPolygon({{1990, 1060}, {2030, 1060}, {2260, 1400}, {1900, 1400}}, 0xFFC8B07A);
  // The cliff and its ledge the camera starts beside, in layers of rock lit from the left;
  // a row of trees hides its foot before the camera's stops come below it.
  near.FillPolygon({{3760, 700}, {3790, 420}, {3850, 240}, {3930, 150}, {4096, 124}, {4096, 700}}, 0xFF6E5E4E);
  for (int y = 180; y < 700; y += 34)
    near.FillRect(3700, y, kSceneWidth, y + 3, 0x30000000);
  near.FillPolygon({{3790, 420}, {3850, 240}, {3930, 150}, {3900, 270}, {3830, 460}}, 0xFF9A8872);
  near.FillEllipse(3200, 640, 128, 60, 0xFF6E5E4E);
  near.FillEllipse(3180, 596, 110, 20, 0xFF4E8A34);
  near.Noise(3060, 100, kSceneWidth, 720, 0.14f, 5);
  near.FillEllipse(3990, 130, 130, 16, 0xFF4E8A34);
  for (int x = 3740; x < kSceneWidth; x += 26) Tree(near, float(x), 684.0f + float(Hash(uint32_t(x)) % 16), 30.0f);
  for (uint32_t i = 0; i < 40; ++i) {
    const float x = float(Hash(i + 400) % kSceneWidth), y = 1080.0f + float(Hash(i + 500) % 300);
    if (x > 3650 && y < 1150) continue;
    Tree(near, x, y, 18.0f + (y - 1060.0f) * 0.12f);
  }
  near.Outline(0xFF1C2A14);
  // Where the far layer has no pictures, the near one shows the far view itself.
  for (int x = kThroughLeft; x < kThroughRight; ++x)
    for (int y = kThroughTop; y < kNearHeight; ++y)
      if ((near.At(x, y) >> 24) == 0)
        near.Set(x, y, farThrough.At(x - kThroughLeft, std::min(y - kLayerShift, kFarHeight - 1) - kFarThroughTop));
  return near;
}

// A house of the given size standing at (x, y): lit wall, shaded side, roof, door and window.
void House(ArtCanvas& canvas, float x, float y, float w, float h, uint32_t wall, uint32_t roof) {
  canvas.FillRect(int(x), int(y - h), int(x + w), int(y), wall);
  canvas.FillRect(int(x + w * 0.75f), int(y - h), int(x + w), int(y), ArtShade(wall, 0.8f));
  canvas.FillPolygon({{x - 4, y - h}, {x + w / 2, y - h - w * 0.45f}, {x + w + 4, y - h}}, roof);
  canvas.FillRect(int(x + w * 0.3f), int(y - h * 0.55f), int(x + w * 0.45f), int(y), 0xFF4A2A14);
  canvas.FillRect(int(x + w * 0.55f), int(y - h * 0.8f), int(x + w * 0.7f), int(y - h * 0.55f), 0xFFFFE8A0);
}

// The three birthplaces, 220 x 420 each: a village in the woods, a harbour, a town among mesas.
ArtCanvas Birthplace(int which) {
  constexpr int kW = 220, kH = 420;
  ArtCanvas picture(kW, kH);
  const uint32_t skyTop[3] = {0xFF3A6AC8, 0xFF4A8AE0, 0xFFE08A40};
  const uint32_t skyLow[3] = {0xFFCCE4F4, 0xFFE4F2FA, 0xFFF8E0A8};
  picture.VerticalGradient(0, 0, kW, 240, skyTop[which], skyLow[which]);
  for (uint32_t i = 0; i < 3; ++i)
    Cloud(picture, float(30 + 70 * i), float(40 + 30 * (i % 2)), 14.0f, i * 11 + uint32_t(which) * 50);
  if (which == 0) {
    picture.VerticalGradient(0, 240, kW, kH, 0xFF6AAE48, 0xFF2C6424);
    for (int i = 0; i < 9; ++i) Tree(picture, float(12 + 25 * i), 252.0f + float(i % 2) * 6, 16.0f);
    House(picture, 40, 340, 50, 34, 0xFFE8D8B0, 0xFFA03A22);
    House(picture, 130, 370, 56, 38, 0xFFF0E0C0, 0xFF8A3018);
    for (int i = 0; i < 4; ++i) Tree(picture, float(20 + 60 * i), 410.0f, 22.0f);
  } else if (which == 1) {
    picture.VerticalGradient(0, 240, kW, kH, 0xFF3A78C8, 0xFF183C80);
    for (int y = 250; y < kH; y += 14)
      for (int x = (y / 14) % 2 * 12; x < kW; x += 24) picture.Line(float(x), float(y), float(x + 10), float(y), 1.5f, 0xFF8AB8F0);
    picture.FillRect(0, 300, 120, 420, 0xFFC8B48A);
    picture.FillRect(100, 330, 220, 342, 0xFF7A5A32);
    House(picture, 12, 320, 44, 30, 0xFFF4F0E8, 0xFF2A5AA0);
    House(picture, 60, 370, 48, 34, 0xFFF0E8DC, 0xFF1E4A90);
    picture.FillPolygon({{180, 240}, {196, 240}, {192, 150}, {184, 150}}, 0xFFF0F0F0);
    picture.FillRect(182, 140, 194, 152, 0xFFD83A2A);
  } else {
    picture.VerticalGradient(0, 240, kW, kH, 0xFFE8C078, 0xFFB07A38);
    picture.FillPolygon({{0, 250}, {20, 170}, {80, 170}, {100, 250}}, 0xFFB05A30);
    picture.FillPolygon({{140, 250}, {155, 190}, {205, 190}, {220, 250}}, 0xFFA04A28);
    for (int i = 0; i < 5; ++i) picture.FillEllipse(float(20 + 45 * i), 300.0f + float(i % 2) * 20, 40, 12, 0xFFF0D090);
    House(picture, 30, 390, 50, 32, 0xFFE8C890, 0xFFC87A3A);
    House(picture, 120, 400, 60, 36, 0xFFF0D4A0, 0xFFB0602A);
  }
  picture.Noise(0, 0, kW, kH, 0.04f, uint32_t(which) + 40);
  picture.Bevel(0, 0, kW, kH, 3, 0xFFF0D08A, 0xFF7A5424);
  return picture;
}

// The canvas part at the record's place, as a palette image of the bank.
BnkdImage Cut(const ArtCanvas& layer, const t_TtlSceneRecord& r) {
  const int w = r.m_rcSrc.right - r.m_rcSrc.left, h = r.m_rcSrc.bottom - r.m_rcSrc.top;
  ArtCanvas tile(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tile.Set(x, y, layer.At(r.m_nOfsX + x, r.m_nOfsY + y));
  return ArtPacked(tile.PaletteBank(r.m_strImage));
}

// Our own word in gold letters with a dark outline and a shadow, over a ribbon.
ArtCanvas TitleWord() {
  ArtCanvas word(704, 320);
  const std::string name = "ZORV";
  constexpr int kScale = 22;
  const int x = (704 - ArtCanvas::LetteringWidth(name, kScale)) / 2, y = 30;
  ArtCanvas letters(704, 320);
  letters.Lettering(x, y, name, kScale, 0xFFFFFFFF);
  for (int row = 0; row < 320; ++row)
    for (int column = 0; column < 704; ++column)
      if (letters.At(column, row) != 0) {
        const float t = float(row - y) / float(7 * kScale);
        letters.Set(column, row, t < 0.45f ? ArtMix(0xFFFFF2A8, 0xFFFFC840, t / 0.45f)
                                           : ArtMix(0xFFE09020, 0xFF9A4A10, (t - 0.45f) / 0.55f));
      }
  letters.Outline(0xFF3A1E08);
  letters.Outline(0xFF3A1E08);
  word.Lettering(x + 8, y + 8, name, kScale, 0x80000000);
  word.Paste(letters, 0, 0);
  const std::string line = "SAMPLE WORLD";
  const int lineX = (704 - ArtCanvas::LetteringWidth(line, 5)) / 2;
  word.FillRect(lineX - 30, 228, 704 - lineX + 30, 282, 0xE0702418);
  word.Bevel(lineX - 30, 228, 704 - lineX + 30, 282, 3, 0xFFE0A070, 0xFF401008);
  word.Lettering(lineX, 238, line, 5, 0xFFFFF4D8);
  return word;
}

// A picture of the window's size on a white ground, in an image of powers of two.
constexpr int kLogoSide = 1024;
constexpr uint32_t kLogoGround = 0xFFFFFFFF;

ArtCanvas FirstLogo() {
  ArtCanvas logo(kLogoSide, kLogoSide, kLogoGround);
  logo.FillEllipse(400, 250, 132, 132, 0xFF14285A);
  logo.FillEllipse(400, 250, 122, 122, 0xFF2A5CC0);
  logo.FillEllipse(386, 232, 96, 96, 0xFF4C82E0);
  logo.FillPolygon({{310, 320}, {370, 190}, {400, 230}, {430, 170}, {500, 320}}, 0xFFF4F8FF);
  logo.FillPolygon({{370, 190}, {385, 222}, {356, 220}}, 0xFFB8C8E8);
  const std::string name = "ZORV WORKS";
  logo.Lettering((800 - ArtCanvas::LetteringWidth(name, 8)) / 2, 420, name, 8, 0xFF14285A);
  return logo;
}

ArtCanvas SecondLogo() {
  ArtCanvas logo(kLogoSide, kLogoSide, kLogoGround);
  logo.FillPolygon({{400, 110}, {540, 250}, {400, 390}, {260, 250}}, 0xFF7A2A10);
  logo.FillPolygon({{400, 124}, {526, 250}, {400, 376}, {274, 250}}, 0xFFE06A28);
  logo.FillPolygon({{400, 124}, {526, 250}, {400, 250}}, 0xFFF29A50);
  logo.FillEllipse(400, 250, 48, 48, 0xFFFFF0D8);
  logo.Line(370, 280, 430, 220, 10, 0xFF3C8A2C);
  const std::string name = "SAMPLE DATA";
  logo.Lettering((800 - ArtCanvas::LetteringWidth(name, 7)) / 2, 430, name, 7, 0xFF5A2410);
  const std::string line = "OUR OWN PICTURES";
  logo.Lettering((800 - ArtCanvas::LetteringWidth(line, 3)) / 2, 500, line, 3, 0xFF606060);
  return logo;
}

// The bank's pictures of one layer's sprites, in the scene's order.
void CutLayer(const ArtCanvas& layer, const std::string& name, std::vector<BnkdImage>& images) {
  bool inLayer = false;
  for (const t_TtlSceneRecord& r : TtlBuiltInBackground()) {
    if (r.m_dwKind == t_TtlSceneRecord::kLayer) inLayer = r.m_strName == name;
    if (inLayer && r.m_dwKind == t_TtlSceneRecord::kSprite && r.m_strBank == "ttlbg.bnd") images.push_back(Cut(layer, r));
  }
}

// The far layer's pictures, then the near one's; each layer is held only while it is cut.
std::vector<BnkdImage> BackgroundImages() {
  std::vector<BnkdImage> images;
  ArtCanvas farThrough(0, 0);
  {
    const ArtCanvas far = FarLayer();
    CutLayer(far, "LAYER0", images);
    farThrough = FarThrough(far);
  }
  CutLayer(NearLayer(farThrough), "LAYER1", images);
  return images;
}

}  // namespace

void WriteTitleArt(const ScratchFolder& folder, const std::string& root) {
  std::vector<BnkdImage> images = BackgroundImages();
  // The title word's two halves, each in an image of powers of two.
  const ArtCanvas word = TitleWord();
  for (const t_TtlSceneRecord& r : TtlBuiltInOverlay()) {
    if (r.m_dwKind != t_TtlSceneRecord::kSprite) continue;
    ArtCanvas half(r.m_nOfsX == 0 ? 512 : 256, 512);
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < r.m_rcSrc.right; ++x) half.Set(x, y, word.At(r.m_nOfsX + x, y));
    images.push_back(ArtPacked(half.PaletteBank(r.m_strImage)));
  }
  folder.Write(root + "/resource/ttlbg.bnd", BuildBnkd(images));
  // The making window's birthplace pictures, the top-left 220 x 420 of images of powers of two.
  std::vector<BnkdImage> places;
  const char* placeNames[3] = {"bp_pelquas.bmp", "bp_quellin.bmp", "bp_tovane.bmp"};
  for (int i = 0; i < 3; ++i) {
    ArtCanvas image(256, 512);
    image.Paste(Birthplace(i), 0, 0);
    places.push_back(ArtPacked(image.PaletteBank(placeNames[i])));
  }
  folder.Write(root + "/resource/ttlbp.bnd", BuildBnkd(places));
  // The strip under the title menu's copyright line (and on screen shots): a dark band fading upward.
  ArtCanvas strip(1024, 64);
  strip.VerticalGradient(0, 0, 1024, 64, 0x00101820, 0xE0101820);
  strip.FillRect(0, 63, 1024, 64, 0xFFC89A4A);
  folder.Write(root + "/resource/ttlbe.bnd",
               BuildBnkd({BnkdSolid("logo", 16, 16, 0xFF000000), ArtPacked(strip.Bank("copyright.tga"))}));
  folder.Write(root + "/resource/ttlbl.bnd", BuildBnkd({ArtPacked(FirstLogo().PaletteBank("cl_m1.tga")),
                                                        ArtPacked(SecondLogo().PaletteBank("cl_m2.tga"))}));
}

}  // namespace zorvtest
