// Writes the files of a field map: the map data ("MAPD", version 3: the grid,
// layer blocks and chunks) and the map image info ("MAPI", version 5: tiles,
// animations and objects made of parts), and with them the bank of its tile
// images. Records follow each other in the order of their tables, 4-byte
// aligned, all little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BnkdWriter.h"

class ScratchFolder;

namespace zorvtest {

// A layer block (id = layer type) or chunk (id = chunk id).
struct MapdBlock {
  uint32_t id = 0;
  uint32_t flags = 0;
  int32_t width = 0;
  int32_t height = 0;
  float speedX = 0.0f;
  float speedY = 0.0f;
  std::vector<int32_t> cells;  // row by row; missing values are written as -1
};

struct MapdFile {
  uint16_t cellWidth = 64;
  uint16_t cellHeight = 32;
  int32_t gridWidth = 0;
  int32_t gridHeight = 0;
  std::vector<MapdBlock> layers;
  std::vector<MapdBlock> chunks;
};

// Header (32 bytes), the offsets of the layers then the chunks, the blocks.
std::string BuildFieldMapd(const MapdFile& file);
// A block of the whole grid filled with one value.
MapdBlock MapdGridBlock(uint32_t id, int32_t width, int32_t height, int32_t fill);

struct MapiTile {
  int32_t image = -1;
  uint16_t x = 0, y = 0;
  uint16_t miniColour = 0;  // at 8
  int32_t anim = -1;
  uint8_t flags = 0;
  uint8_t alpha = 0xFF;
  uint8_t blend = 0;
};

struct MapiPartCell {
  int32_t tile = -1;
  uint16_t flags = 0;
  uint16_t shade = 0;
  uint8_t alpha = 0xFF;
  uint8_t blend = 0;
  int32_t depth = 0;
};

struct MapiPart {
  int32_t type = 0;  // 1: overlay
  int32_t width = 0;
  int32_t height = 0;
  int16_t anchorX = 0;
  int16_t anchorY = 0;
  std::vector<MapiPartCell> cells;  // row by row
};

struct MapiObject {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::vector<MapiPart> parts;
};

struct MapiFrame {
  int32_t tile = 0;
  int32_t start = 0;  // ms within the cycle
};

struct MapiAnim {
  uint32_t cycle = 0;
  std::vector<MapiFrame> frames;
};

struct MapiFile {
  uint16_t bandWidth = 0;
  std::vector<MapiTile> tiles;  // with tiles there is a tile table and an animation table
  std::vector<MapiAnim> anims;
  std::vector<MapiObject> objects;
};

// Header (32 bytes) and object offsets, the tile table, the animation table
// and its records, then each object record followed by its parts.
std::string BuildFieldMapi(const MapiFile& file);

// Writes <stem>.mpd, <stem>.mpi and <stem>.bnd (the images, or one 64 x 32
// grey image when none are given).
void WriteFieldMapFiles(const ScratchFolder& folder, const std::string& stem, const MapdFile& mapd,
                        const MapiFile& mapi, const std::vector<BnkdImage>& images = {});

}  // namespace zorvtest
