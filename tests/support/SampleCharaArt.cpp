#include "SampleCharaArt.h"

#include "AnmdWriter.h"
#include "ArtCanvas.h"
#include "CharaPictureFiles.h"
#include "DataImageWriter.h"
#include "SampleItemLooks.h"
#include "ScratchFolder.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace zorvtest {

namespace {

using F = SampleFigure;
using P = CharaPictures;

constexpr uint32_t kSkin = F::kSkin, kTrousers = 0xFF4A4060, kShoes = 0xFF2A1A10, kShirt = 0xFFE8E0D0;
constexpr int kStepLength = 8;  // frames a walking cell shows

int Width(const RECT& r) {
  return int(r.right - r.left);
}
int Height(const RECT& r) {
  return int(r.bottom - r.top);
}
int16_t CentreX(const RECT& r) {
  return int16_t((r.left + r.right) / 2);
}
int16_t CentreY(const RECT& r) {
  return int16_t((r.top + r.bottom) / 2);
}
// The smallest power of two (at least 8) that holds the extent.
uint16_t Pow2(int extent) {
  uint16_t side = 8;
  while (side < extent) side = uint16_t(side * 2);
  return side;
}

// A piece's picture in an image of powers of two, from its top-left corner.
BnkdImage Image(const ArtCanvas& piece, const std::string& name) {
  ArtCanvas image(Pow2(piece.Width()), Pow2(piece.Height()));
  image.Paste(piece, 0, 0);
  return image.Bank(name);
}

bool FacesAway(int dir) {
  return dir >= 3 && dir <= 5;
}

constexpr float kSwing[F::kWalkFrames] = {1.0f, 0.0f, -1.0f, 0.0f};
constexpr float kHip = 26.0f;

float Swing(int frame) {
  return frame < 0 ? 0.0f : kSwing[frame] * 5.0f;
}

// Seen from the side (left or right) the arms and legs swing along the way.
bool SideOn(int dir) {
  return dir == 2 || dir == 6;
}

// The hand of an arm (side 0 screen left, 1 right; from the side the near arm)
// in the body's picture.
std::pair<float, float> HandAt(int dir, int frame, int side) {
  const float cx = float(-F::kBody.left), swing = Swing(frame);
  if (SideOn(dir)) return {cx + swing * 0.9f, 31.0f};
  return {cx + (side == 0 ? -8.5f : 8.5f), 30.0f + (side == 0 ? -swing : swing) * 0.4f};
}

// The sword hand: the figure's right, so screen left while it faces the viewer.
int SwordSide(int dir) {
  return FacesAway(dir) || dir == 6 ? 1 : 0;
}

// The body of direction `dir` (0 down, on clockwise) standing (frame -1) or in a walking frame 0-3.
ArtCanvas Body(int dir, int frame) {
  ArtCanvas body(Width(F::kBody), Height(F::kBody));
  const float cx = float(-F::kBody.left), foot = float(Height(F::kBody)) - 1.5f;
  const float swing = Swing(frame);
  body.FillRect(int(cx) - 5, 12, int(cx) + 5, 28, kShirt);
  if (SideOn(dir)) {
    const float ahead = dir == 6 ? 1.0f : -1.0f;
    const auto [handX, handY] = HandAt(dir, frame, 0);
    body.Line(cx, 15, cx - swing * 0.9f, handY, 3.0f, ArtShade(kSkin, 0.8f));
    body.Line(cx, kHip, cx - swing, foot, 4.0f, ArtShade(kTrousers, 0.75f));
    body.Line(cx, kHip, cx + swing, foot, 4.0f, kTrousers);
    for (float s : {-swing, swing}) body.FillEllipse(cx + s + ahead * 1.5f, foot, 3.5f, 1.6f, kShoes);
    body.Line(cx, 15, handX, handY, 3.0f, kSkin);
  } else {
    // From the front or behind: the legs lift by turns, the arms swing at the sides.
    const float lean = dir == 1 || dir == 3 ? -1.5f : (dir == 5 || dir == 7 ? 1.5f : 0.0f);
    const float lift[2] = {std::max(swing, 0.0f) * 0.6f, std::max(-swing, 0.0f) * 0.6f};
    for (int side = 0; side < 2; ++side) {
      const float x = cx + (side == 0 ? -3.5f : 3.5f) + lean;
      body.Line(x, kHip, x, foot - lift[side], 4.0f, side == 0 ? kTrousers : ArtShade(kTrousers, 0.85f));
      body.FillEllipse(x, foot - lift[side], 2.6f, 1.6f, kShoes);
      const auto [handX, handY] = HandAt(dir, frame, side);
      body.Line(cx + (side == 0 ? -6.0f : 6.0f), 14, handX, handY, 3.0f, side == 0 ? kSkin : ArtShade(kSkin, 0.9f));
    }
  }
  body.Outline(F::kOutline);
  return body;
}

// A head with its hair in the look's colour, the face turned toward the viewer or away.
ArtCanvas Head(uint32_t hair, bool away) {
  ArtCanvas head(Width(F::kHead), Height(F::kHead));
  const float cx = float(-F::kHead.left);
  if (away) {
    head.FillEllipse(cx, 10, 8.5f, 8.5f, hair);
  } else {
    head.FillEllipse(cx, 8, 8.5f, 6.5f, hair);
    head.FillEllipse(cx, 12, 6.5f, 6.0f, kSkin);
    head.FillEllipse(cx - 1.5f, 10.5f, 3.0f, 2.5f, ArtShade(kSkin, 1.06f));
    head.FillRect(int(cx) - 6, 5, int(cx) + 6, 8, hair);
    for (float ex : {cx - 3.0f, cx + 2.0f}) head.FillRect(int(ex), 11, int(ex) + 1, 13, 0xFF201010);
  }
  head.FillEllipse(cx - 3.0f, 4.5f, 2.5f, 1.4f, ArtShade(hair, 1.35f));
  head.Outline(F::kOutline);
  return head;
}

// A tunic with a collar and a belt, lit from the left.
ArtCanvas Dress(uint32_t colour) {
  ArtCanvas dress(Width(F::kDress), Height(F::kDress));
  const float w = float(Width(F::kDress)), h = float(Height(F::kDress));
  dress.FillPolygon({{3, 1}, {w - 3, 1}, {w - 1, h - 1}, {1, h - 1}}, colour);
  dress.FillPolygon({{3, 1}, {5.5f, 1}, {4, h - 1}, {1, h - 1}}, ArtShade(colour, 1.2f));
  dress.FillPolygon({{w - 5.5f, 1}, {w - 3, 1}, {w - 1, h - 1}, {w - 4, h - 1}}, ArtShade(colour, 0.75f));
  dress.FillPolygon({{w / 2 - 3, 1}, {w / 2 + 3, 1}, {w / 2, 4}}, kShirt);
  dress.FillRect(2, 11, int(w) - 2, 13, 0xFF4A2A10);
  dress.FillRect(int(w / 2) - 1, 11, int(w / 2) + 1, 13, 0xFFD8B040);
  dress.Outline(F::kOutline);
  return dress;
}

// A sword leaning right (or mirrored, left) with its grip at F::kSwordGrip:
// a flat steel blade, a golden guard and pommel, a leather grip.
ArtCanvas Sword(bool leansLeft) {
  ArtCanvas sword(F::kSwordSize.x, F::kSwordSize.y);
  const float gx = float(F::kSwordGrip.x) + 0.5f, gy = float(F::kSwordGrip.y) + 0.5f;
  const float dx = float(F::kSwordTip.x - F::kSwordGrip.x), dy = float(F::kSwordTip.y - F::kSwordGrip.y);
  const float length = std::hypot(dx, dy), ux = dx / length, uy = dy / length;
  auto at = [&](float t) { return std::pair<float, float>{gx + ux * t, gy + uy * t}; };
  const auto [pommelX, pommelY] = at(-3.5f);
  const auto [guardX, guardY] = at(3.0f);
  const auto [bladeX, bladeY] = at(4.0f);
  sword.Line(pommelX, pommelY, guardX, guardY, 2.5f, 0xFF6A4020);
  sword.FillEllipse(pommelX, pommelY, 1.6f, 1.6f, 0xFFD8B040);
  sword.Line(guardX + uy * 4.0f, guardY - ux * 4.0f, guardX - uy * 4.0f, guardY + ux * 4.0f, 2.0f, 0xFFD8B040);
  sword.Line(bladeX, bladeY, float(F::kSwordTip.x) + 0.5f, float(F::kSwordTip.y) + 0.5f, 3.0f, kSampleSwordBlade);
  sword.Outline(F::kOutline);
  if (!leansLeft) return sword;
  ArtCanvas mirrored(sword.Width(), sword.Height());
  for (int y = 0; y < sword.Height(); ++y)
    for (int x = 0; x < sword.Width(); ++x) mirrored.Set(sword.Width() - 1 - x, y, sword.At(x, y));
  return mirrored;
}

std::string OneCell(const std::vector<AnmdPart>& parts) {
  return BuildAnmdImage({{0, 0, parts}}, {{60, {{60, {{0, 0}}}}}});
}

// The body's cells of a direction: the dress and head nested at their places, the head's cell turned with the body,
// the weapon in the sword hand (behind the body while it faces away), and a hit box over body and head so
// that a click on the figure picks the character.
std::vector<AnmdPart> BodyCell(int dir, int frame, uint16_t image) {
  const POINT hand = SampleSwordHand(dir, frame);
  const AnmdPart weapon = AnmdNestPart(int16_t(hand.x), int16_t(hand.y), 1, 0, SampleSwordLeansLeft(dir) ? 1 : 0, 0, 0);
  std::vector<AnmdPart> parts = {AnmdImagePart(CentreX(F::kBody), CentreY(F::kBody), 0, 0, uint16_t(Width(F::kBody)),
                                               uint16_t(Height(F::kBody)), image),
                                 AnmdNestPart(CentreX(F::kDress), CentreY(F::kDress), 0, 0, 0, 0, 0)};
  parts.insert(FacesAway(dir) ? parts.begin() : parts.end(), weapon);
  parts.push_back(AnmdNestPart(CentreX(F::kHead), CentreY(F::kHead), 4, 0, FacesAway(dir) ? 1 : 0, uint16_t(dir), 0));
  parts.push_back(AnmdHitPart(1, int16_t(F::kBody.left), int16_t(F::kHead.top), int16_t(Width(F::kBody)),
                              int16_t(F::kBody.bottom - F::kHead.top)));
  return parts;
}

// The sword's two cells, leaning right and left, each with the grip at its origin.
std::string SwordCells() {
  std::vector<AnmdCell> cells;
  for (uint16_t left = 0; left < 2; ++left) {
    const int gripX = left != 0 ? F::kSwordSize.x - 1 - F::kSwordGrip.x : F::kSwordGrip.x;
    cells.push_back({0, 0, {AnmdImagePart(int16_t(F::kSwordSize.x / 2 - gripX), int16_t(F::kSwordSize.y / 2 - F::kSwordGrip.y),
                                          0, 0, uint16_t(F::kSwordSize.x), uint16_t(F::kSwordSize.y), left)}});
  }
  return BuildAnmdImage(cells, {{60, {{60, {{0, 0}}}}}});
}

}  // namespace

