/*
 * Paints the pieces of four battle skins into one shared atlas and writes the skin files that cut
 * them out again. Each builder draws in its own band of rows and returns its finished skin file:
 * the shortcut bar above row 32, the battle panel from 40 to 117, the deck from 120 to 170, the
 * skill name ribbons from 176 to 280. The bands must not overlap, as a later builder would paint
 * over an earlier one's pieces. The picture is encoded last, when everything has been drawn.
 */
#include "SampleBattleBarSkins.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

// The path as the skin rows carry it, with backslashes; it must name the same file that
// WriteBattleBarSkins writes with slashes.
constexpr char kAtlas[] = "UI\\image\\sample_battlebar.tga";
constexpr uint32_t kPanel = 0xFF3A3228, kPanelLight = 0xFF6A5A44, kPanelDark = 0xFF1E1812;
constexpr uint32_t kInk = 0xFFF0E0B0;

// Only describes a rectangle of the atlas, given as corner and size; the painting is done
// separately. The row's remaining members keep their defaults.
SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// A piece of the atlas filled and bevelled at (x, y), w x h.
SkinPartRow Panel(ArtCanvas& atlas, const char* name, int x, int y, int w, int h, uint32_t fill) {
  // The canvas takes two corners where the row takes a size, hence the sums.
  atlas.FillRect(x, y, x + w, y + h, fill);
  if (w > 4 && h > 4) atlas.Bevel(x, y, x + w, y + h, 1, kPanelLight, kPanelDark);
  return Row(name, x, y, w, h);
}

// A part drawn at (left, top) of the client, w x h, for a client of cw x ch.
SkinPartRow Placed(SkinPartRow row, int left, int top, int w, int h, int cw, int ch) {
  // The last two values are measured from the client's right and bottom edges and are negative
  // inside it. The upper arrow at (293, 4), 16 x 18 in 312 x 46, gets 293, 4, -3, -24.
  const int place[4] = {left, top, left + w - cw, top + h - ch};
  // The hit area gets the same values, so the part reacts exactly where it is drawn.
  for (int i = 0; i < 4; ++i) row.offset[i] = row.hit[i] = place[i];
  return row;
}

std::string ShortcutSkin(ArtCanvas& atlas) {
  constexpr int kBarW = 312, kBarH = 46;
  std::vector<SkinPartRow> rows;
  atlas.FillRect(0, 0, 16, 18, kPanel);
  // The tip at y 3 lies above the base at y 14, so this one points up; the next has its tip at the
  // bottom.
  atlas.FillPolygon({{8, 3}, {14, 14}, {2, 14}}, kInk);
  rows.push_back(Placed(Row("GW_IMG_SCUT_ARROW_UP", 0, 0, 16, 18), 293, 4, 16, 18, kBarW, kBarH));
  atlas.FillRect(16, 0, 32, 18, kPanel);
  atlas.FillPolygon({{24, 15}, {30, 4}, {18, 4}}, kInk);
  rows.push_back(Placed(Row("GW_IMG_SCUT_ARROW_DOWN", 16, 0, 16, 18), 293, 24, 16, 18, kBarW, kBarH));
  rows.push_back(Panel(atlas, "GW_IMG_SCUT_BK", 32, 0, 32, 32, kPanel));
  rows.push_back(Panel(atlas, "GW_IMG_SCUT_ICONBK", 64, 0, 32, 32, 0xFF241E18));
  return BuildSkinFile(rows);
}

