/*
 * Builds a layered battle background and a damage-number font in memory and writes them as files.
 * Layouts and animations refer to pictures by their number in the bank, so the order in which the
 * pictures are added matters: BackgroundLayout relies on the order in BackgroundBank, and
 * DigitAnim on the one in FontBank. The glyph pictures hold only palette indices 0 and 1, and the
 * palettes written beside them supply the colours. The digit animations are returned to the caller
 * instead of being written here.
 */
#include "SampleBattleScene.h"

#include "AnmdWriter.h"
#include "ArtCanvas.h"
#include "BnkdWriter.h"
#include "BtlBgLayoutWriter.h"
#include "TimWriter.h"

#include <cmath>
#include <cstdio>

namespace zorvtest {

namespace {

constexpr int16_t kLayoutVersion = 32;
constexpr int16_t kRecordSize = 92;
// Images are powers of two on each side; the glyphs use their top left.
constexpr uint16_t kDigitWidth = 12, kDigitHeight = 20, kDigitImageWidth = 16, kImageHeight = 32;
constexpr uint16_t kMissWidth = 48, kMissImageWidth = 64;
// Bank images: the digits 0-9, the miss word, then the digits' rims.
constexpr uint16_t kMissImage = 10, kFirstRimImage = 11;
// A rim picture is 12 + 2 * 2 = 16 pixels wide, exactly kDigitImageWidth. With a larger rim
// RimPixels would run over into the next pixel row.
constexpr int16_t kRim = 2;

void Put(std::string& pixels, uint32_t argb) {
  for (int i = 0; i < 4; ++i) pixels += static_cast<char>(argb >> (8 * i));
}

// Blends each byte by itself, alpha included: 0x30 and 0xB0 at t 0.5 give 0x70. A t above 1
// extrapolates, which works only while every byte stays within 0 to 255.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    const float ca = static_cast<float>((a >> s) & 0xFF), cb = static_cast<float>((b >> s) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * t) << s;
  }
  return out;
}

