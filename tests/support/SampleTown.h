// The sample field map: a walled town of 24 x 16 cells (64 x 32 pixels) with
// two roads crossing at (12, 8) and a gate where each road meets the wall, a
// pond of animated water with a scrolling surface, three houses with a door
// each, trees whose crowns shade the cells below them and a few rocks.
#pragma once

#include "BnkdWriter.h"
#include "FieldMapWriter.h"

#include <string>
#include <vector>

class ScratchFolder;

namespace zorvtest {

MapdFile SampleTownMapd();
MapiFile SampleTownMapi();
// The tile images: solid colours, one per tile kind.
std::vector<BnkdImage> SampleTownImages();
// <root>/map/town.mpd, town.mpi and town.bnd.
void WriteSampleTown(const ScratchFolder& folder, const std::string& root);

// Where things are, for the tests that walk the town.
struct SampleTownLayout {
  static constexpr int32_t kWidth = 24, kHeight = 16;
  static constexpr int32_t kRoadRow = 8, kRoadColumn = 12;
  static constexpr int32_t kPondLeft = 2, kPondTop = 11, kPondRight = 6, kPondBottom = 14;  // inclusive
};

}  // namespace zorvtest
