// Face portraits of the sample characters, our own generated shapes: for
// both sexes, the three face sizes and the expressions GLAD to HAPPY, a
// square face with a band of hair over it, a bar of eyes, a mouth and a
// choker below the chin, each part one colour from one bank. Hair, eye and
// choker styles differ by their colour; no palettes, so the colour numbers
// change nothing.
#pragma once

#include <win32.h>

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

struct FacePortraits {
  static constexpr int kHairStyles = 8, kEyeStyles = 3, kChokerStyles = 3;
  static constexpr uint32_t kSkinColour = 0xFFE8C8A0, kMouthColour = 0xFFB03030;
  static constexpr uint32_t kHairColour[kHairStyles] = {0xFF302010, 0xFFD0A030, 0xFF903018, 0xFF181818,
                                                        0xFFB0B0B0, 0xFF5030A0, 0xFF207040, 0xFFD06080};
  static constexpr uint32_t kEyeColour[kEyeStyles] = {0xFF2040C0, 0xFF208020, 0xFF804020};
  static constexpr uint32_t kChokerColour[kChokerStyles] = {0xFFC0A000, 0xFF00A0C0, 0xFFC000C0};
  // Where each part lies in the 96 x 96 portrait, drawn in this order.
  static constexpr RECT kFace{16, 16, 80, 80};
  static constexpr RECT kHair{16, 16, 80, 32};
  static constexpr RECT kEyes{32, 37, 64, 45};
  static constexpr RECT kMouth{40, 62, 56, 66};
  static constexpr RECT kChoker{32, 80, 64, 88};
};

// The part and palette tables, the parts' animations (resource/faceamd.pkd)
// and their bank (resource/face.bnd) below root.
void WriteFacePortraits(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
