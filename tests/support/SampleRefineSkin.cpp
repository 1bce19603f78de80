/*
 * Builds an atlas of flat colour blocks and the skin file that cuts it up, both driven by the
 * kPieces table. WriteRefineSkin walks the table once, painting each block and recording its
 * rectangle from the same y, so picture and skin can't drift apart. A new piece needs just a table
 * entry, as long as it fits the atlas.
 */
#include "SampleRefineSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_refine.tga";

struct Piece {
  const char* name;
  int w, h;
  uint32_t colour;
};

// Every part of the window and its panels, in one row each a piece wide.
const Piece kPieces[] = {
    {"GW_IMG_IDX_ITEMFRAME", 194, 64, 0xFFE8DCC0},        {"GW_IMG_IDX_RESULT_BACKGROUND", 40, 48, 0xFFF0E8A0},
    {"GW_IMG_IDX_ITEM_A_LABEL", 60, 16, 0xFF806040},     {"GW_IMG_IDX_ITEM_B_LABEL", 60, 16, 0xFF806040},
    {"GW_IMG_IDX_GLYPHVIAL_FRAME", 144, 68, 0xFF504640}, {"GW_IMG_IDX_LINE_LEFT", 5, 5, 0xFFA08060},
    {"GW_IMG_IDX_LINE_RIGHT", 5, 5, 0xFFA08060},         {"GW_IMG_IDX_LINE_CENTER", 16, 4, 0xFFC0A080},
    {"GW_IMG_IDX_LEVEL_METER", 18, 6, 0xFF40A0E0},       {"GW_IMG_IDX_YELLOW_LU", 3, 3, 0xFFF0D040},
    {"GW_IMG_IDX_YELLOW_RU", 3, 3, 0xFFF0D040},          {"GW_IMG_IDX_YELLOW_LD", 3, 3, 0xFFF0D040},
    {"GW_IMG_IDX_YELLOW_RD", 3, 3, 0xFFF0D040},          {"GW_IMG_IDX_YELLOW_L", 3, 16, 0xFFF0D040},
    {"GW_IMG_IDX_YELLOW_R", 3, 16, 0xFFF0D040},          {"GW_IMG_IDX_YELLOW_U", 16, 3, 0xFFF0D040},
    {"GW_IMG_IDX_YELLOW_D", 16, 3, 0xFFF0D040},          {"GW_IMG_IDX_SLOT_COVER", 150, 8, 0xFF908070},
};

}  // namespace

void WriteRefineSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(256, 512);
  std::vector<SkinPartRow> rows;
  int y = 0;
  for (const Piece& piece : kPieces) {
    atlas.FillRect(0, y, piece.w, y + piece.h, piece.colour);
    rows.push_back(SkinPartRow{piece.name, kAtlas, {0, y, piece.w, piece.h}});
    // Pieces are stacked without gaps: the first takes rows 0 to 63 and the second starts at 64.
    // The heights add up to 290 of the 512 rows.
    y += piece.h;
  }
  folder.Write(relative + "/UI/gousei.bcv", BuildSkinFile(rows));
  folder.Write(relative + "/UI/image/sample_refine.tga", atlas.Tga());
}

}  // namespace zorvtest
