/*
 * Paints the UI's texture files from the rectangles that the engine's own image lists and glyph
 * tables hold. WriteUiTextureSet fills three image sources, groups their pieces and the image
 * fonts' glyphs by file, and has PaintTexture draw each file once with all its pieces. Because the
 * rectangles are read back from the registrations, a piece registered there is painted where the
 * UI will look for it.
 */
#include "UiTextureSet.h"

#include "ArtCanvas.h"
#include "TgaWriter.h"

#include <CGWScrollBarCtrl.h>
#include <ImageFontGlyphs.h>
#include <CGWUISystem.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace zorvtest {

uint32_t QuadrantTexture::Texel(int x, int y) {
  const bool right = x >= kSize / 2, bottom = y >= kSize / 2;
  if (bottom) return right ? kBottomRight : kBottomLeft;
  return right ? kTopRight : kTopLeft;
}

std::string QuadrantTexture::Tga() {
  TgaImage image;
  image.width = kSize;
  image.height = kSize;
  image.descriptor = 0x28;  // top row first, 8 alpha bits
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) image.pixels.push_back(Texel(x, y));
  return WriteTga(image);
}

// Red holds the id's low five bits, green the bits above them, and blue is constant; id 7 gives
// 0xFF390884. Repeating the top bits in expand lets a cut to five bits return the same value.
// Colours are distinct for ids 0 to 255; above that green outgrows its byte.
uint32_t UiImageColour(uint32_t id) {
  const auto expand = [](uint32_t five) { return (five << 3) | (five >> 2); };
  return 0xFF000000u | expand(id & 31) << 16 | expand((id >> 5) << 2 | 1) << 8 | expand(16);
}

namespace {

struct Piece {
  uint32_t id;
  RECT rc;
  bool lettered = false;  // an image font's glyph: its character in white on clear, not the piece's colour
  char glyph = 0;
};

// The image fonts' textures and the fonts each carries.
struct ImageFontFile {
  const char* path;
  std::vector<int32_t> fontIds;
};
const ImageFontFile kImageFontFiles[] = {{"UI/image/font.tga", {11, 12, 13}},
                                         {"resource/number.tga", {17, 19}},
                                         {"UI/image/statusbar.tga", {25, 26, 27, 28, 29, 31, 32, 33}},
                                         {"UI/image/statusbar2.tga", {30}}};  // named in lower case by the client

// The extra 2 leaves room for the rim: an extent of 30 gives 32, but 31 gives 64.
int PowerOfTwoAbove(LONG extent) {
  int side = 8;
  while (side < extent + 2) side *= 2;
  return side;
}

// All rims are drawn before any body, so the rim of one piece cannot cover the edge of a close
// neighbour.
std::string PaintTexture(const std::vector<Piece>& pieces, uint32_t (*colour)(uint32_t id)) {
  LONG right = 0, bottom = 0;
  for (const Piece& p : pieces) right = std::max(right, p.rc.right), bottom = std::max(bottom, p.rc.bottom);
  ArtCanvas canvas(PowerOfTwoAbove(right), PowerOfTwoAbove(bottom));
  for (const Piece& p : pieces)
    if (!p.lettered)
      canvas.FillRect(p.rc.left - 1, p.rc.top - 1, p.rc.right + 1, p.rc.bottom + 1, colour(p.id));
  for (const Piece& p : pieces)
    if (!p.lettered)
      canvas.FillRect(p.rc.left, p.rc.top, p.rc.right, p.rc.bottom, colour(p.id));
    else
      canvas.LetterInBox(p.glyph, p.rc.left, p.rc.top, p.rc.right, p.rc.bottom, 0xFFFFFFFF, 0xFF202020);
  return canvas.Tga();
}

// The status digits' windows draw a 24-pixel cell up to 9 pixels above their
// client area (the status box 6, the battle panels 9): the letter keeps to
// the cell's lower two thirds.
constexpr int32_t kFirstStatusDigits = 25, kLastStatusDigits = 30;
constexpr LONG kStatusDigitsClearRows = 8;

// Each image font's glyphs as lettered pieces of its texture.
std::vector<std::pair<std::string, Piece>> ImageFontPieces() {
  std::vector<std::pair<std::string, Piece>> pieces;
  for (const ImageFontFile& file : kImageFontFiles)
    for (int32_t id : file.fontIds)
      for (const qvk::t_PropFontChar* c = GetImageFontGlyphs(id); c != nullptr && c->m_wCode != 0; ++c) {
        // Fonts 31 to 33 share a texture with the status digits but keep their full boxes.
        const bool status = id >= kFirstStatusDigits && id <= kLastStatusDigits;
        const RECT box{c->m_nLeft, c->m_nTop + (status ? kStatusDigitsClearRows : 0), c->m_nRight, c->m_nBottom};
        // The id is 0 because lettered pieces take no colour from it; codes from 0x80 up become
        // glyph 0.
        pieces.push_back({file.path, {0, box, true, char(c->m_wCode < 0x80 ? c->m_wCode : 0)}});
      }
  return pieces;
}

}  // namespace

