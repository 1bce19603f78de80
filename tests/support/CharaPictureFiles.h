// Pictures of the sample characters, our own generated shapes and colours, for
// the hero resource set of the static data (set 1, "chr/hero/"): every motion
// from 1 (wait) to 5 (sleep) in the eight directions draws one cell, a body of
// the direction's colour standing on the anchor with the dress (slot 1) over
// its middle and the head (slot 5) on top. Heads 10 to 17 (look A 0 to 7)
// differ by their colour; dresses 200 (the plain one) and 4132 (the hero's).
// Every image is a power of two on each side, as the device asks.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

struct CharaPictures {
  static constexpr uint32_t kBodyColour[8] = {0xFFD8A070, 0xFFC89060, 0xFFB88050, 0xFFA87040,
                                              0xFF986030, 0xFFA87848, 0xFFB88858, 0xFFC89868};
  static constexpr uint32_t kHeadColour[8] = {0xFF402010, 0xFFE0C040, 0xFF803010, 0xFF202020,
                                              0xFFC0C0C0, 0xFF6040A0, 0xFF208040, 0xFFE07090};
  static constexpr uint32_t kPlainDress = 200, kHeroDress = 4132;
  static constexpr uint32_t kPlainDressColour = 0xFF3050B0, kHeroDressColour = 0xFF30A050;
  // Where each piece lies around the anchor (the feet), drawn body, dress, head.
  static constexpr RECT kBody{-8, -32, 8, 0};
  static constexpr RECT kDress{-8, -22, 8, -6};
  static constexpr RECT kHead{-8, -48, 8, -32};
};

// The hero set's motion and part tables, animations and banks below root, and
// the part ids (resource/cid1.idt) that name its body (1), heads and dresses.
void WriteCharaPictures(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
