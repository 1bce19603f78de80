/*
 * Turns map descriptions into the bytes of .mpd and .mpi files. The builders append to one string:
 * small put functions emit the fields in order, and each offset table is first laid down as zeros,
 * then patched with the position of each record just before that record is appended. Resizing a
 * field in the map image info's header would shift the fixed patch positions 20, 28 and 32.
 */
#include "FieldMapWriter.h"

#include "LeBytes.h"
#include "ScratchFolder.h"

#include <cstring>

namespace zorvtest {

namespace {

// Low byte first, whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::string& out, uint16_t value) {
  out += static_cast<char>(value);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// The float's bits are copied unchanged, so 1.0f is written as 00 00 80 3F.
void PutFloat(std::string& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  Put32(out, bits);
}

// Twelve bytes; magic needs at least four characters, as four are copied without looking for an
// end.
void Head(std::string& out, const char* magic, uint16_t version) {
  out.append(magic, 4);
  Put16(out, version);
  Put16(out, 0);
  Put32(out, 0);
}

void PutBlock(std::string& out, const MapdBlock& block) {
  Put32(out, block.id);
  Put32(out, block.flags);
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(block.width));
  Put32(out, static_cast<uint32_t>(block.height));
  PutFloat(out, block.speedX);
  PutFloat(out, block.speedY);
  // The dimensions, not the list, decide how many cells follow the 28 bytes above: a 2 x 2 block
  // given three cells gets -1 as its fourth, and surplus cells are dropped.
  const size_t count = size_t(block.width) * size_t(block.height);
  for (size_t i = 0; i < count; ++i)
    Put32(out, static_cast<uint32_t>(i < block.cells.size() ? block.cells[i] : -1));
}

// Each tile takes 32 bytes, the zero runs included.
void PutTile(std::string& out, const MapiTile& tile) {
  Put32(out, static_cast<uint32_t>(tile.image));
  Put16(out, tile.x);
  Put16(out, tile.y);
  Put16(out, tile.miniColour);
  Put16(out, 0);
  Put32(out, static_cast<uint32_t>(tile.anim));
  out += static_cast<char>(tile.flags);
  out.append(3, '\0');
  out += static_cast<char>(tile.alpha);
  out += static_cast<char>(tile.blend);
  out.append(10, '\0');
}

void PutAnim(std::string& out, const MapiAnim& anim) {
  Put32(out, static_cast<uint32_t>(anim.frames.size()));
  Put32(out, anim.cycle);
  Put32(out, 0);
  for (const MapiFrame& frame : anim.frames) {
    Put32(out, static_cast<uint32_t>(frame.tile));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(frame.start));
  }
}

void PutPart(std::string& out, const MapiPart& part) {
  Put32(out, static_cast<uint32_t>(part.type));
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(part.width));
  Put32(out, static_cast<uint32_t>(part.height));
  Put16(out, static_cast<uint16_t>(part.anchorX));
  Put16(out, static_cast<uint16_t>(part.anchorY));
  // A 20-byte head, then 20 bytes for each cell. Absent cells are written as a default
  // MapiPartCell (tile -1, alpha 0xFF), which keeps the count at width times height.
  const size_t count = size_t(part.width) * size_t(part.height);
  for (size_t i = 0; i < count; ++i) {
    const MapiPartCell cell = i < part.cells.size() ? part.cells[i] : MapiPartCell{};
    Put32(out, static_cast<uint32_t>(cell.tile));
    Put16(out, cell.flags);
    Put16(out, cell.shade);
    out += static_cast<char>(cell.alpha);
    out += static_cast<char>(cell.blend);
    out.append(2, '\0');
    Put32(out, static_cast<uint32_t>(cell.depth));
    Put32(out, 0);
  }
}

