/*
 * Paints window, button, list and check box graphics into one shared atlas and writes the skin
 * files that cut named parts from it. A builder paints a small ArtCanvas, Atlas::Add copies it
 * into a free place, and Skin turns that place into rows for BuildSkinFile. A skin file holds just
 * names and rectangles, so it can be written while the atlas is still filling. The atlas picture
 * itself has to be written after the last Add. WriteSkinArt keeps this order and shares one
 * WindowParts between three of the skins.
 */
#include "SampleSkinArt.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <algorithm>
#include <vector>

namespace zorvtest {

namespace {

using C = SampleSkinColours;

// This path goes into each row as the picture's name, so it has to match the file that
// WriteSkinArt writes at its end.
constexpr char kAtlasFile[] = "UI\\image\\sample_skin.tga";
constexpr uint32_t kInk = 0xFF2A1A0E, kGoldLight = 0xFFF0D08A, kGold = 0xFFC89A4A, kGoldDark = 0xFF7A5424;
constexpr uint32_t kCaptionTop = 0xFF5E3C24, kCaptionBottom = 0xFF2A180C;
constexpr uint32_t kClear = 0x00000000;

// The pictures laid out in rows, each with a one-pixel rim of its own edge
// pixels, so that linear sampling at a part's edge reads its own colours.
class Atlas {
 public:
  struct Place {
    int x, y;
  };
  // Copies a block with its rim to the next free place and returns the corner of the block itself,
  // inside the rim. Later changes to the block don't reach the atlas. The block needs at least one
  // pixel each way, because std::clamp demands a low bound not above the high one.
  Place Add(const ArtCanvas& block) {
    // A block that would pass x 512 opens a new row below the tallest block of the current one.
    // After the four window parts m_x is 68, and the 272-wide looks plate takes it to 342; the
    // next plate would need 342 + 274 = 616, so it starts a row at y 126. The rows together have
    // to stay within kHeight.
    if (m_x + block.Width() + 2 > kWidth) m_x = 0, m_y += m_rowHeight, m_rowHeight = 0;
    for (int y = -1; y <= block.Height(); ++y)
      for (int x = -1; x <= block.Width(); ++x)
        m_canvas.Set(m_x + 1 + x, m_y + 1 + y,
                     block.At(std::clamp(x, 0, block.Width() - 1), std::clamp(y, 0, block.Height() - 1)));
    const Place at{m_x + 1, m_y + 1};
    m_x += block.Width() + 2;
    m_rowHeight = std::max(m_rowHeight, block.Height() + 2);
    return at;
  }
  const ArtCanvas& Canvas() const { return m_canvas; }