std::string BattlePanelSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  // The frame: corners 8 x 8, edges and centre 8 x 8 cells in row 40.
  const char* frame[] = {"GW_IMG_BTL_BK_TL", "GW_IMG_BTL_BK_TT", "GW_IMG_BTL_BK_TR",
                         "GW_IMG_BTL_BK_LL", "GW_IMG_BTL_BK_CENTER", "GW_IMG_BTL_BK_RR",
                         "GW_IMG_BTL_BK_BL", "GW_IMG_BTL_BK_BB", "GW_IMG_BTL_BK_BR"};
  // The position in the name list fixes the cell: the centre is entry 4 and so lies at x 32, the
  // only cell in the darker fill.
  for (int i = 0; i < 9; ++i) {
    const int x = 8 * i, y = 40;
    atlas.FillRect(x, y, x + 8, y + 8, i == 4 ? kPanel : kPanelLight);
    rows.push_back(Row(frame[i], x, y, 8, 8));
  }
  // Three-part backings and the switch buttons, 8 x 16 cells in row 48.
  const struct {
    const char* name;
    uint32_t colour;
  } strips[] = {{"GW_IMG_BTL_COMBO_BK_L", 0xFF2A241C}, {"GW_IMG_BTL_COMBO_BK_C", 0xFF2A241C},
                {"GW_IMG_BTL_COMBO_BK_R", 0xFF2A241C}, {"GW_IMG_BTL_TIMER_BK_L", 0xFF181410},
                {"GW_IMG_BTL_TIMER_BK_C", 0xFF181410}, {"GW_IMG_BTL_TIMER_BK_R", 0xFF181410},
                {"GW_IMG_BTL_KEISEN_YOKO", kPanelLight}, {"GW_IMG_BTL_KEISEN_TATE", kPanelLight},
                {"GW_IMG_BTL_BOXBK_L", 0xFF2E3A2A},    {"GW_IMG_BTL_BOXBK_C", 0xFF2E3A2A},
                {"GW_IMG_BTL_BOXBK_R", 0xFF2E3A2A},    {"GW_IMG_BTL_BTNOFF_L", 0xFF504438},
                {"GW_IMG_BTL_BTNOFF_C", 0xFF504438},   {"GW_IMG_BTL_BTNOFF_R", 0xFF504438},
                {"GW_IMG_BTL_BTNON_L", 0xFF8A6A30},    {"GW_IMG_BTL_BTNON_C", 0xFF8A6A30},
                {"GW_IMG_BTL_BTNON_R", 0xFF8A6A30}};
  int x = 0;
  // Seventeen strips of 8 pixels end at x 136. A new entry moves those behind it, which does no
  // harm because each row is made from the same x as its painting.
  for (const auto& strip : strips) {
    atlas.FillRect(x, 48, x + 8, 64, strip.colour);
    rows.push_back(Row(strip.name, x, 48, 8, 16));
    x += 8;
  }
  // The round switch faces, 40 x 40 in row 64.
  const struct {
    const char* name;
    uint32_t ring, face;
  } rounds[] = {{"GW_IMG_BTL_MARUBTN_BASE", 0xFF6A5A44, 0xFF2A241C},
                {"GW_IMG_BTL_AUTOBTN_ON", 0x00000000, 0xFF40C060},
                {"GW_IMG_BTL_AUTOBTN_OFF", 0x00000000, 0xFF405040},
                {"GW_IMG_BTL_RELIEFREQBTN_OFF", 0x00000000, 0xFF504040},
                {"GW_IMG_BTL_RELIEFREQBTN_ON", 0x00000000, 0xFFE06040}};
  x = 0;
  for (const auto& round : rounds) {
    // A ring colour of 0 means no ring. The centre is the middle of the 40 x 40 cell, 64 + 20 =
    // 84. The face is drawn after the ring and covers its inside, leaving a rim 5 pixels wide.
    if (round.ring != 0) atlas.FillEllipse(x + 20.0f, 84.0f, 19.0f, 19.0f, round.ring);
    atlas.FillEllipse(x + 20.0f, 84.0f, 14.0f, 14.0f, round.face);
    rows.push_back(Row(round.name, x, 64, 40, 40));
    x += 40;
  }
  // The list labels, lettered, 54 x 13 in row 104.
  const struct {
    const char* name;
    const char* text;
    uint32_t colour;
  } labels[] = {{"GW_IMG_BTL_INFO_AI_ON", "AUTO", 0xFF60E080},     {"GW_IMG_BTL_INFO_AI_OFF", "AUTO", 0xFF808080},
                {"GW_IMG_BTL_INFO_CMDTECH_ON", "TECH", 0xFF60E080}, {"GW_IMG_BTL_INFO_CMDTECH_OFF", "TECH", 0xFF808080},
                {"GW_IMG_BTL_INFO_CMDTGT_ON", "AIM", 0xFF60E080},   {"GW_IMG_BTL_INFO_CMDTGT_OFF", "AIM", 0xFF808080}};
  x = 0;
  // Six labels of 54 pixels end at x 324, and row 117 is their lower edge, clear of the deck's
  // pieces from 120 on.
  for (const auto& label : labels) {
    atlas.FillRect(x, 104, x + 54, 117, 0xC0181410);
    atlas.Lettering(x + 2, 107, label.text, 1, label.colour);
    rows.push_back(Row(label.name, x, 104, 54, 13));
    x += 54;
  }
  return BuildSkinFile(rows);
}

