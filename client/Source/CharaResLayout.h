// Where the character resource tables keep what the character drawings read:
// motion entries and their direction records (ATD), part entries (CPD).
#pragma once

#include <cstdint>

namespace charares {

// Motion entries: loop count at 12, direction count at 20, records at 24.
constexpr uint32_t kMotionLoops = 12;
constexpr uint32_t kMotionDirCount = 20;
constexpr uint32_t kMotionDirs = 24;
// Direction records: code at 3, archive at 4, animation at 8, flip bits at 12.
constexpr uint32_t kDirCode = 3;
constexpr uint32_t kDirArchive = 4;
constexpr uint32_t kDirAnim = 8;
constexpr uint32_t kDirFlip = 12;
// Part entries: kind (1-13) at 0, sub-kind at 4, archive at 28, palette
// number at 36, the animation of variant v at 40 + 8 v and its bank at 44 + 8 v.
constexpr uint32_t kPartKind = 0;
constexpr uint32_t kPartSubKind = 4;
constexpr uint32_t kPartArchive = 28;
constexpr uint32_t kPartPalette = 36;
constexpr uint32_t kPartAnims = 40;
constexpr uint32_t kPartBanks = 44;
constexpr uint32_t kPartVariants = 2;

}  // namespace charares
