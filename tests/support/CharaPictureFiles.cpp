/*
 * Generates a small drawable character set and writes it below a root folder. Three things have to
 * line up: the motion table names an animation file per direction, each of those places a body
 * image and two nested pieces, and the part table ties a part name to its own animation and bank.
 * The id table then maps numeric ids to the same part names. Images are found by their position in
 * a bank, so the order in which they are pushed matters as much as the names.
 */
#include "CharaPictureFiles.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "DataImageWriter.h"
#include "ScratchFolder.h"

#include <vector>

namespace zorvtest {

namespace {

using P = CharaPictures;

constexpr const char* kMotions[] = {"F_WAIT", "F_WALK", "F_RUN", "F_SIT", "F_SLEEP"};
constexpr int32_t kCellLength = 60;

// The middle of a rectangle around the anchor. For the body, x is (-8 + 8) / 2 = 0 and y is (-32 +
// 0) / 2 = -16, so its lower edge rests on the anchor.
int16_t CentreX(const RECT& r) {
  return int16_t((r.left + r.right) / 2);
}
int16_t CentreY(const RECT& r) {
  return int16_t((r.top + r.bottom) / 2);
}
uint16_t Width(const RECT& r) {
  return uint16_t(r.right - r.left);
}
uint16_t Height(const RECT& r) {
  return uint16_t(r.bottom - r.top);
}

// One looping cell.
std::string OneCell(const std::vector<AnmdPart>& parts) {
  return BuildAnmdImage({{0, 0, parts}}, {{kCellLength, {{kCellLength, {{0, 0}}}}}});
}

// A piece's own animation: image `image` of its bank centred on the nest's point.
std::string Piece(const RECT& r, uint16_t image) {
  // The offset is 0, 0 because the body's cell already moves the nest to the piece's centre; a
  // centre given here as well would shift the piece twice.
  return OneCell({AnmdImagePart(0, 0, 0, 0, Width(r), Height(r), image)});
}

}  // namespace

void WriteCharaPictures(const ScratchFolder& folder, const std::string& root) {
  const std::string set = root + "/chr/hero/";
  std::vector<AtdDirection> directions;
  std::vector<BnkdImage> bodies;
  for (int d = 0; d < 8; ++d) {
    const std::string file = "d" + std::to_string(d) + ".amd";
    directions.push_back({kAtdDirNames[d], "", file});
    // The body's image, then the dress (layer 0) and the head (layer 4) at their places.
    folder.Write(set + file, OneCell({AnmdImagePart(CentreX(P::kBody), CentreY(P::kBody), 0, 0, Width(P::kBody),
                                                    Height(P::kBody), uint16_t(d)),
                                      AnmdNestPart(CentreX(P::kDress), CentreY(P::kDress), 0, 0, 0, 0, 0),
                                      AnmdNestPart(CentreX(P::kHead), CentreY(P::kHead), 4, 0, 0, 0, 0)}));
    // Pushed in step with d, since the cell above refers to its body picture by the index d.
    bodies.push_back(BnkdSolid("body" + std::to_string(d), Width(P::kBody), Height(P::kBody), P::kBodyColour[d]));
  }
  std::vector<AtdMotion> motions;
  // All the motions share the same eight direction files, so they look alike and differ only by
  // name.
  for (const char* motion : kMotions) motions.push_back({motion, "", 0, directions});
  folder.Write(set + "hero.atd", BuildAtdt(motions));

  std::vector<CpdPart> parts;
  CpdPart body{"BASE", "BODY", "", "", "", "", ""};
  body.bank0 = "body.bnd";
  parts.push_back(body);
  std::vector<BnkdImage> heads;
  // The names here must equal those of the parts in hero.cpd, as the name is the link between an
  // id and its part.
  std::vector<IdRecord> ids{{1, "BODY"}};
  for (int k = 0; k < 8; ++k) {
    const std::string name = "HEAD" + std::to_string(k), anim = "head" + std::to_string(k) + ".amd";
    CpdPart head{"HEAD", name, "", "", "", anim, ""};
    head.bank0 = "head.bnd";
    parts.push_back(head);
    folder.Write(set + anim, Piece(P::kHead, uint16_t(k)));
    heads.push_back(BnkdSolid(name, Width(P::kHead), Height(P::kHead), P::kHeadColour[k]));
    ids.push_back({10 + k, name});
  }
  const struct {
    uint32_t id;
    const char* name;
    uint32_t colour;
  } dresses[] = {{P::kPlainDress, "DRESS", P::kPlainDressColour}, {P::kHeroDress, "DRESS_HERO", P::kHeroDressColour}};
  std::vector<BnkdImage> dressImages;
  // i serves both as the image index in the piece's animation and as the position in dress.bnd, so
  // the plain dress is image 0 and the hero's is image 1.
  for (uint16_t i = 0; i < 2; ++i) {
    const std::string anim = "dress" + std::to_string(i) + ".amd";
    CpdPart dress{"CLOTHES", dresses[i].name, "", "", "", anim, ""};
    dress.bank0 = "dress.bnd";
    parts.push_back(dress);
    folder.Write(set + anim, Piece(P::kDress, i));
    dressImages.push_back(BnkdSolid(dresses[i].name, Width(P::kDress), Height(P::kDress), dresses[i].colour));
    ids.push_back({int32_t(dresses[i].id), dresses[i].name});
  }
  folder.Write(set + "hero.cpd", BuildCpdt(parts));
  folder.Write(set + "body.bnd", BuildBnkd(bodies));
  folder.Write(set + "head.bnd", BuildBnkd(heads));
  folder.Write(set + "dress.bnd", BuildBnkd(dressImages));
  folder.Write(root + "/resource/cid1.idt", BuildIdtb(ids, P::kHeroDress));
}

}  // namespace zorvtest