// Sixteen cells of 24 to a row, each with a margin of 4 around its piece, so rims never meet. Id
// 55 is in column 7, row 3, at (172, 76).
POINT TestPieceCorner(uint32_t id) {
  constexpr LONG kCell = 24, kColumns = 16;
  return {LONG(id % kColumns) * kCell + 4, LONG(id / kColumns) * kCell + 4};
}

void AddTestPieces(CGWImageSrcManager* src, uint32_t first, uint32_t last) {
  constexpr LONG kSide = 16;
  for (uint32_t id = first; id <= last; ++id) {
    const POINT at = TestPieceCorner(id);
    const RECT rc{at.x, at.y, at.x + kSide, at.y + kSide};
    src->AddImage(id, "UI\\image\\test_pieces.tga", &rc, 1.0f, 0xFFFFFFFF, 0, false);
  }
}

void WriteUiTextureSet(const ScratchFolder& folder, const std::string& relative, uint32_t (*colour)(uint32_t id)) {
  folder.Write(relative + "/UI/image/quadrants.tga", QuadrantTexture::Tga());
  CGWUISystem list(800, 600);
  list.GetRenderSet()->RegisterUIImages();
  CGWImageSrcManager pieces;
  AddTestPieces(&pieces, 7, 16);
  AddTestPieces(&pieces, 37, 55);
  AddTestPieces(&pieces, 144, 165);
  CGWImageSrcManager bar;
  CGWScrollBarCtrl::RegisterImages(&bar);
  // Files by their name in any case, as the file system finds them; written under the first spelling.
  struct File {
    std::string path;
    std::vector<Piece> pieces;
  };
  std::map<std::string, File> files;
  // Both slashes and letter case are folded into the key; otherwise two spellings of one file
  // would become two textures, each missing the other's pieces.
  const auto add = [&files](std::string path, const Piece& piece) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string key = path;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    File& file = files[key];
    if (file.path.empty()) file.path = path;
    file.pieces.push_back(piece);
  };
  for (CGWImageSrcManager* src : {list.GetImageSrc(), &pieces, &bar}) {
    // Ids are looked up in each source separately, so an id registered in two sources adds two
    // pieces. Ids from 256 up are not painted.
    for (uint32_t id = 0; id < 256; ++id) {
      const CGWImageInfo* info = src->GetImageInfo(id);
      if (info != nullptr) add(info->m_szFile, {id, info->m_rcSrc});
    }
  }
  for (const auto& [path, piece] : ImageFontPieces()) add(path, piece);
  for (const auto& [key, file] : files) folder.Write(relative + "/" + file.path, PaintTexture(file.pieces, colour));
}

}  // namespace zorvtest
