/*
 * Paints three horizontal strips into one 128 x 64 atlas and records a named source rectangle for
 * each piece. WriteMiniMapSkin stacks the panel and two captions downwards, then writes the rows
 * as a skin file and the canvas as the picture they refer to. Painting has to be finished before
 * the canvas is encoded.
 */
#include "SampleMiniMapSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_minimap.tga";
constexpr int kPanelW = 112, kPanelH = 20, kEdge = 8, kCaptionH = 20, kCentreW = 16;

SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// The three caption pieces in row y: left and right with a rim on their outer side.
void Caption(ArtCanvas& atlas, std::vector<SkinPartRow>& rows, int y, uint32_t top, uint32_t bottom,
             const char* left, const char* centre, const char* right) {
  // A caption is 8 + 16 + 8 = 32 pixels wide and the rims fall at x 0 and x 31, so the centre
  // piece, x 8 to 23, has none.
  atlas.VerticalGradient(0, y, 2 * kEdge + kCentreW, y + kCaptionH, top, bottom);
  atlas.FillRect(0, y, 1, y + kCaptionH, 0xFF401010);
  atlas.FillRect(2 * kEdge + kCentreW - 1, y, 2 * kEdge + kCentreW, y + kCaptionH, 0xFF401010);
  rows.push_back(Row(left, 0, y, kEdge, kCaptionH));
  rows.push_back(Row(centre, kEdge, y, kCentreW, kCaptionH));
  rows.push_back(Row(right, kEdge + kCentreW, y, kEdge, kCaptionH));
}

}  // namespace

void WriteMiniMapSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(128, 64);
  std::vector<SkinPartRow> rows;
  atlas.FillRect(0, 0, kPanelW, kPanelH, kMiniMapPanel);
  atlas.Bevel(0, 0, kPanelW, kPanelH, 1, 0xFF8C7C64, 0xFF100C08);
  rows.push_back(Row("GW_IMG_IDX_POS_CAPTION", 0, 0, kPanelW, kPanelH));
  // The captions start at y 20 and y 40 and end at 60, within the atlas's 64 rows.
  Caption(atlas, rows, kPanelH, 0xFFC84030, kMiniMapRedCaption, "GW_IMG_IDX_POS_RED_CAPTION_L",
          "GW_IMG_IDX_POS_RED_CAPTION_C", "GW_IMG_IDX_POS_RED_CAPTION_R");
  Caption(atlas, rows, kPanelH + kCaptionH, 0xFFB03828, 0xFF801C14, "GW_IMG_IDX_POS_RED_CAPTION_ML",
          "GW_IMG_IDX_POS_RED_CAPTION_MC", "GW_IMG_IDX_POS_RED_CAPTION_MR");
  folder.Write(relative + "/UI/minimap.bcv", BuildSkinFile(rows));
  folder.Write(relative + "/UI/image/sample_minimap.tga", atlas.Tga());
}

}  // namespace zorvtest
