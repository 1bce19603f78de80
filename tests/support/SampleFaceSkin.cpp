#include "SampleFaceSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_face.tga";
constexpr uint32_t kRim = kFaceBackingRim, kFill = kFaceBackingFill, kPattern = 0xFFE8D4AC;

SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// Nine 8 x 8 frame pieces along row 0, the two 16 x 16 backgrounds and the
// three 8 x 16 name-plate pieces along row 8.
std::vector<SkinPartRow> PaintFrame(ArtCanvas& atlas) {
  const char* pieces[] = {"GW_IMG_FACEFRAME_TL", "GW_IMG_FACEFRAME_TT", "GW_IMG_FACEFRAME_TR",
                          "GW_IMG_FACEFRAME_LL", "GW_IMG_FACEFRAME_RR", "GW_IMG_FACEFRAME_BL",
                          "GW_IMG_FACEFRAME_BB", "GW_IMG_FACEFRAME_BR", "GW_IMG_FACEFRAME_CENTER"};
  std::vector<SkinPartRow> rows;
  int x = 0;
  for (const char* name : pieces) {
    atlas.FillRect(x, 0, x + 8, 8, kFill);
    atlas.Bevel(x, 0, x + 8, 8, 2, 0xFFFFF4DC, kRim);
    rows.push_back(Row(name, x, 0, 8, 8));
    x += 8;
  }
  atlas.FillRect(0, 8, 16, 24, kFill);
  rows.push_back(Row("GW_IMG_FACEFRAME_BK", 0, 8, 16, 16));
  atlas.FillRect(16, 8, 32, 24, kFill);
  for (int d = 0; d < 16; d += 4) atlas.Line(16.0f + d, 8.0f, 16.0f, 8.0f + d, 1.0f, kPattern);
  rows.push_back(Row("GW_IMG_FACEFRAME_BK_MOYOU", 16, 8, 16, 16));
  // The plate under the 96 x 96 portrait frame, placed by its offsets from
  // the portrait's corner: the caps 8 wide, the middle stretched between them.
  const char* plate[] = {"GW_IMG_NAMEFRAME_L", "GW_IMG_NAMEFRAME_C", "GW_IMG_NAMEFRAME_R"};
  const int place[][2] = {{0, 8}, {8, 80}, {88, 8}};
  x = 32;
  for (int i = 0; i < 3; ++i) {
    atlas.VerticalGradient(x, 8, x + 8, 24, kPlateTop, kPlateBottom);
    SkinPartRow row = Row(plate[i], x, 8, 8, 16);
    const int offset[4] = {place[i][0], kPlateY, place[i][1], kPlateHeight};
    std::copy(std::begin(offset), std::end(offset), row.offset);
    rows.push_back(row);
    x += 8;
  }
  return rows;
}

// A soft parchment disc with a darker rim behind the face.
std::string Backing() {
  ArtCanvas base(64, 64);
  base.FillEllipse(32.0f, 32.0f, 31.0f, 31.0f, kRim);
  base.FillEllipse(32.0f, 32.0f, 28.0f, 28.0f, kFill);
  base.FillEllipse(32.0f, 26.0f, 20.0f, 14.0f, 0x40FFFFFF);
  return base.Tga();
}

}  // namespace

void WriteFaceSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(64, 24);
  folder.Write(relative + "/UI/face.bcv", BuildSkinFile(PaintFrame(atlas)));
  folder.Write(relative + "/UI/image/sample_face.tga", atlas.Tga());
  folder.Write(relative + "/UI/image/facebase.tga", Backing());
}

}  // namespace zorvtest
