/*
 * Paints five three-part bands into one shared atlas and lists their rectangles in two skins. Each
 * skin builder paints its bands while it records them, so the atlas can be saved only after both
 * have run. The bands lie 16 rows apart, from row 0 to row 64, and fill the atlas height of 80; a
 * further band needs a taller canvas.
 */
#include "SampleBattlePanelSkins.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

// The skins refer to the atlas by this name, so it has to change together with the path written at
// the end.
constexpr char kAtlas[] = "UI\\image\\sample_btlpanel.tga";
constexpr int kCap = 8, kMiddle = 16, kBandH = 16;

// One band of three parts (left cap, middle, right cap) at row y: a shaded
// face with a lighter top edge and rounded-looking dark caps.
void AddBand(ArtCanvas& atlas, std::vector<SkinPartRow>& rows, const char* prefix, uint32_t face, uint32_t edge,
             int y) {
  const std::string base = prefix;
  const int widths[3] = {kCap, kMiddle, kCap};
  const char* suffix[3] = {"_L", "_C", "_R"};
  int x = 0;
  for (int i = 0; i < 3; ++i) {
    atlas.FillRect(x, y, x + widths[i], y + kBandH, face);
    atlas.FillRect(x, y, x + widths[i], y + 2, edge);
    // Only the caps get a side edge, on their outer side: the right cap starts at x 24 and has its
    // edge at 30 and 31.
    if (i != 1) atlas.FillRect(i == 0 ? x : x + widths[i] - 2, y, i == 0 ? x + 2 : x + widths[i], y + kBandH, edge);
    rows.push_back(SkinPartRow{(base + suffix[i]).c_str(), kAtlas, {x, y, widths[i], kBandH}});
    x += widths[i];
  }
}

std::string StatusSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  AddBand(atlas, rows, "GW_IMG_CAPTION_GRAY", 0xFF707070, 0xFFA0A0A0, 0);
  AddBand(atlas, rows, "GW_IMG_CAPTION_PT", 0xFF40904C, 0xFF70C080, 16);
  AddBand(atlas, rows, "GW_IMG_CAPTION_PEN", 0xFFA07830, 0xFFD0A860, 32);
  return BuildSkinFile(rows);
}

std::string EnemyListSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  AddBand(atlas, rows, "GW_IMG_SELECTBK", 0xFF605040, 0xFF907860, 48);
  AddBand(atlas, rows, "GW_IMG_CAPTION_RED", 0xFFA03030, 0xFFD06060, 64);
  return BuildSkinFile(rows);
}

}  // namespace

void WriteBattlePanelSkins(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(64, 80);
  folder.Write(relative + "/UI/btlstatus.bcv", StatusSkin(atlas));
  folder.Write(relative + "/UI/btlenemylist.bcv", EnemyListSkin(atlas));
  folder.Write(relative + "/UI/image/sample_btlpanel.tga", atlas.Tga());
}

}  // namespace zorvtest
