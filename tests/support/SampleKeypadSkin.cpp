#include "SampleKeypadSkin.h"

#include "ArtCanvas.h"
#include "SampleFrameSkin.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_keypad.tga";
constexpr uint32_t kEntryField = 0xFF3A3228, kKeyUp = 0xFFE8DCC0, kKeyDown = 0xFFC4B48C;
constexpr uint32_t kBevelLight = 0xFFFFF8E8, kBevelDark = 0xFF8A7458;
// The panel's pieces are stretched: the corners and the top and bottom
// bands to 72 rows, the sides to the rows between; edges 8 wide.
constexpr int kEdge = 8, kBand = 72, kWood = 3;

SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// A band piece at column x: wood along the top (or bottom) rows, wood down
// the whole piece when it is a corner.
SkinPartRow Band(ArtCanvas& atlas, const char* name, int x, bool top, bool corner) {
  atlas.FillRect(x, 0, x + kEdge, kBand, corner ? kFrameEdgeWood : kFrameGround);
  const int y = top ? 0 : kBand - kWood;
  atlas.FillRect(x, y, x + kEdge, y + kWood, kFrameEdgeWood);
  return Row(name, x, 0, kEdge, kBand);
}

// A key face of three pieces (8, 8 and 8 wide, 20 high) at row y.
void KeyFace(ArtCanvas& atlas, std::vector<SkinPartRow>& rows, const char* const (&names)[3], int y,
             uint32_t fill) {
  atlas.FillRect(0, y, 3 * kEdge, y + 20, fill);
  atlas.Bevel(0, y, 3 * kEdge, y + 20, 1, kBevelLight, kBevelDark);
  for (int i = 0; i < 3; ++i) rows.push_back(Row(names[i], kEdge * i, y, kEdge, 20));
}

std::string KeypadSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  rows.push_back(Band(atlas, "GW_IMG_NUMBK_TL", 0, true, true));
  rows.push_back(Band(atlas, "GW_IMG_NUMBK_TT", 8, true, false));
  rows.push_back(Band(atlas, "GW_IMG_NUMBK_TR", 16, true, true));
  rows.push_back(Band(atlas, "GW_IMG_NUMBK_BL", 24, false, true));
  rows.push_back(Band(atlas, "GW_IMG_NUMBK_BB", 32, false, false));
  rows.push_back(Band(atlas, "GW_IMG_NUMBK_BR", 40, false, true));
  atlas.FillRect(48, 0, 56, 8, kFrameEdgeWood);
  rows.push_back(Row("GW_IMG_NUMBK_LL", 48, 0, kEdge, 8));
  rows.push_back(Row("GW_IMG_NUMBK_RR", 48, 0, kEdge, 8));
  atlas.FillRect(56, 0, 64, 8, kFrameGround);
  rows.push_back(Row("GW_IMG_NUMBK_CENTER", 56, 0, kEdge, 8));
  atlas.FillRect(0, 80, 3 * kEdge, 98, kEntryField);
  const char* entry[] = {"GW_IMG_EDIT_LEFT", "GW_IMG_EDIT_CENTER", "GW_IMG_EDIT_RIGHT"};
  for (int i = 0; i < 3; ++i) rows.push_back(Row(entry[i], kEdge * i, 80, kEdge, 18));
  KeyFace(atlas, rows, {"GW_IMG_BTNOFF_LEFT", "GW_IMG_BTNOFF_CENTER", "GW_IMG_BTNOFF_RIGHT"}, 100, kKeyUp);
  KeyFace(atlas, rows, {"GW_IMG_BTNON_LEFT", "GW_IMG_BTNON_CENTER", "GW_IMG_BTNON_RIGHT"}, 120, kKeyDown);
  return BuildSkinFile(rows);
}

}  // namespace

void WriteKeypadSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(64, 144);
  folder.Write(relative + "/UI/numinput.bcv", KeypadSkin(atlas));
  folder.Write(relative + "/UI/image/sample_keypad.tga", atlas.Tga());
}

}  // namespace zorvtest