 private:
  static constexpr int kWidth = 512, kHeight = 1024;
  ArtCanvas m_canvas{kWidth, kHeight};
  int m_x = 0, m_y = 0, m_rowHeight = 0;
};

struct Skin {
  std::vector<SkinPartRow> rows;
  // x and y count from the block's own corner; adding the place turns them into atlas pixels.
  void Part(const char* name, Atlas::Place at, int x, int y, int w, int h) {
    rows.push_back({name, kAtlasFile, {at.x + x, at.y + y, w, h}});
  }
  // A whole block as one part.
  void Whole(const char* name, Atlas::Place at, const ArtCanvas& block) {
    Part(name, at, 0, 0, block.Width(), block.Height());
  }
  // A block cut into left cap, middle and right cap.
  void Three(const char* const (&names)[3], Atlas::Place at, const ArtCanvas& block, int cap) {
    // The caps keep their width and the middle takes the rest: a 16-wide caption with cap 4 gives
    // 4, 8 and 4. The cap has to be less than half the block, or the middle has no width left.
    Part(names[0], at, 0, 0, cap, block.Height());
    Part(names[1], at, cap, 0, block.Width() - 2 * cap, block.Height());
    Part(names[2], at, block.Width() - cap, 0, cap, block.Height());
  }
  // A 12 x 12 block cut into the nine parts of 4 x 4 (the grip corner the same as the corner).
  void Nine(const char* const (&names)[10], Atlas::Place at) {
    // The order is that of the name lists: top row, left and right, bottom row, the grip corner,
    // then the centre. Both must change together.
    const int cells[10][2] = {{0, 0}, {4, 0}, {8, 0}, {0, 4}, {8, 4}, {0, 8}, {4, 8}, {8, 8}, {8, 8}, {4, 4}};
    // An empty name leaves its cell out, as the list box does for the grip corner.
    for (int i = 0; i < 10; ++i)
      if (names[i][0] != '\0') Part(names[i], at, cells[i][0], cells[i][1], 4, 4);
  }
};

// A bevelled frame of 4 pixels round a ground: ink, light gold, gold, dark gold.
ArtCanvas FrameBlock(uint32_t ground) {
  // The four rings sit at depth 0, 1, 2 and 3, which leaves pixels 4 to 7 as plain ground, exactly
  // the centre cell that Nine cuts out.
  ArtCanvas block(12, 12, ground);
  block.Bevel(0, 0, 12, 12, 1, kInk, kInk);
  block.Bevel(1, 1, 11, 11, 1, kGoldLight, kGoldDark);
  block.Bevel(2, 2, 10, 10, 1, kGold, kGold);
  block.Bevel(3, 3, 9, 9, 1, kGoldDark, ArtMix(ground, kGoldLight, 0.5f));
  return block;
}

// A raised face with rounded corners: lit above, shaded below, flat in its middle half.
ArtCanvas Face(int w, int h, uint32_t middle, uint32_t border) {
  ArtCanvas face(w, h, middle);
  // For a height of 24, h / 4 is 6: the light runs over rows 0 to 5, the shade over rows 18 to 23,
  // and rows 6 to 17 keep the middle colour inside the border.
  face.VerticalGradient(0, 0, w, h / 4, ArtMix(middle, 0xFFFFFFFF, 0.5f), middle);
  face.VerticalGradient(0, h - h / 4, w, h, middle, ArtShade(middle, 0.8f));
  face.FillRect(2, 1, w - 2, 2, ArtMix(middle, 0xFFFFFFFF, 0.7f));
  face.Bevel(0, 0, w, h, 1, border, border);
  // The corners go last, as the border would otherwise paint them again.
  for (int x : {0, w - 1})
    for (int y : {0, h - 1}) face.Set(x, y, kClear);
  return face;
}

// The four states of one button, kept as canvases so that Arrows can still paint on them before
// FaceSkin copies them into the atlas.
struct FaceSet {
  ArtCanvas up, down, resume, hover;
};

FaceSet Faces(int w, int h) {
  return {Face(w, h, C::kFaceUp, kInk), Face(w, h, C::kFacePressed, kInk),
          Face(w, h, ArtShade(C::kFacePressed, 1.2f), kInk), Face(w, h, C::kFaceHovered, 0xFFB07010)};
}

// A triangle pointing left or right on each face of the set.
void Arrows(FaceSet& set, bool right) {
  const auto arrow = [right](ArtCanvas& face, uint32_t colour) {
    const float cx = face.Width() / 2.0f, cy = face.Height() / 2.0f, s = 5.0f;
    const float tip = right ? cx + s : cx - s, back = right ? cx - s : cx + s;
    // On a 32 x 20 face the centre is (16, 10), so the right arrow has its tip at (21, 10) and its
    // back corners at (11, 5) and (11, 15); the left one is mirrored.
    face.FillPolygon({{back, cy - s}, {tip, cy}, {back, cy + s}}, colour);
  };
  arrow(set.up, 0xFF386D26);
  arrow(set.down, 0xFFFFFFFF);
  arrow(set.resume, 0xFFFFFFFF);
  arrow(set.hover, 0xFF386D26);
}

std::string FaceSkin(Atlas& atlas, const FaceSet& set) {
  Skin skin;
  skin.Whole("GW_IMG_ID_BTN_UP", atlas.Add(set.up), set.up);
  skin.Whole("GW_IMG_ID_BTN_DOWN", atlas.Add(set.down), set.down);
  skin.Whole("GW_IMG_ID_BTN_DOWNRESUME", atlas.Add(set.resume), set.resume);
  skin.Whole("GW_IMG_ID_BTN_HOVER", atlas.Add(set.hover), set.hover);
  return BuildSkinFile(skin.rows);
}

std::string CheckBoxSkin(Atlas& atlas) {
  constexpr int kSide = 14;
  ArtCanvas off(kSide, kSide, 0xFFFFFFFF);
  off.VerticalGradient(1, 1, kSide - 1, kSide - 1, 0xFFE4DCC8, 0xFFFFFFFF);
  off.Bevel(0, 0, kSide, kSide, 1, kInk, kInk);
  // The on and other canvases are made without a ground colour and carry just the mark, whereas
  // off and disabled are complete boxes.
  ArtCanvas on(kSide, kSide);
  on.Line(3, 7, 6, 10, 2.4f, 0xFF2E7A22);
  on.Line(6, 10, 11, 3, 2.4f, 0xFF2E7A22);
  ArtCanvas other(kSide, kSide);
  other.FillRect(3, 6, kSide - 3, 8, 0xFF2E7A22);
  ArtCanvas disabled(kSide, kSide, 0xFFC8C8C8);
  disabled.Bevel(0, 0, kSide, kSide, 1, 0xFF808080, 0xFF808080);
  Skin skin;
  skin.Whole("GW_IMG_ID_CHECKBOX_OFF", atlas.Add(off), off);
  skin.Whole("GW_IMG_ID_CHECKBOX_ON", atlas.Add(on), on);
  skin.Whole("GW_IMG_ID_CHECKBOX_OTHER", atlas.Add(other), other);
  skin.Whole("GW_IMG_ID_CHECKBOX_DISABLE", atlas.Add(disabled), disabled);
  return BuildSkinFile(skin.rows);
}

// Indexed as the cells in Nine, so the grip corner's name stands at 8 and the centre's at 9.
const char* const kBorder[10] = {"GW_IMG_IDX_BORDER_TL", "GW_IMG_IDX_BORDER_TT", "GW_IMG_IDX_BORDER_TR",
                                 "GW_IMG_IDX_BORDER_LL", "GW_IMG_IDX_BORDER_RR", "GW_IMG_IDX_BORDER_BL",
                                 "GW_IMG_IDX_BORDER_BB", "GW_IMG_IDX_BORDER_BR", "GW_IMG_IDX_BORDER_BR_NO_RESIZE",
                                 "GW_IMG_IDX_BORDER_CENTER"};

// The parts every title window shares: its frame, the caption bar (24 high, as drawn) and its button.
struct WindowParts {
  // Places in the atlas, found once in the constructor. The blocks beside them are kept because
  // Three and Whole need their sizes later.
  Atlas::Place frame, caption, button, panel;
  ArtCanvas captionBlock{16, 24}, buttonBlock{16, 16}, panelBlock{16, 64};

