/*
 * Paints one ring picture and builds one looping, single-cell animation that shows it, then writes
 * the picture as a bank and the animation as a pack of six members. All six hold the same bytes
 * and differ only in name. The animation refers to the ring as image 0, so it has to stay first in
 * the bank.
 */
#include "SampleBattleMarks.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "PkdfWriter.h"

#include <vector>

namespace zorvtest {

namespace {

constexpr int kMarks = 6, kFirstAnim = 6;
constexpr int16_t kHalf = kTargetMarkSide / 2;

// A ring three pixels wide inside the square, clear elsewhere.
BnkdImage Ring() {
  BnkdImage image{"ring", kTargetMarkSide, kTargetMarkSide, 0, 21, {}, {}};
  for (int y = 0; y < kTargetMarkSide; ++y)
    for (int x = 0; x < kTargetMarkSide; ++x) {
      // Doubling the coordinates puts the centre between the two middle pixels: dx runs from -31
      // to 31 in steps of 2.
      const int dx = 2 * x + 1 - kTargetMarkSide, dy = 2 * y + 1 - kTargetMarkSide;
      const int d2 = dx * dx + dy * dy;  // in half pixels
      const bool on = d2 <= (2 * kHalf) * (2 * kHalf) && d2 >= (2 * kHalf - 6) * (2 * kHalf - 6);
      const uint32_t argb = on ? kTargetMarkColour : 0u;
      // Lowest byte first, so blue, green, red, alpha.
      for (int i = 0; i < 4; ++i) image.pixels += static_cast<char>(argb >> (8 * i));
    }
  return image;
}

std::string MarkAnim() {
  // A part stands on its centre.
  const AnmdCell cell{0, 0, {AnmdImagePart(0, 0, 0, 0, kTargetMarkSide, kTargetMarkSide, 0)}};
  AnmdTrack track{60, {{0, 0}}};
  track.loops = true;
  return BuildAnmdImage({cell}, {{60, {track}}});
}

}  // namespace

void WriteSampleBattleMarks(const ScratchFolder& folder, const std::string& root) {
  std::vector<PkdfMember> members;
  const std::string anim = MarkAnim();
  for (int i = 0; i < kMarks; ++i)
    members.push_back({"target" + std::to_string(kFirstAnim + i) + ".amd", anim});
  folder.Write(root + "/resource/targetmark_amd.pkd", BuildPkdf(members));
  folder.Write(root + "/resource/target_a.bnd", BuildBnkd({Ring()}));
}

}  // namespace zorvtest