POINT SampleSwordHand(int dir, int frame) {
  const auto [x, y] = HandAt(dir, frame, SwordSide(dir));
  return {LONG(std::floor(x)) + F::kBody.left, LONG(std::floor(y)) + F::kBody.top};
}

bool SampleSwordLeansLeft(int dir) {
  return SwordSide(dir) == 0;
}

void WriteCharaArt(const ScratchFolder& folder, const std::string& root) {
  const std::string set = root + "/chr/hero/";
  std::vector<BnkdImage> bodies;
  std::vector<AtdDirection> standing, walking;
  for (int d = 0; d < 8; ++d) {
    const uint16_t first = uint16_t(bodies.size());
    bodies.push_back(Image(Body(d, -1), "stand" + std::to_string(d)));
    for (int f = 0; f < F::kWalkFrames; ++f) bodies.push_back(Image(Body(d, f), "walk" + std::to_string(d * 4 + f)));
    const std::string stand = "d" + std::to_string(d) + ".amd", walk = "w" + std::to_string(d) + ".amd";
    folder.Write(set + stand, OneCell(BodyCell(d, -1, first)));
    std::vector<AnmdCell> cells;
    std::vector<AnmdKey> keys;
    for (int f = 0; f < F::kWalkFrames; ++f) {
      cells.push_back({0, 0, BodyCell(d, f, uint16_t(first + 1 + f))});
      keys.push_back({f * kStepLength, uint32_t(f)});
    }
    const int32_t length = F::kWalkFrames * kStepLength;
    folder.Write(set + walk, BuildAnmdImage(cells, {{length, {{length, keys, 0, 0, true}}}}));
    standing.push_back({kAtdDirNames[d], "", stand});
    walking.push_back({kAtdDirNames[d], "", walk});
  }
  std::vector<AtdMotion> motions;
  // The battle's waiting stance stands as in the field: the equipment's figure starts with it.
  for (const char* motion : {"F_WAIT", "F_WALK", "F_RUN", "F_SIT", "F_SLEEP", "B_WAIT"}) {
    const bool moving = std::string(motion) == "F_WALK" || std::string(motion) == "F_RUN";
    motions.push_back({motion, "", 0, moving ? walking : standing});
  }
  folder.Write(set + "hero.atd", BuildAtdt(motions));

  std::vector<CpdPart> parts;
  CpdPart body{"BASE", "BODY", "", "", "", "", ""};
  body.bank0 = "body.bnd";
  parts.push_back(body);
  std::vector<IdRecord> ids{{1, "BODY"}};
  std::vector<BnkdImage> heads;
  for (int k = 0; k < 8; ++k) {
    const std::string name = "HEAD" + std::to_string(k), anim = "head" + std::to_string(k) + ".amd";
    CpdPart head{"HEAD", name, "", "", "", anim, ""};
    head.bank0 = "head.bnd";
    parts.push_back(head);
    const uint16_t front = uint16_t(heads.size());
    heads.push_back(Image(Head(P::kHeadColour[k], false), name));
    heads.push_back(Image(Head(P::kHeadColour[k], true), name + "B"));
    // A cell turned to the viewer and one turned away; animation d for direction d.
    std::vector<AnmdCell> cells;
    for (uint16_t i = 0; i < 2; ++i)
      cells.push_back({0, 0, {AnmdImagePart(0, 0, 0, 0, uint16_t(Width(F::kHead)), uint16_t(Height(F::kHead)),
                                            uint16_t(front + i))}});
    std::vector<AnmdAnim> anims;
    for (int d = 0; d < 8; ++d) anims.push_back({60, {{60, {{0, FacesAway(d) ? 1u : 0u}}}}});
    folder.Write(set + anim, BuildAnmdImage(cells, anims));
    ids.push_back({10 + k, name});
  }
  const struct {
    uint32_t id;
    const char* name;
    uint32_t colour;
  } dresses[] = {{P::kPlainDress, "DRESS", P::kPlainDressColour},
                 {P::kHeroDress, "DRESS_HERO", P::kHeroDressColour},
                 {kSampleRobeDress, "DRESS_ROBE", kSampleRobeColour}};
  std::vector<BnkdImage> dressImages;
  for (uint16_t i = 0; i < std::size(dresses); ++i) {
    const std::string anim = "dress" + std::to_string(i) + ".amd";
    CpdPart dress{"CLOTHES", dresses[i].name, "", "", "", anim, ""};
    dress.bank0 = "dress.bnd";
    parts.push_back(dress);
    folder.Write(set + anim, OneCell({AnmdImagePart(0, 0, 0, 0, uint16_t(Width(F::kDress)),
                                                    uint16_t(Height(F::kDress)), i)}));
    dressImages.push_back(Image(Dress(dresses[i].colour), dresses[i].name));
    ids.push_back({int32_t(dresses[i].id), dresses[i].name});
  }
  CpdPart sword{"WEAPON", "WEAPON_SWORD", "", "", "", "sword.amd", ""};
  sword.bank0 = "sword.bnd";
  parts.push_back(sword);
  ids.push_back({int32_t(kSampleSwordPart), "WEAPON_SWORD"});
  folder.Write(set + "sword.amd", SwordCells());
  folder.Write(set + "sword.bnd", BuildBnkd({Image(Sword(false), "SWORD"), Image(Sword(true), "SWORD_L")}));
  folder.Write(set + "hero.cpd", BuildCpdt(parts));
  folder.Write(set + "body.bnd", BuildBnkd(bodies));
  folder.Write(set + "head.bnd", BuildBnkd(heads));
  folder.Write(set + "dress.bnd", BuildBnkd(dressImages));
  folder.Write(root + "/resource/cid1.idt", BuildIdtb(ids, P::kHeroDress));
  // Every job and sex of the character lists draws this set.
  std::vector<ResSetRecord> sets{{1, "hero", "chr/hero/", "hero.atd", "hero.cpd", 1}};
  for (int32_t id : {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16})
    sets.push_back({id, "hero" + std::to_string(id), "chr/hero/", "hero.atd", "hero.cpd", 1});
  folder.Write(root + "/resource/crsid.crs", BuildCrsd(sets));
}

}  // namespace zorvtest