  explicit WindowParts(Atlas& atlas) {
    frame = atlas.Add(FrameBlock(C::kPanelTop));
    captionBlock.VerticalGradient(0, 0, 16, 24, kCaptionTop, kCaptionBottom);
    captionBlock.FillRect(1, 1, 15, 2, 0xFF8E6A44);
    captionBlock.Bevel(0, 0, 16, 24, 1, kInk, kInk);
    caption = atlas.Add(captionBlock);
    buttonBlock.FillEllipse(8, 8, 6, 6, kGold);
    buttonBlock.FillEllipse(8, 8, 4, 4, kCaptionBottom);
    button = atlas.Add(buttonBlock);
    // AddTo leaves the panel out: WriteSkinArt adds it under a filter name to the two skins that
    // use it.
    panelBlock.VerticalGradient(0, 0, 16, 64, C::kPanelTop, C::kPanelBottom);
    panel = atlas.Add(panelBlock);
  }
  // Adds rows and paints nothing, so the skins that call this share the same atlas pixels.
  void AddTo(Skin& skin) const {
    const char* const bar[3] = {"GW_IMG_IDX_CAPTION_BAR_LEFT", "GW_IMG_IDX_CAPTION_BAR_CENTER",
                                "GW_IMG_IDX_CAPTION_BAR_RIGHT"};
    skin.Three(bar, caption, captionBlock, 4);
    skin.Whole("GW_IMG_IDX_CAPTION_BAR_SYSBTN_DOMAIN", button, buttonBlock);
    skin.Nine(kBorder, frame);
  }
};

// A light plate with dark inset wells (from `top` down) for values beside their captions.
ArtCanvas LabelAndWells(int w, int h, int top, const std::vector<std::pair<int, int>>& wells) {
  ArtCanvas ground(w, h);
  ground.VerticalGradient(0, 0, w, h, 0xFFF8EED6, 0xFFE8D8B4);
  ground.Bevel(0, 0, w, h, 1, kGoldDark, kGoldDark);
  // A well leaves three rows of the plate below it: with h 124 and top 27 it covers rows 27 to
  // 120. Left and right are pixels of the plate, right exclusive.
  for (auto [left, right] : wells) {
    ground.FillRect(left, top, right, h - 3, C::kWell);
    ground.Bevel(left, top, right, h - 3, 1, 0xFF000000, kGold);
  }
  return ground;
}

std::string MakingSkin(Atlas& atlas, const WindowParts& window) {
  Skin skin;
  window.AddTo(skin);
  // The look rows: captions on the left, the values in a well from x 142 (the window's 150),
  // below the row of the sex's check boxes.
  const ArtCanvas looks = LabelAndWells(272, 124, 27, {{134, 234}});
  const ArtCanvas looks2 = LabelAndWells(272, 48, 3, {{134, 234}});
  // The numbers: two columns of caption and value.
  const ArtCanvas stats = LabelAndWells(272, 96, 3, {{96, 136}, {226, 266}});
  ArtCanvas face(104, 104);
  face.VerticalGradient(0, 0, 104, 104, 0xFFDCE8F4, 0xFF9AB0C8);
  face.Bevel(0, 0, 104, 104, 2, kGoldDark, kGoldLight);
  ArtCanvas mark(64, 64);
  for (int r = 30; r >= 24; r -= 6) mark.FillEllipse(32, 32, float(r), float(r), 0x30C89A4A);
  mark.FillEllipse(32, 32, 18, 18, kClear);
  skin.Whole("GW_IMG_IDX_CM_STATUS_BG1", atlas.Add(looks), looks);
  skin.Whole("GW_IMG_IDX_CM_STATUS_BG1_2", atlas.Add(looks2), looks2);
  skin.Whole("GW_IMG_IDX_CM_STATUS_BG2", atlas.Add(stats), stats);
  skin.Whole("GW_IMG_IDX_CM_FACE_BG", atlas.Add(face), face);
  skin.Whole("GW_IMG_IDX_CM_MARK", atlas.Add(mark), mark);
  // The name's edit sits on a white bar inside a framed box.
  ArtCanvas nameBar(16, 20, 0xFFFFFFFF);
  nameBar.Bevel(0, 0, 16, 20, 1, 0xFF8A7A5A, 0xFFE8E0CC);
  // Placed once for both name lists, so a change to this bar shows in both.
  const Atlas::Place bar = atlas.Add(nameBar);
  const char* const name1[3] = {"GW_IMG_IDX_CM_NAME_BK1_L", "GW_IMG_IDX_CM_NAME_BK1_C", "GW_IMG_IDX_CM_NAME_BK1_R"};
  const char* const name2[3] = {"GW_IMG_IDX_CM_NAME_BK2_L", "GW_IMG_IDX_CM_NAME_BK2_C", "GW_IMG_IDX_CM_NAME_BK2_R"};
  skin.Three(name1, bar, nameBar, 4);
  skin.Three(name2, bar, nameBar, 4);
  const char* const box[10] = {"GW_IMG_IDX_CM_BOX1_TL", "GW_IMG_IDX_CM_BOX1_TT", "GW_IMG_IDX_CM_BOX1_TR",
                               "GW_IMG_IDX_CM_BOX1_LL", "GW_IMG_IDX_CM_BOX1_RR", "GW_IMG_IDX_CM_BOX1_BL",
                               "GW_IMG_IDX_CM_BOX1_BB", "GW_IMG_IDX_CM_BOX1_BR", "GW_IMG_IDX_CM_BOX1_BR_NO_RESIZE",
                               "GW_IMG_IDX_CM_BOX1_BC"};
  skin.Nine(box, atlas.Add(FrameBlock(0xFFF4E8CC)));
  const ArtCanvas clear(4, 4);
  skin.Whole("GW_IMG_IDX_CM_FILTER", atlas.Add(clear), clear);
  ArtCanvas title = Face(268, 40, kCaptionTop, kInk);
  title.Bevel(3, 3, 265, 37, 1, kGold, kGold);
  const std::string word = "NEW CHARACTER";
  // The width is measured at the scale the word is drawn in, 2, and half of what is left of 268
  // goes before it, which centres the word.
  title.Lettering((268 - ArtCanvas::LetteringWidth(word, 2)) / 2, 13, word, 2, kGoldLight);
  skin.Whole("GW_IMG_IDX_CM_TITLE", atlas.Add(title), title);
  ArtCanvas born = Face(24, 24, C::kFaceUp, kGoldDark);
  const char* const bornBar[3] = {"GW_IMG_IDX_CM_BORNSEL_BK_L", "GW_IMG_IDX_CM_BORNSEL_BK_C",
                                  "GW_IMG_IDX_CM_BORNSEL_BK_R"};
  skin.Three(bornBar, atlas.Add(born), born, 6);
  return BuildSkinFile(skin.rows);
}

// A character slot: a framed panel, a dark caption bar, the figure's alcove,
// a light plate for the texts, and a gold rim round the chosen slot.
std::string SlotSkin(Atlas& atlas) {
  Skin skin;
  ArtCanvas panel(24, 184);
  panel.VerticalGradient(0, 0, 24, 184, 0xFFE8DCC0, 0xFFC8B48C);
  panel.Bevel(0, 0, 24, 184, 1, kInk, kInk);
  panel.Bevel(1, 1, 23, 183, 1, kGoldLight, kGoldDark);
  const char* const border[3] = {"GW_IMG_IDX_CS_BORDER_L", "GW_IMG_IDX_CS_BORDER_C", "GW_IMG_IDX_CS_BORDER_R"};
  skin.Three(border, atlas.Add(panel), panel, 6);
  // Both caption bars share shape, cap and gold line, which lies on row 34, just above the
  // border's row 35; they differ in colour and names.
  const auto captionBar = [&](const char* const (&names)[3], uint32_t colour) {
    ArtCanvas bar = Face(24, 36, colour, kInk);
    bar.FillRect(2, 34, 22, 35, kGold);
    skin.Three(names, atlas.Add(bar), bar, 6);
  };
  const char* const chosen[3] = {"GW_IMG_IDX_CS_CAPTION1_L", "GW_IMG_IDX_CS_CAPTION1_C", "GW_IMG_IDX_CS_CAPTION1_R"};
  const char* const other[3] = {"GW_IMG_IDX_CS_CAPTION2_L", "GW_IMG_IDX_CS_CAPTION2_C", "GW_IMG_IDX_CS_CAPTION2_R"};
  captionBar(chosen, 0xFF6A2A10);
  captionBar(other, kCaptionBottom);
  ArtCanvas alcove(136, 144);
  alcove.VerticalGradient(0, 0, 136, 144, 0xFF9CC0E0, 0xFFE8F0F4);
  alcove.FillEllipse(68, 120, 60, 14, 0xFF7AA060);
  alcove.Bevel(0, 0, 136, 144, 2, kGoldDark, kGoldLight);
  // Placed once and named twice: both marks show the same alcove.
  const Atlas::Place at = atlas.Add(alcove);
  skin.Whole("GW_IMG_IDX_CS_MARK1", at, alcove);
  skin.Whole("GW_IMG_IDX_CS_MARK2", at, alcove);
  ArtCanvas plate(24, 120);
  plate.VerticalGradient(0, 0, 24, 120, 0xFFFCF6E6, 0xFFF0E2C2);
  plate.Bevel(0, 0, 24, 120, 1, kGoldDark, kGoldLight);
  const char* const status[3] = {"GW_IMG_IDX_CS_STATUS_L", "GW_IMG_IDX_CS_STATUS_C", "GW_IMG_IDX_CS_STATUS_R"};
  skin.Three(status, atlas.Add(plate), plate, 6);
  const ArtCanvas clear(4, 4);
  skin.Whole("GW_IMG_IDX_CS_FILTER", atlas.Add(clear), clear);
  ArtCanvas rim(24, 151);
  // The rim is 3 pixels thick and the caps are 6 wide, so the upright bars lie wholly in the caps
  // and the middle holds just the top and bottom bars.
  rim.Bevel(0, 0, 24, 151, 3, 0xFFFFC040, 0xFFFFC040);
  const char* const glow[3] = {"GW_IMG_IDX_CS_FILTER_NS_L", "GW_IMG_IDX_CS_FILTER_NS_C", "GW_IMG_IDX_CS_FILTER_NS_R"};
  skin.Three(glow, atlas.Add(rim), rim, 6);
  return BuildSkinFile(skin.rows);
}

std::string ListSkin(Atlas& atlas) {
  Skin skin;
  ArtCanvas sunken(12, 12, 0xFFFFFCF4);
  sunken.Bevel(0, 0, 12, 12, 1, kGoldDark, kGoldLight);
  sunken.Bevel(1, 1, 11, 11, 1, 0xFFB8A88A, 0xFFFFFCF4);
  const char* const frame[10] = {"GW_IMG_IDX_LISTBOX_TL", "GW_IMG_IDX_LISTBOX_TT", "GW_IMG_IDX_LISTBOX_TR",
                                 "GW_IMG_IDX_LISTBOX_LL", "GW_IMG_IDX_LISTBOX_RR", "GW_IMG_IDX_LISTBOX_BL",
                                 "GW_IMG_IDX_LISTBOX_BB", "GW_IMG_IDX_LISTBOX_BR", "",
                                 "GW_IMG_IDX_LISTBOX_BC"};
  skin.Nine(frame, atlas.Add(sunken));
  const ArtCanvas clear(4, 4);
  skin.Whole("GW_IMG_IDX_LISTBOX_FILTER", atlas.Add(clear), clear);
  return BuildSkinFile(skin.rows);
}

}  // namespace

void WriteSkinArt(const ScratchFolder& folder, const std::string& relative) {
  const std::string ui = relative + "/UI/";
  Atlas atlas;
  const WindowParts window(atlas);
  Skin box;
  window.AddTo(box);
  box.Whole("GW_IMG_IDX_MB_FILTER", window.panel, window.panelBlock);
  folder.Write(ui + "ttlfrm0.bcv", BuildSkinFile(box.rows));
  folder.Write(ui + "ttlfrm1.bcv", MakingSkin(atlas, window));
  folder.Write(ui + "ttlfrm2.bcv", SlotSkin(atlas));
  Skin inner;
  window.AddTo(inner);
  ArtCanvas mark(16, 16);
  mark.FillPolygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}}, kGold);
  inner.Whole("GW_IMG_IDX_TTL_MARK", atlas.Add(mark), mark);
  inner.Whole("GW_IMG_IDX_TTL_FILTER", window.panel, window.panelBlock);
  folder.Write(ui + "ttlfrm3.bcv", BuildSkinFile(inner.rows));
  folder.Write(ui + "ttlfrm4.bcv", ListSkin(atlas));
  folder.Write(ui + "btn02.bcv", FaceSkin(atlas, Faces(100, 24)));
  FaceSet previous = Faces(32, 20), next = Faces(32, 20);
  // The arrows have to be painted before FaceSkin, which copies the faces as they are then.
  Arrows(previous, false);
  Arrows(next, true);
  folder.Write(ui + "btn03.bcv", FaceSkin(atlas, previous));
  folder.Write(ui + "btn04.bcv", FaceSkin(atlas, next));
  folder.Write(ui + "btn05.bcv", FaceSkin(atlas, Faces(146, 32)));
  folder.Write(ui + "chkbox02.bcv", CheckBoxSkin(atlas));
  folder.Write(ui + "image/sample_skin.tga", atlas.Canvas().Tga());
}

}  // namespace zorvtest
