/*
 * Paints eight icons along the top of a 256 x 64 atlas, then the gauge, its bars and the scale
 * marks in bands below, adding a skin row for each piece. Below the icons the coordinates are
 * written out in both places, so moving a piece means changing its row too. The skin file has the
 * same path as WriteElementSkin's, so one target folder cannot hold both.
 */
#include "SampleElmStatusSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

// Stored in each row without the target folder; it must name the image written at the end.
constexpr char kAtlas[] = "UI\\image\\sample_elmstatus.tga";

// The element icons: a gem of the element's colour on a dark disc.
struct Icon {
  const char* name;
  uint32_t colour;
};
const Icon kIcons[] = {
    {"GW_IMG_ELMICON_WARTER", 0xFF3070E0}, {"GW_IMG_ELMICON_THUNDER", 0xFFE0D030},
    {"GW_IMG_ELMICON_FIRE", 0xFFE04020},   {"GW_IMG_ELMICON_ICE", 0xFFA0E0F0},
    {"GW_IMG_ELMICON_WIND", 0xFF50C060},   {"GW_IMG_ELMICON_EARTH", 0xFFA07030},
    {"GW_IMG_ELMICON_LIGHT", 0xFFF8F0C0},  {"GW_IMG_ELMICON_DARK", 0xFF7040A0},
};

}  // namespace

void WriteElmStatusSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(256, 64);
  std::vector<SkinPartRow> rows;
  int x = 0;
  for (const Icon& icon : kIcons) {
    // A radius of 7.5 about x + 8 spans x + 0.5 to x + 15.5, inside the 16-pixel cell.
    atlas.FillEllipse(x + 8.0f, 8.0f, 7.5f, 7.5f, 0xFF302820);
    atlas.FillPolygon({{x + 8.0f, 2.0f}, {x + 13.0f, 8.0f}, {x + 8.0f, 14.0f}, {x + 3.0f, 8.0f}}, icon.colour);
    rows.push_back(SkinPartRow{icon.name, kAtlas, {x, 0, 16, 16}});
    x += 16;
  }
  // The gauge: a recessed band with a centre line.
  atlas.FillRect(0, 16, 168, 32, 0xFF40382E);
  atlas.Bevel(0, 16, 168, 32, 1, 0xFF201810, 0xFFB0A080);
  // Rows 17 to 30 only, so that the bevel's lines at rows 16 and 31 stay whole.
  atlas.FillRect(83, 17, 84, 31, 0xFFE0D8C0);
  rows.push_back(SkinPartRow{"GW_IMG_ELMGAUGE_BK", kAtlas, {0, 16, 168, 16}});
  atlas.VerticalGradient(0, 32, 80, 40, 0xFFF07050, 0xFFA02010);
  rows.push_back(SkinPartRow{"GW_IMG_ELMGAUGE_MINUS", kAtlas, {0, 32, 80, 8}});
  atlas.VerticalGradient(80, 32, 160, 40, 0xFF70B0F0, 0xFF1040A0);
  rows.push_back(SkinPartRow{"GW_IMG_ELMGAUGE_PLUS", kAtlas, {80, 32, 80, 8}});
  // Scale marks: "-100", "0" and "+100" in small lettering.
  atlas.Lettering(0, 41, "-100", 1, 0xFF50463C);
  rows.push_back(SkinPartRow{"GW_IMG_ELMGAUGE_M100", kAtlas, {0, 40, 24, 8}});
  atlas.Lettering(26, 41, "0", 1, 0xFF50463C);
  rows.push_back(SkinPartRow{"GW_IMG_ELMGAUGE_ZERO", kAtlas, {25, 40, 8, 8}});
  atlas.Lettering(34, 41, "+100", 1, 0xFF50463C);
  rows.push_back(SkinPartRow{"GW_IMG_ELMGAUGE_P100", kAtlas, {34, 40, 24, 8}});
  folder.Write(relative + "/UI/elmstatus.bcv", BuildSkinFile(rows));
  folder.Write(relative + "/UI/image/sample_elmstatus.tga", atlas.Tga());
}

}  // namespace zorvtest
