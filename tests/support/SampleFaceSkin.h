// The sample data's face skin, painted in code: the portrait frame's pieces
// and backgrounds and the chat name plate in "UI/face.bcv", cut from
// "UI/image/sample_face.tga", and the portrait backing "UI/image/facebase.tga"
// (the UI image the skit stage and chat portraits draw behind a face).
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

// The backing: a parchment disc (kFaceBackingFill) inside a rim ring
// (kFaceBackingRim) of the 64 x 64 image, 3 of its pixels wide.
inline constexpr uint32_t kFaceBackingRim = 0xFF6A4A30, kFaceBackingFill = 0xFFF4E6C8;
// The name plate: opaque, dark top to darker bottom, kPlateHeight high from
// kPlateY below the portrait's corner, across the portrait's 96 pixels.
inline constexpr uint32_t kPlateTop = 0xFF503828, kPlateBottom = 0xFF302018;
inline constexpr int kPlateY = 96, kPlateHeight = 16;

void WriteFaceSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
