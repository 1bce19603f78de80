/*
 * Generates the portrait files from one list of pieces, each a coloured rectangle with an anchor
 * and perhaps a style. A first pass gives each piece a bank image and an animation that shows it;
 * a second writes table rows that refer to those animations by name. NameOf serves both passes,
 * which keeps rows and archive members in step.
 */
#include "FacePortraitFiles.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "FaceDataWriter.h"
#include "PkdfWriter.h"
#include "ScratchFolder.h"

#include <vector>

namespace zorvtest {

namespace {

using F = FacePortraits;

constexpr int32_t kCellLength = 60;

// The point each part's animation is drawn at: the portrait's centre, but
// for the eyes (7 above) and the mouth (16 below).
struct t_Anchor {
  int x, y;
};
constexpr t_Anchor kCentre{48, 48}, kEyeAnchor{48, 41}, kMouthAnchor{48, 64};

// One cell: image `image` of the bank covering the rectangle.
std::string Cell(const RECT& r, const t_Anchor& anchor, uint16_t image) {
  const auto w = uint16_t(r.right - r.left), h = uint16_t(r.bottom - r.top);
  // The offset runs from the anchor to the rectangle's centre: hair is centred at y 24, so 24 - 48
  // = -24, while eyes and mouth get 0.
  const auto x = int16_t((r.left + r.right) / 2 - anchor.x), y = int16_t((r.top + r.bottom) / 2 - anchor.y);
  return BuildAnmdImage({{0, 0, {AnmdImagePart(x, y, 0, 0, w, h, image)}}},
                        {{kCellLength, {{kCellLength, {{0, 0}}}}}});
}

struct t_Piece {
  const char16_t* part;
  const char* name;
  RECT rect;
  t_Anchor anchor;
  uint32_t colour;
  int style;  // -1: the part has no style
};

std::vector<t_Piece> Pieces() {
  std::vector<t_Piece> pieces{{u"FACE", "face", F::kFace, kCentre, F::kSkinColour, -1},
                              {u"MOUTH", "mouth", F::kMouth, kMouthAnchor, F::kMouthColour, -1}};
  for (int s = 0; s < F::kHairStyles; ++s) pieces.push_back({u"HAIR", "hair", F::kHair, kCentre, F::kHairColour[s], s});
  for (int s = 0; s < F::kEyeStyles; ++s) pieces.push_back({u"EYE", "eye", F::kEyes, kEyeAnchor, F::kEyeColour[s], s});
  for (int s = 0; s < F::kChokerStyles; ++s)
    pieces.push_back({u"CHOKER", "choker", F::kChoker, kCentre, F::kChokerColour[s], s});
  return pieces;
}

// The piece's animation and image name: its part, and its style when it has one.
std::string NameOf(const t_Piece& piece) {
  // Style 2 of the hair gives "hair2"; the face, with -1, stays "face".
  return piece.name + (piece.style >= 0 ? std::to_string(piece.style) : std::string());
}

std::u16string Wide(const std::string& text) {
  // Widens char by char, which is right only for ASCII text such as these names.
  return std::u16string(text.begin(), text.end());
}

}  // namespace

void WriteFacePortraits(const ScratchFolder& folder, const std::string& root) {
  std::vector<PkdfMember> anims;
  std::vector<BnkdImage> images;
  std::vector<FacePartRow> rows;
  const std::vector<t_Piece> pieces = Pieces();
  for (const t_Piece& piece : pieces) {
    const std::string name = NameOf(piece);
    // Taken before the push, so it is the index the new image will have: 0 for the face, 2 for the
    // first hair style.
    const auto image = uint16_t(images.size());
    images.push_back(BnkdSolid(name, uint16_t(piece.rect.right - piece.rect.left),
                               uint16_t(piece.rect.bottom - piece.rect.top), piece.colour));
    anims.push_back({name + ".amd", Cell(piece.rect, piece.anchor, image)});
  }
  // 2 sexes, 3 sizes and 4 expressions give 24 combinations of 16 pieces, 384 rows that share the
  // same 16 animations.
  for (const char16_t* sex : {u"MALE", u"FEMALE"}) {
    for (const char16_t* size : {u"S", u"M", u"L"}) {
      for (const char16_t* expression : {u"GLAD", u"ANGRY", u"SAD", u"HAPPY"}) {
        for (const t_Piece& piece : pieces) {
          FacePartRow row;
          row.sex = sex;
          row.face = size;
          row.expression = expression;
          row.parts = piece.part;
          row.amd = Wide(NameOf(piece) + ".amd");
          row.bnd = u"face.bnd";
          // For face and mouth this is "-1", but neither matches a test below, so their style
          // columns keep the default "0".
          const std::u16string style = Wide(std::to_string(piece.style));
          if (row.parts == u"HAIR") row.hair = style;
          if (row.parts == u"EYE") row.eye = style;
          if (row.parts == u"CHOKER") row.choker = style;
          rows.push_back(row);
        }
      }
    }
  }
  folder.Write(root + "/resource/facedata.bcv", BuildFaceDataTable(rows));
  // Without records the palette table still has its title and name rows.
  folder.Write(root + "/resource/clutdata.bcv", BuildFaceClutTable({}));
  folder.Write(root + "/resource/faceamd.pkd", BuildPkdf(anims));
  folder.Write(root + "/resource/face.bnd", BuildBnkd(images));
}

}  // namespace zorvtest