// A direct-colour picture painted by a function of (x, y).
template <class TPaint>
BnkdImage Painted(const std::string& name, uint16_t w, uint16_t h, TPaint paint) {
  BnkdImage image{name, w, h, 0, 21, {}, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(image.pixels, paint(x, y));
  return image;
}

std::string BackgroundBank() {
  // Dividing by 63, the last row, lets the gradient end exactly on the second colour.
  const BnkdImage sky = Painted("sky", 64, 64, [](int, int y) { return Mix(0xFF3060C0, 0xFFB0D8F0, y / 63.0f); });
  const BnkdImage hills = Painted("hills", 256, 128, [](int x, int y) {
    const float top = 40.0f + 24.0f * std::sin(x * 6.2831853f / 256.0f) + 10.0f * std::sin(x * 0.11f);
    // Near the foot of the picture y - top can pass 96, so t goes a little above 1; these two
    // colours still stay in range there, and their equal alpha does not change.
    return y < top ? 0x00000000u : Mix(0xFF4A7A48, 0xFF2E5030, (y - top) / 96.0f);
  });
  const BnkdImage clouds = Painted("clouds", 128, 32, [](int x, int y) {
    const float dx = (x - 64) / 56.0f, dy = (y - 16) / 12.0f;
    return dx * dx + dy * dy < 1.0f ? 0xE0FFFFFFu : 0x00000000u;
  });
  const BnkdImage ground = Painted("ground", 128, 128, [](int x, int y) {
    // Four squares of 32 pixels each way: an even number, so the pattern goes on unbroken where
    // the ground wraps.
    const bool dark = ((x / 32) + (y / 32)) % 2 != 0;
    return dark ? 0xFF6E5A3A : 0xFF82704A;
  });
  const BnkdImage leaves = Painted("leaves", 128, 64, [](int x, int y) {
    const float edge = 20.0f + 12.0f * std::sin(x * 0.19f);
    return y > edge ? 0xFF1E4A20u : 0x00000000u;
  });
  // This order gives the image numbers used by BackgroundLayout: sky 0, hills 1, clouds 2, ground
  // 3, leaves 4.
  return BuildBnkd({sky, hills, clouds, ground, leaves});
}

BtlBgRecord Strip(uint32_t type, uint32_t image, uint32_t w, uint32_t h, float scaleX, float scaleY,
                  float parallax, int32_t offsetY) {
  BtlBgRecord r = BtlBgStrip(type, image, w, h);
  // The offset is stored as an integer, negative values in two's complement, while the scales and
  // the parallax below go in as the bit patterns of floats.
  r.words[5] = static_cast<uint32_t>(offsetY);
  r.words[6] = FloatBits(scaleX);
  r.words[7] = FloatBits(scaleY);
  r.words[8] = FloatBits(parallax);
  r.words[14] = FloatBits(1.0f);  // on the horizon
  r.words[16] = FloatBits(0.99f);
  r.words[21] = r.words[22] = 1;  // wrap
  return r;
}

std::string BackgroundLayout() {
  BtlBgRecord clouds = Strip(3, 2, 128, 32, 2.0f, 2.0f, 0.15f, -230);
  clouds.words[9] = FloatBits(0.002f);
  BtlBgRecord ground = BtlBgGround(3, 128, 128, 0.0f, 1600.0f, -300.0f, 300.0f);
  ground.words[21] = ground.words[22] = 1;
  BtlBgRecord leaves = Strip(4, 4, 128, 48, 1.0f, 1.0f, 1.2f, 230);
  // Replaces the 0.99 that Strip gives every strip, so this has to come after the call.
  leaves.words[16] = FloatBits(0.01f);
  return BuildBtlBgLayout(kLayoutVersion, kRecordSize,
                          {Strip(1, 0, 64, 64, 4.0f, 6.5f, 0.1f, 0), clouds, Strip(2, 1, 256, 96, 1.0f, 1.0f, 0.3f, 6),
                           ground, leaves});
}

// Seven segments a-g of a digit, lit by index 1.
std::string DigitPixels(int digit) {
  // Each entry names the lit bars: a top, b and c right, d bottom, e and f left, g middle. Digit 1
  // lights only b and c, the columns 9 to 11. The index must be 0 to 9.
  static const char* const kSegments[10] = {"abcdef", "bc",    "abdeg", "abcdg",   "bcfg",
                                            "acdfg",  "acdefg", "abc",  "abcdefg", "abcdfg"};
  const std::string lit = kSegments[digit];
  const auto on = [&](char s) { return lit.find(s) != std::string::npos; };
  // The buffer covers the whole 16 x 32 image, so a row is kDigitImageWidth long, not kDigitWidth;
  // what lies outside the glyph stays index 0.
  std::string pixels(size_t(kDigitImageWidth) * kImageHeight, '\0');
  for (int y = 0; y < kDigitHeight; ++y)
    for (int x = 0; x < kDigitWidth; ++x) {
      // The upper and lower halves overlap in rows 9 and 10, so two bars on the same side join
      // without a gap.
      const bool left = x < 3, right = x >= kDigitWidth - 3, top = y < 3, mid = y >= 9 && y < 12,
                 bottom = y >= kDigitHeight - 3, upper = y < 11, lower = y >= 9;
      const bool px = (top && on('a')) || (right && upper && on('b')) || (right && lower && on('c')) ||
                      (bottom && on('d')) || (left && lower && on('e')) || (left && upper && on('f')) ||
                      (mid && on('g'));
      pixels[size_t(y) * kDigitImageWidth + x] = px ? 1 : 0;
    }
  return pixels;
}

// The digit grown by kRim pixels on every side, from its top left moved up
// and left by kRim: drawn under the digit, it shows as a rim round it.
std::string RimPixels(int digit) {
  const std::string glyph = DigitPixels(digit);
  std::string pixels(glyph.size(), '\0');
  // Pixel (x, y) is lit if any glyph pixel lies in the 5 x 5 square that ends at it. Glyph pixel
  // (0, 0) thus lights 0 to 4 both ways and has its own place at (2, 2), with two pixels around
  // it. The bounds are tested before the glyph is indexed, because the square reaches past the
  // digit at its edges.
  for (int y = 0; y < kDigitHeight + 2 * kRim; ++y)
    for (int x = 0; x < kDigitWidth + 2 * kRim; ++x)
      for (int gy = y - 2 * kRim; gy <= y; ++gy)
        for (int gx = x - 2 * kRim; gx <= x; ++gx)
          if (gy >= 0 && gy < kDigitHeight && gx >= 0 && gx < kDigitWidth && glyph[size_t(gy) * kDigitImageWidth + gx])
            pixels[size_t(y) * kDigitImageWidth + x] = 1;
  return pixels;
}

std::string FontBank() {
  const std::vector<uint32_t> palette = {0x00000000, 0xFFFFFFFF};
  std::vector<BnkdImage> images;
  for (int d = 0; d < 10; ++d) {
    BnkdImage image = BnkdIndexed("digit" + std::to_string(d), kDigitImageWidth, kImageHeight, 0, palette);
    image.pixels = DigitPixels(d);
    images.push_back(image);
  }
  BnkdImage miss = BnkdIndexed("miss", kMissImageWidth, kImageHeight, 0, palette);
  for (int y = 0; y < kDigitHeight; ++y)
    for (int x = 0; x < kMissWidth; ++x)
      miss.pixels[size_t(y) * kMissImageWidth + x] = (x % 12 < 8) && y % 6 < 4 ? 1 : 0;
  // Ten digits come before it, so the miss word is image 10 and the rims start at 11. kMissImage
  // and kFirstRimImage must follow any change of this order.
  images.push_back(miss);
  for (int d = 0; d < 10; ++d) {
    BnkdImage image = BnkdIndexed("rim" + std::to_string(d), kDigitImageWidth, kImageHeight, 0, palette);
    image.pixels = RimPixels(d);
    images.push_back(image);
  }
  return BuildBnkd(images);
}

enum class Glyphs { Digits, Rims, Miss };

std::string DigitAnim(Glyphs glyphs) {
  std::vector<AnmdCell> cells;
  AnmdTrack track{10, {}};
  for (uint16_t d = 0; d < 10; ++d) {
    if (glyphs == Glyphs::Miss)
      cells.push_back({0, 0, {AnmdImagePart(0, 0, 0, 0, kMissWidth, kDigitHeight, kMissImage)}});
    else if (glyphs == Glyphs::Rims)
      cells.push_back({0, 0,
                       {AnmdImagePart(-kRim, -kRim, 0, 0, kDigitWidth + 2 * kRim, kDigitHeight + 2 * kRim,
                                      kFirstRimImage + d)}});
    else
      cells.push_back({0, 0, {AnmdImagePart(0, 0, 0, 0, kDigitWidth, kDigitHeight, d)}});
    // Key d shows cell d from frame d on, so the frame number is the digit. The miss word fills
    // all ten cells and appears whichever frame is picked.
    track.keys.push_back({d, d});
  }
  return BuildAnmdImage(cells, {{10, {track}}});
}

// Only entry 1, the index of lit glyph pixels, gets the colour; the other 255 stay clear, so the
// area around a glyph does not show. Entries are stored red, green, blue, alpha: 0xFFC02020
// becomes C0 20 20 FF.
std::string Palette(uint32_t argb) {
  Clt2File file;
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = i == 1 ? argb : 0;
    file.colours += std::string{char(c >> 16), char(c >> 8), char(c), char(c >> 24)};
  }
  return WriteClt2(file);
}

