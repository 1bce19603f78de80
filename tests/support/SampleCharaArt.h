// The sample characters' figures, painted in code, for the hero resource set
// ("chr/hero/") in place of CharaPictureFiles' blocks in the sample set: a
// body with legs, arms and hands in an outline for each of the eight
// directions, standing and in four walking frames (legs and arms swinging);
// a tunic (the dress parts 200 and 4132) over it and a head with its hair in
// the look's colour on top; a sword (weapon part kSampleSwordPart, layer 2)
// nested in the sword hand of every cell. The part ids and banks are those of
// CharaPictureFiles; the motions are its own and the battle's waiting stance.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

struct SampleFigure {
  // Where the pieces lie around the anchor (the feet).
  static constexpr RECT kBody{-12, -44, 12, 0};
  static constexpr RECT kDress{-9, -32, 9, -16};
  static constexpr RECT kHead{-10, -60, 10, -40};
  // Painted flat, for the tests that find the figure: the hair on the head's
  // top centre, the dress's colour at its centre; the outline round both.
  static constexpr POINT kHairPoint{0, -57};
  static constexpr POINT kDressPoint{0, -24};
  static constexpr uint32_t kOutline = 0xFF1A1008;
  // The face's skin, shown only while the head is turned to the viewer.
  static constexpr uint32_t kSkin = 0xFFF0C8A0;
  static constexpr int kWalkFrames = 4;
  // The sword's picture leaning right: the grip's pixel (at the hand), the
  // tip, and a pixel of the blade painted flat in kSampleSwordBlade. Leaning
  // left it is mirrored (x to width - 1 - x).
  static constexpr POINT kSwordSize{16, 32};
  static constexpr POINT kSwordGrip{4, 26};
  static constexpr POINT kSwordTip{13, 2};
  static constexpr POINT kSwordBladePoint{8, 12};
};

// The pixel of the sword hand, from the anchor, in direction dir (0 down, on
// clockwise) standing (frame -1) or in walking frame 0-3; the sword held
// there leans left or right.
POINT SampleSwordHand(int dir, int frame);
bool SampleSwordLeansLeft(int dir);

// Writes the set below root as WriteCharaPictures does, with the figures above,
// and the resource-set table (resource/crsid.crs) naming it for every job and sex.
void WriteCharaArt(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
