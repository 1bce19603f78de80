/*
 * Paints the status window skins into one shared 512 x 80 atlas and writes them next to it. Each
 * skin function fills its own area of that atlas and records the rectangles it used as rows, from
 * which BuildSkinFile makes the file's contents. No function checks for overlap, so the areas are
 * kept apart by the fixed coordinates alone. The atlas is written last, once all four functions
 * have painted. SampleUiImageColour stands apart from this and only maps image numbers to colours.
 */
#include "SampleStatusSkins.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"
#include "UiTextureSet.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

// Names the same file that WriteStatusSkins writes with forward slashes; change both together, or
// the rows point at a missing image.
constexpr char kAtlas[] = "UI\\image\\sample_status.tga";
constexpr int kPiece = 16;  // gauge and caption pieces: 16 x 8 cells in row 0 and 1
constexpr int kButtonW = 36, kButtonH = 28;
// The menu's size is only used to work out the buttons' offsets; nothing is painted at this size.
constexpr int kMenuW = 44, kMenuH = 364;
// Row 0 starts its pieces at x 0, so it has room for 15 of them before it runs into the gauges at
// 240.
constexpr int kGaugeX = 240, kGaugeH = 12;  // the gauge pieces, right of row 0's and row 1's

struct Piece {
  const char* name;
  uint32_t colour;
};

// The rectangle is left, top, width, height, unlike FillRect's two corners. Offset and hit are not
// set here; SystemMenuSkin fills them itself.
SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// One row of flat pieces, 16 x 8 each, from the left of row y.
void AddFlat(ArtCanvas& atlas, std::vector<SkinPartRow>& rows, const std::vector<Piece>& pieces, int y) {
  int x = 0;
  for (const Piece& piece : pieces) {
    // The painted cell and the recorded row use the same x, so list order decides the place: the
    // fourth piece lies at x 48.
    atlas.FillRect(x, y, x + kPiece, y + 8, piece.colour);
    rows.push_back(Row(piece.name, x, y, kPiece, 8));
    x += kPiece;
  }
}

std::string StatusInfoSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  AddFlat(atlas, rows,
          {{"GW_IMG_HP_BK", 0xFF302820},
           {"GW_IMG_TP_BK", 0xFF302820},
           {"GW_IMG_EXP_BK", 0xFF302820},
           {"GW_IMG_HP_FRONT", 0xFF40C060},
           {"GW_IMG_TP_FRONT", 0xFF4080E0},
           {"GW_IMG_EXP_FRONT", 0xFFE0C040},
           {"GW_IMG_BAR_DANGER", 0xFFE04040},
           {"GW_IMG_HP_UP", 0xFFA0F0B0},
           {"GW_IMG_TP_UP", 0xFFA0C0F0},
           {"GW_IMG_DANGER_UP", 0xFFF0A0A0}},
          0);
  // Centre 165, 13 with radii of 5 gives the box 160 to 170 by 8 to 18, which ends above the
  // target pieces at y 20.
  atlas.FillEllipse(165, 13, 5, 5, 0xFFE0B040);  // the leader mark, 10 x 10 at (160, 8)
  rows.push_back(Row("GW_IMG_LEADER_MARK", 160, 8, 10, 10));
  return BuildSkinFile(rows);
}

std::string TargetSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  AddFlat(atlas, rows,
          {{"GW_IMG_HP_BK", 0xFF302820},
           {"GW_IMG_HP_FRONT", 0xFF40C060},
           {"GW_IMG_BAR_DANGER", 0xFFE04040},
           {"GW_IMG_HP_UP", 0xFFA0F0B0},
           {"GW_IMG_DANGER_UP", 0xFFF0A0A0},
           {"GW_IMG_CAPTION_PT_L", 0xFF307040},
           {"GW_IMG_CAPTION_PT_C", 0xFF40904C},
           {"GW_IMG_CAPTION_PT_R", 0xFF307040},
           {"GW_IMG_CAPTION_PEN_L", 0xFF806020},
           {"GW_IMG_CAPTION_PEN_C", 0xFFA07830},
           {"GW_IMG_CAPTION_PEN_R", 0xFF806020},
           {"GW_IMG_CAPTION_ENEMY_L", 0xFF802020},
           {"GW_IMG_CAPTION_ENEMY_C", 0xFFA03030},
           {"GW_IMG_CAPTION_ENEMY_R", 0xFF802020}},
          20);
  // The target mark: a band with two arrow heads, 80 x 16.
  atlas.FillPolygon({{0, 36}, {10, 30}, {10, 42}}, 0xFFF0D060);
  // Mirrors the first head about x 40, so the tips touch both ends of the 80-wide part, at its
  // middle height of 28 + 8 = 36.
  atlas.FillPolygon({{80, 36}, {70, 30}, {70, 42}}, 0xFFF0D060);
  rows.push_back(Row("GW_IMG_TARGETWND_TARGET", 0, 28, 80, 16));
  return BuildSkinFile(rows);
}