void PutObject(std::string& out, const MapiObject& object) {
  const size_t start = out.size();
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(object.parts.size()));
  for (int32_t edge : {object.left, object.top, object.right, object.bottom})
    Put32(out, static_cast<uint32_t>(edge));
  const size_t table = out.size();
  out.append(4 * object.parts.size(), '\0');
  for (size_t k = 0; k < object.parts.size(); ++k) {
    // Part offsets count from the object's start, not the file's. With two 1 x 1 parts the table
    // ends at 32, so the entries are 32 and 72.
    PutLE32(out, table + 4 * k, static_cast<uint32_t>(out.size() - start));
    PutPart(out, object.parts[k]);
  }
}

}  // namespace

MapdBlock MapdGridBlock(uint32_t id, int32_t width, int32_t height, int32_t fill) {
  return {id, 0, width, height, 0.0f, 0.0f, std::vector<int32_t>(size_t(width) * size_t(height), fill)};
}

std::string BuildFieldMapd(const MapdFile& file) {
  std::string out;
  Head(out, "MAPD", 3);
  Put16(out, file.cellWidth);
  Put16(out, file.cellHeight);
  Put32(out, static_cast<uint32_t>(file.gridWidth));
  Put32(out, static_cast<uint32_t>(file.gridHeight));
  Put32(out, static_cast<uint32_t>(file.layers.size()));
  Put32(out, static_cast<uint32_t>(file.chunks.size()));
  const size_t table = out.size();
  out.append(4 * (file.layers.size() + file.chunks.size()), '\0');
  // Runs on from the layers into the chunks, which share one table. With one 1 x 1 layer and one
  // chunk the entries are 40 and 72.
  size_t entry = table;
  for (const std::vector<MapdBlock>* blocks : {&file.layers, &file.chunks}) {
    for (const MapdBlock& block : *blocks) {
      PutLE32(out, entry, static_cast<uint32_t>(out.size()));
      entry += 4;
      PutBlock(out, block);
    }
  }
  return out;
}

std::string BuildFieldMapi(const MapiFile& file) {
  std::string out;
  Head(out, "MAPI", 5);
  Put16(out, file.bandWidth);
  Put16(out, 0);
  Put32(out, static_cast<uint32_t>(file.tiles.size()));
  Put32(out, 0);  // tile table, below
  Put32(out, static_cast<uint32_t>(file.objects.size()));
  Put32(out, 0);  // animation table, below
  out.append(4 * file.objects.size(), '\0');
  if (!file.tiles.empty()) {
    PutLE32(out, 20, static_cast<uint32_t>(out.size()));
    for (const MapiTile& tile : file.tiles) PutTile(out, tile);
  }
  // Tiles alone still get an animation table, with a count of 0; only a file with neither leaves
  // this offset zero.
  if (!file.tiles.empty() || !file.anims.empty()) {
    PutLE32(out, 28, static_cast<uint32_t>(out.size()));
    const size_t table = out.size();
    Put32(out, static_cast<uint32_t>(file.anims.size()));
    out.append(4 * file.anims.size(), '\0');
    for (size_t a = 0; a < file.anims.size(); ++a) {
      PutLE32(out, table + 4 + 4 * a, static_cast<uint32_t>(out.size()));
      PutAnim(out, file.anims[a]);
    }
  }
  for (size_t o = 0; o < file.objects.size(); ++o) {
    // Object offsets follow the 32-byte header directly and count from the file's start.
    PutLE32(out, 32 + 4 * o, static_cast<uint32_t>(out.size()));
    PutObject(out, file.objects[o]);
  }
  return out;
}

void WriteFieldMapFiles(const ScratchFolder& folder, const std::string& stem, const MapdFile& mapd,
                        const MapiFile& mapi, const std::vector<BnkdImage>& images) {
  folder.Write(stem + ".mpd", BuildFieldMapd(mapd));
  folder.Write(stem + ".mpi", BuildFieldMapi(mapi));
  folder.Write(
      stem + ".bnd",
      BuildBnkd(images.empty() ? std::vector<BnkdImage>{BnkdSolid("tile", 64, 32, 0xFF808080)} : images));
}

}  // namespace zorvtest
