// The face skin "ui\face.bcv": the portrait frame's nine pieces and its two
// backgrounds, and the name plate under a chat portrait. The frame itself is
// drawn with the UI image kFaceFrameImage.
#pragma once

#include "CGWSkinPartName.h"

#include <cstdint>

inline constexpr char kFaceSkinFile[] = "ui\\face.bcv";
inline constexpr uint32_t kFaceFrameImage = 140;

inline constexpr CGWSkinPartName kFaceFrameParts[] = {
    {"GW_IMG_FACEFRAME_TL", 7100},     {"GW_IMG_FACEFRAME_TT", 7101}, {"GW_IMG_FACEFRAME_TR", 7102},
    {"GW_IMG_FACEFRAME_LL", 7103},     {"GW_IMG_FACEFRAME_RR", 7104}, {"GW_IMG_FACEFRAME_BL", 7105},
    {"GW_IMG_FACEFRAME_BB", 7106},     {"GW_IMG_FACEFRAME_BR", 7107}, {"GW_IMG_FACEFRAME_CENTER", 7108},
    {"GW_IMG_FACEFRAME_BK", 7109},     {"GW_IMG_FACEFRAME_BK_MOYOU", 7110},
};
inline constexpr CGWSkinPartName kFaceNamePlateParts[] = {
    {"GW_IMG_NAMEFRAME_L", 7111},
    {"GW_IMG_NAMEFRAME_C", 7112},
    {"GW_IMG_NAMEFRAME_R", 7113},
};

// The skit stage loads the frame alone; chat portraits add the name plate.
inline constexpr auto kFaceFrameSkin = JoinSkinParts(kFaceFrameParts);
inline constexpr auto kFaceChatSkin = JoinSkinParts(kFaceFrameParts, kFaceNamePlateParts);