std::string FontPalettes() {
  // Set 0 by element; set 1 the outlines (red for a loss, green for a gain).
  const uint32_t kMain[13] = {kDamageDigits, kDamageOwnSideDigits, 0xFFFFFFFF, 0xFFFF6040, 0xFF60A0FF, 0xFF80FF80, 0xFFE0C060,
                              0xFFC080FF, 0xFFFFFFA0, 0xFF80FFFF, 0xFFFF80C0, 0xFFA0A0A0, 0xFF404040};
  std::vector<PkdfMember> members;
  char name[32];
  for (int i = 0; i < 13; ++i) {
    // The index becomes the member's last number: 1 gives damage_00_01.cl2 with
    // kDamageOwnSideDigits. The order of kMain therefore decides which name gets which colour.
    std::snprintf(name, sizeof name, "damage_00_%02d.cl2", i);
    members.push_back({name, Palette(kMain[i])});
  }
  members.push_back({"damage_01_00.cl2", Palette(kDamageLossRim)});
  members.push_back({"damage_01_01.cl2", Palette(0xFF20A040)});
  return BuildPkdf(members);
}

// The result display's cell sheet: amber digits and captions on violet
// plates, each cell where the font texture's table puts it.
std::string ResultCellSheet() {
  ArtCanvas sheet(512, 512);
  // {top, cell width, height, x of 0}: 1-9 stand in a row from x 0.
  const struct {
    int top, w, h, zeroX;
  } digitRuns[] = {{80, 48, 40, 432}, {48, 40, 32, 360}, {12, 32, 22, 288}, {264, 48, 40, 432}};
  for (const auto& run : digitRuns)
    for (int d = 0; d <= 9; ++d) {
      // The 0 follows the 9, so zeroX is nine cell widths, as 9 * 48 = 432. In the first run digit
      // 3 starts at 2 * 48 = 96; its glyph is 40 * 5 / 8 = 25 wide and is centred from x 107.
      const int left = d == 0 ? run.zeroX : (d - 1) * run.w, glyphW = run.h * 5 / 8;
      // The plate stays one pixel inside its cell, which keeps neighbouring plates apart.
      sheet.FillRect(left + 1, run.top + 1, left + run.w - 1, run.top + run.h - 1, kResultPlate);
      const int glyphLeft = left + (run.w - glyphW) / 2;
      sheet.LetterInBox(char('0' + d), glyphLeft, run.top + 2, glyphLeft + glyphW, run.top + run.h - 2, kResultInk,
                        0xFF100818);
    }
  // {left, top, w, h, caption}: the count panel's caption and bar, the totals' and the items' captions.
  const struct {
    int left, top, w, h;
    const char* text;
  } captions[] = {{326, 129, 96, 30, "HITS"}, {320, 174, 192, 24, ""},   {0, 320, 96, 48, "EXP"},
                  {96, 320, 128, 48, "GOLD"}, {224, 320, 96, 48, "ITEM"}};
  for (const auto& caption : captions) {
    sheet.FillRect(caption.left, caption.top, caption.left + caption.w, caption.top + caption.h, kResultPlate);
    // Letters are 7 * scale high and centred in the plate: a 48-high caption takes scale 3 and
    // starts (48 - 21) / 2 = 13 rows down, a 30-high one scale 2 and 8 rows.
    const int scale = caption.h >= 40 ? 3 : 2;
    sheet.Lettering(caption.left + 8, caption.top + (caption.h - 7 * scale) / 2, caption.text, scale, kResultInk);
  }
  return sheet.Tga();
}

}  // namespace

std::vector<PkdfMember> BattleFontAnims() {
  const std::string digits = DigitAnim(Glyphs::Digits), rims = DigitAnim(Glyphs::Rims);
  // The S and L members share the same bytes; only the 0 and 1 sets differ, as digits and rims.
  return {{"damage0S.amd", digits},
          {"damage1S.amd", rims},
          {"damage0L.amd", digits},
          {"damage1L.amd", rims},
          {"miss0.amd", DigitAnim(Glyphs::Miss)}};
}

void WriteSampleBattleScene(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/BBg0001.inf", BackgroundLayout());
  folder.Write(root + "/resource/BBg0001.bnd", BackgroundBank());
  WriteBattleFontFiles(folder, root);
}

// The image numbers in BattleFontAnims point into the bank written here, so data that uses those
// animations needs this bank too.
void WriteBattleFontFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/battlefont.bnd", FontBank());
  folder.Write(root + "/resource/battlefont_clt.pkd", FontPalettes());
  // The result display's cell sheet, loaded with the own character's data.
  folder.Write(root + "/resource/battlefont.tga", ResultCellSheet());
}

}  // namespace zorvtest