// The party rows' gauges: for the back and each filled look a left cap,
// a middle and a right cap, 2, 8 and 2 wide and as high as a row's gauge,
// side by side from (kGaugeX, 0).
std::string GaugeSkin(ArtCanvas& atlas) {
  const struct {
    const char* look;
    uint32_t cap, middle;
  } looks[] = {{"HP_BK", kGaugeBackCap, kGaugeBack},
               {"HP_FRONT", kGaugeHpCap, kGaugeHp},
               {"TP_FRONT", kGaugeTpCap, kGaugeTp},
               {"EXP_FRONT", kGaugeExpCap, kGaugeExp}};
  std::vector<SkinPartRow> rows;
  // x runs on through all four looks, 12 pixels each, so they start at 240, 252, 264 and 276 and
  // end at 288.
  int x = kGaugeX;
  for (const auto& look : looks) {
    const std::string name = std::string("GW_IMG_") + look.look;
    const struct {
      const char* end;
      int w;
      uint32_t colour;
    } pieces[] = {{"_L", 2, look.cap}, {"_C", 8, look.middle}, {"_R", 2, look.cap}};
    for (const auto& piece : pieces) {
      atlas.FillRect(x, 0, x + piece.w, kGaugeH, piece.colour);
      rows.push_back(Row((name + piece.end).c_str(), x, 0, piece.w, kGaugeH));
      x += piece.w;
    }
  }
  return BuildSkinFile(rows);
}

std::string SystemMenuSkin(ArtCanvas& atlas) {
  const struct {
    const char* name;
    const char* label;
  } buttons[] = {
      {"GW_IMG_SYSMENU_STATUS", "ST"}, {"GW_IMG_SYSMENU_ITEM", "IT"},      {"GW_IMG_SYSMENU_SKIL", "SK"},
      {"GW_IMG_SYSMENU_FRIEND", "FR"}, {"GW_IMG_SYSMENU_PARTY", "PT"},     {"GW_IMG_SYSMENU_OPTION", "OP"},
      {"GW_IMG_SYSMENU_EMOTE", "EM"},  {"GW_IMG_SYSMENU_HELP", "HE"},      {"GW_IMG_SYSMENU_COOK", "CK"},
      {"GW_IMG_SYSMENU_LOGOUT", "LO"}, {"GW_IMG_SYSMENU_CHATFILTER", "CF"}};
  std::vector<SkinPartRow> rows;
  // k picks both the atlas column and the place in the menu, so the order of the list is the order
  // on screen. The eleventh button, k = 10, is cut from x 360 and sits at menu y 324 to 352,
  // inside the height of 364.
  int k = 0;
  for (const auto& button : buttons) {
    const int x = k * kButtonW, y = 48;
    atlas.FillRect(x, y, x + kButtonW, y + kButtonH, 0xFFF2E0B0);
    // Comes after the fill, which would otherwise cover the edges.
    atlas.Bevel(x, y, x + kButtonW, y + kButtonH, 2, 0xFFFFF6D0, 0xFF806040);
    // The width is measured with the same 2 that the lettering is drawn with; change one alone and
    // the label is off centre.
    atlas.Lettering(x + (kButtonW - ArtCanvas::LetteringWidth(button.label, 2)) / 2, y + 7, button.label, 2,
                    0xFF504640);
    SkinPartRow row = Row(button.name, x, y, kButtonW, kButtonH);
    // At (4, 4 + 32k)-(40, 32 + 32k) of the menu's client area.
    const int place[4] = {4, 4 + 32 * k, kButtonW - kMenuW, kButtonH - kMenuH};
    for (int i = 0; i < 4; ++i) row.offset[i] = row.hit[i] = place[i];
    rows.push_back(row);
    ++k;
  }
  return BuildSkinFile(rows);
}

}  // namespace

// The HP and TP fills follow the party gauges' constants, whereas the flat pieces above repeat
// those colours as literals and must be changed by hand.
uint32_t SampleUiImageColour(uint32_t id) {
  switch (id) {
    case 98: case 99: case 100: case 109: case 110: case 111: return kStatusBarGroove;
    case 101: return kStatusBarHp;
    case 102: return 0xFFA8E8B8;
    case 103: return kStatusBarTp;
    case 104: return 0xFFA8C8F4;
    case 105: return 0xFFE06030;
    case 106: return 0xFFF4B898;
    case 107: return 0xFFE0C040;
    case 108: return 0xFFF4E4A0;
    default: return UiImageColour(id);
  }
}

void WriteStatusSkins(const ScratchFolder& folder, const std::string& relative) {
  // The buttons reach furthest, to x 396 and y 76, so another row of parts needs a taller canvas.
  ArtCanvas atlas(512, 80);
  folder.Write(relative + "/UI/statusinfobox.bcv", StatusInfoSkin(atlas));
  folder.Write(relative + "/UI/target.bcv", TargetSkin(atlas));
  folder.Write(relative + "/UI/systemmenu.bcv", SystemMenuSkin(atlas));
  folder.Write(relative + "/UI/gauge.bcv", GaugeSkin(atlas));
  folder.Write(relative + "/UI/image/sample_status.tga", atlas.Tga());
}

}  // namespace zorvtest
