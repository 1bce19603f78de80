// The sample data's field pictures, painted in code: the town's tiles with
// texture and edges (grass, cobbled road, water, planks, stone walls, doors,
// leafy crowns, bark) and the arrow cursor, its hot spot at the tip. They
// replace the test sets' one-colour pictures in the sample set only.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes map/town.bnd, resource/icom.bnd (the target marker's bank with the
// arrow in its top-left corner) and resource/cursor_amd.pkd below folder/root.
void WriteFieldArt(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