std::string DeckSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  rows.push_back(Panel(atlas, "GW_IMG_DECK_BK", 0, 120, 40, 50, 0xFF201A14));
  const char* open[] = {"GW_IMG_DECK_BK1", "GW_IMG_DECK_BK2", "GW_IMG_DECK_BK3", "GW_IMG_DECK_BK4", "GW_IMG_DECK_BK5",
                        "GW_IMG_DECK_BK6", "GW_IMG_DECK_BK7", "GW_IMG_DECK_BK8", "GW_IMG_DECK_BK9"};
  for (int i = 0; i < 9; ++i) {
    // Column 0 holds the piece painted above, so these run from x 40 to 400, where the connecting
    // strip begins.
    const int x = 40 * (i + 1);
    rows.push_back(Panel(atlas, open[i], x, 120, 40, 50, 0xFF4A4030));
    // Counting up from '1' gives a single digit only as far as 9, which is just the number of
    // pieces.
    atlas.Lettering(x + 16, 158, std::string(1, char('1' + i)), 1, kInk);
  }
  atlas.FillRect(400, 124, 440, 134, 0xFFE0B040);
  rows.push_back(Row("GW_IMG_DECK_RENKETSU", 400, 124, 40, 10));
  return BuildSkinFile(rows);
}

std::string SkillNameSkin(ArtCanvas& atlas) {
  std::vector<SkinPartRow> rows;
  const struct {
    const char* side[3];
    uint32_t colour;
    // Top row of the ribbon. With 48 rows each they end at 224 and 280, inside the atlas height of
    // 288.
    int y;
  } ribbons[] = {{{"GW_IMG_BTLSKILL_PLY_L", "GW_IMG_BTLSKILL_PLY_C", "GW_IMG_BTLSKILL_PLY_R"}, 0xE0305090, 176},
                 {{"GW_IMG_BTLSKILL_ENE_L", "GW_IMG_BTLSKILL_ENE_C", "GW_IMG_BTLSKILL_ENE_R"}, 0xE0903030, 232}};
  for (const auto& ribbon : ribbons) {
    const int y = ribbon.y;
    // The fifth point cuts a notch 24 pixels deep into the left side. The right-hand piece has the
    // same notch mirrored, and both end in a straight edge where they meet the plain middle piece,
    // at x 80 and x 112.
    atlas.FillPolygon({{0, float(y)}, {80, float(y)}, {80, float(y + 48)}, {0, float(y + 48)}, {24, float(y + 24)}},
                      ribbon.colour);
    rows.push_back(Row(ribbon.side[0], 0, y, 80, 48));
    atlas.FillRect(80, y, 112, y + 48, ribbon.colour);
    rows.push_back(Row(ribbon.side[1], 80, y, 32, 48));
    atlas.FillPolygon({{112, float(y)}, {192, float(y)}, {168, float(y + 24)}, {192, float(y + 48)},
                       {112, float(y + 48)}},
                      ribbon.colour);
    rows.push_back(Row(ribbon.side[2], 112, y, 80, 48));
  }
  return BuildSkinFile(rows);
}

}  // namespace

void WriteBattleBarSkins(const ScratchFolder& folder, const std::string& relative) {
  // Must hold the rightmost piece, ending at x 440, and the lowest, ending at y 280.
  ArtCanvas atlas(512, 288);
  folder.Write(relative + "/UI/scut.bcv", ShortcutSkin(atlas));
  folder.Write(relative + "/UI/btlui.bcv", BattlePanelSkin(atlas));
  folder.Write(relative + "/UI/skilldeck.bcv", DeckSkin(atlas));
  folder.Write(relative + "/UI/btlskillname.bcv", SkillNameSkin(atlas));
  // Has to stay behind the four builders: they paint while they build their rows, and a picture
  // taken earlier would lack the later pieces.
  folder.Write(relative + "/UI/image/sample_battlebar.tga", atlas.Tga());
}

}  // namespace zorvtest
