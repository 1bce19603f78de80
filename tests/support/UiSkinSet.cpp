/*
 * Builds the skin files that say, for each named part of the stock controls and title screens,
 * which rectangle of which texture it is. A list of parts is gathered for each file, Skin asks a
 * cut function where every part lies and passes the rows to BuildSkinFile, and the writers store
 * the result below the given folder. Title parts first go through TitleSkinCell, because some of
 * their ids have no painted cell of their own. Only WriteButtonFaces paints its texture itself;
 * the other skins refer to test_pieces.tga, which WriteUiTextureSet has to write below the same
 * folder.
 */
#include "UiSkinSet.h"

#include "SkinFileWriter.h"
#include "TgaWriter.h"
#include "UiTextureSet.h"

#include <functional>
#include <vector>

namespace zorvtest {

namespace {

using S = ControlSkinSizes;

// The id only steers the cut, and through it the colour. The row handed on carries the name, the
// texture and the rectangle, so different files can use the same id for different names.
struct Part {
  const char* name;
  uint32_t id;
  SIZE size;
};

// A part's texture and where in it the part lies.
struct Cut {
  const char* file;
  POINT at;
};

// Keeps the order of the list and asks for one cut per part, so the same part lists work with any
// texture layout.
std::string Skin(const std::vector<Part>& parts, const std::function<Cut(uint32_t)>& cut) {
  std::vector<SkinPartRow> rows;
  for (const Part& p : parts) {
    const Cut c = cut(p.id);
    // The rectangle is a corner with width and height, not right and bottom: id 145 at 16 x 16 in
    // the piece texture gives {28, 220, 16, 16}.
    rows.push_back({p.name, c.file, {int(c.at.x), int(c.at.y), int(p.size.cx), int(p.size.cy)}});
  }
  return BuildSkinFile(rows);
}

// Parts cut from their own ids' cells of the test piece texture.
std::string Skin(const std::vector<Part>& parts) {
  // A cell is painted as one 16 x 16 block, so a part up to that size shows a single colour; a
  // larger one would reach into the gap between cells.
  return Skin(parts, [](uint32_t id) { return Cut{"UI\\image\\test_pieces.tga", TestPieceCorner(id)}; });
}

// The three pieces of a face: left cap, middle, right cap.
void AddThree(std::vector<Part>* parts, const char* (&names)[3], uint32_t first) {
  // Uses three consecutive ids, so callers space their first ids by three: 148 covers 148 to 150,
  // and the next face starts at 151.
  parts->push_back({names[0], first, S::kCap});
  parts->push_back({names[1], first + 1, S::kMiddle});
  parts->push_back({names[2], first + 2, S::kCap});
}

}  // namespace

void WriteControlSkins(const ScratchFolder& folder, const std::string& relative) {
  // The one folder of the UI's files: the code names it "ui" and "UI", and the file system finds either
  // only while no second folder differs from it in case alone.
  const std::string ui = relative + "/UI/";
  // The ids jump from 147 to 160 because 148 to 159 belong to the three-piece faces of
  // button3.bcv.
  folder.Write(ui + "button.bcv", Skin({{"GW_IMG_ID_BTN_UP", 144, S::kFace},
                                        {"GW_IMG_ID_BTN_DOWN", 145, S::kFace},
                                        {"GW_IMG_ID_BTN_DOWNRESUME", 146, S::kFace},
                                        {"GW_IMG_ID_BTN_HOVER", 147, S::kFace},
                                        {"GW_IMG_ID_BTN_NUMINPUT_ON", 160, S::kFace},
                                        {"GW_IMG_ID_BTN_NUMINPUT_OFF", 161, S::kFace},
                                        {"GW_IMG_ID_BTN_ARROWDOWN_ON", 162, S::kFace},
                                        {"GW_IMG_ID_BTN_ARROWDOWN_OFF", 163, S::kFace},
                                        {"GW_IMG_ID_BTN_ARROWUP_ON", 164, S::kFace},
                                        {"GW_IMG_ID_BTN_ARROWUP_OFF", 165, S::kFace}}));
  // One list collects the four states, twelve parts in all, and is written as a single file.
  std::vector<Part> three;
  const char* up[3] = {"GW_IMG_ID_BTN_UP_3_L", "GW_IMG_ID_BTN_UP_3_C", "GW_IMG_ID_BTN_UP_3_R"};
  const char* down[3] = {"GW_IMG_ID_BTN_DOWN_3_L", "GW_IMG_ID_BTN_DOWN_3_C", "GW_IMG_ID_BTN_DOWN_3_R"};
  const char* resume[3] = {"GW_IMG_ID_BTN_DOWNRESUME_3_L", "GW_IMG_ID_BTN_DOWNRESUME_3_C",
                           "GW_IMG_ID_BTN_DOWNRESUME_3_R"};
  const char* hover[3] = {"GW_IMG_ID_BTN_HOVER_3_L", "GW_IMG_ID_BTN_HOVER_3_C", "GW_IMG_ID_BTN_HOVER_3_R"};
  AddThree(&three, up, 148);
  AddThree(&three, down, 151);
  AddThree(&three, resume, 154);
  AddThree(&three, hover, 157);
  folder.Write(ui + "button3.bcv", Skin(three));
  // Ids start again at 144. Within this file the box images take 144 to 147 and the push-like
  // faces 148 to 153, so no two of its parts share a colour.
  std::vector<Part> check{{"GW_IMG_ID_CHECKBOX_OFF", 144, S::kBox},
                          {"GW_IMG_ID_CHECKBOX_ON", 145, S::kBox},
                          {"GW_IMG_ID_CHECKBOX_OTHER", 146, S::kBox},
                          {"GW_IMG_ID_CHECKBOX_DISABLE", 147, S::kBox}};
  const char* pushOff[3] = {"GW_IMG_ID_CHECKBOX_PUSHLIKE_OFF_L", "GW_IMG_ID_CHECKBOX_PUSHLIKE_OFF_C",
                            "GW_IMG_ID_CHECKBOX_PUSHLIKE_OFF_R"};
  const char* pushOn[3] = {"GW_IMG_ID_CHECKBOX_PUSHLIKE_ON_L", "GW_IMG_ID_CHECKBOX_PUSHLIKE_ON_C",
                           "GW_IMG_ID_CHECKBOX_PUSHLIKE_ON_R"};
  AddThree(&check, pushOff, 148);
  AddThree(&check, pushOn, 151);
  folder.Write(ui + "checkboxctrl.bcv", Skin(check));
  folder.Write(ui + "radiobtnctrl.bcv", Skin({{"GW_IMG_ID_RADIOBUTTON_OFF", 144, S::kBox},
                                              {"GW_IMG_ID_RADIOBUTTON_ON", 145, S::kBox}}));
  // Sizes vary down to 1 x 4 for the inner scale mark, but each part still fits the painted block
  // of its cell.
  folder.Write(ui + "sliderctrl.bcv", Skin({{"GW_IMG_ID_SLIDER_BASE_L", 144, S::kSliderEnd},
                                            {"GW_IMG_ID_SLIDER_BASE_C", 145, S::kSliderMiddle},
                                            {"GW_IMG_ID_SLIDER_BASE_R", 146, S::kSliderEnd},
                                            {"GW_IMG_ID_SLIDER_CURSOR", 147, S::kSliderThumb},
                                            {"GW_IMG_ID_SLIDER_SCALE_L", 148, S::kScaleEnd},
                                            {"GW_IMG_ID_SLIDER_SCALE_S", 149, S::kScaleInner}}));
  std::vector<Part> combo{{"GW_IMG_ID_COMBOBOX_BTN_OFF", 144, S::kDropButton},
                          {"GW_IMG_ID_COMBOBOX_BTN_ON", 145, S::kDropButton}};
  const char* frame[] = {"GW_IMG_IDX_BORDER_TL",    "GW_IMG_IDX_BORDER_TT", "GW_IMG_IDX_BORDER_TR",
                         "GW_IMG_IDX_BORDER_LL",    "GW_IMG_IDX_BORDER_RR", "GW_IMG_IDX_BORDER_BL",
                         "GW_IMG_IDX_BORDER_BB",    "GW_IMG_IDX_BORDER_BR", "GW_IMG_IDX_BORDER_BR_NO_RESIZE",
                         "GW_IMG_IDX_BORDER_CENTER"};
  // The frame does not continue from 145 but takes cells 7 to 16: frame[0] gets 7 and the centre,
  // frame[9], gets 16. The bound has to match the length of the name array.
  for (uint32_t i = 0; i < 10; ++i) combo.push_back({frame[i], 7 + i, S::kFramePart});
  folder.Write(ui + "comboboxctrl.bcv", Skin(combo));
}

// Ids of different files may share a cell, but no two parts of one title skin do: 2 and 170 both
// give 37, yet 170 occurs only in ttlfrm2.bcv, which has no window frame. A new part has to keep
// to this, or two parts of a file can no longer be told apart by colour.
uint32_t TitleSkinCell(uint32_t id) {
  if ((id >= 7 && id <= 16) || (id >= 144 && id <= 165)) return id;
  switch (id) {
    case 2:
    case 3:
    case 4:
      // The caption bar's 2, 3 and 4 give 37, 38 and 39, and the system button's image, 6, takes
      // the next cell, 40.
      return 37 + (id - 2);
    case 6:
      return 40;
    default:
      break;
  }
  // Goes on after the caption's cells, 166 giving 41 and 169 giving 44, since ttlfrm1.bcv holds
  // both groups.
  if (id >= 166 && id <= 169) return 41 + (id - 166);
  // Starts over at 37, so 170 to 187 fill cells 37 to 54.
  if (id >= 170 && id <= 187) return 37 + (id - 170);
  // Gives 45 to 47, clear of the window frame's 37 to 40 in the same files.
  if (id >= 188 && id <= 190) return 45 + (id - 188);
  // 191 gives 7 and 199 gives 15; the list's filter, 200, gives 16.
  return 7 + (id - 191) % 10;  // the list's frame
}

namespace {

constexpr SIZE kTitleFramePart{4, 4}, kTitleBarEnd{4, 16}, kTitleBarMiddle{8, 16}, kTitleImage{16, 16};

std::string TitleSkin(const std::vector<Part>& parts) {
  // Only the cell is remapped; each part keeps its name and size.
  return Skin(parts, [](uint32_t id) { return Cut{"UI\\image\\test_pieces.tga", TestPieceCorner(TitleSkinCell(id))};
  });
}

// The frame parts of a box, in the order of their ids; the corner without grip (the ninth name) only when asked.
void AddTitleFrame(std::vector<Part>* parts, const char* const (&names)[10], uint32_t first, bool withGrip) {
  // The id advances only for names that are taken. Without the grip corner the tenth name gets
  // first + 8, so a list starting at 191 ends at 199 and leaves 200 for its filter.
  uint32_t id = first;
  for (int i = 0; i < 10; ++i) {
    if (i == 8 && !withGrip) continue;
    parts->push_back({names[i], id++, kTitleFramePart});
  }
}

// A bar's ends and middle.
void AddTitleBar(std::vector<Part>* parts, const char* (&names)[3], uint32_t first) {
  parts->push_back({names[0], first, kTitleBarEnd});
  parts->push_back({names[1], first + 1, kTitleBarMiddle});
  parts->push_back({names[2], first + 2, kTitleBarEnd});
}

// The parts that ttlfrm0, ttlfrm1 and ttlfrm3 have in common, with ids 2 to 4 and 6 to 16. Each
// caller gets its own list and appends to it.
std::vector<Part> TitleWindowFrame() {
  std::vector<Part> parts;
  const char* caption[3] = {"GW_IMG_IDX_CAPTION_BAR_LEFT", "GW_IMG_IDX_CAPTION_BAR_CENTER",
                            "GW_IMG_IDX_CAPTION_BAR_RIGHT"};
  AddTitleBar(&parts, caption, 2);
  parts.push_back({"GW_IMG_IDX_CAPTION_BAR_SYSBTN_DOMAIN", 6, kTitleImage});
  const char* const border[10] = {"GW_IMG_IDX_BORDER_TL", "GW_IMG_IDX_BORDER_TT", "GW_IMG_IDX_BORDER_TR",
                                  "GW_IMG_IDX_BORDER_LL", "GW_IMG_IDX_BORDER_RR", "GW_IMG_IDX_BORDER_BL",
                                  "GW_IMG_IDX_BORDER_BB", "GW_IMG_IDX_BORDER_BR", "GW_IMG_IDX_BORDER_BR_NO_RESIZE",
                                  "GW_IMG_IDX_BORDER_CENTER"};
  AddTitleFrame(&parts, border, 7, true);
  return parts;
}

}  // namespace

void WriteTitleSkins(const ScratchFolder& folder, const std::string& relative) {
  const std::string ui = relative + "/UI/";
  std::vector<Part> box = TitleWindowFrame();
  box.push_back({"GW_IMG_IDX_MB_FILTER", 190, kTitleImage});
  folder.Write(ui + "ttlfrm0.bcv", TitleSkin(box));
  std::vector<Part> make = TitleWindowFrame();
  const char* grounds[] = {"GW_IMG_IDX_CM_STATUS_BG1", "GW_IMG_IDX_CM_STATUS_BG1_2", "GW_IMG_IDX_CM_STATUS_BG2",
                           "GW_IMG_IDX_CM_FACE_BG", "GW_IMG_IDX_CM_MARK"};
  // From here the ids of this skin run on without a gap: 144 to 148, bars from 149 and 152, the
  // box from 155, then 165, 166 and a last bar from 167. Enlarging one group means moving the ones
  // after it.
  for (uint32_t i = 0; i < 5; ++i) make.push_back({grounds[i], 144 + i, kTitleImage});
  const char* name1[3] = {"GW_IMG_IDX_CM_NAME_BK1_L", "GW_IMG_IDX_CM_NAME_BK1_C", "GW_IMG_IDX_CM_NAME_BK1_R"};
  const char* name2[3] = {"GW_IMG_IDX_CM_NAME_BK2_L", "GW_IMG_IDX_CM_NAME_BK2_C", "GW_IMG_IDX_CM_NAME_BK2_R"};
  AddTitleBar(&make, name1, 149);
  AddTitleBar(&make, name2, 152);
  const char* const box1[10] = {"GW_IMG_IDX_CM_BOX1_TL", "GW_IMG_IDX_CM_BOX1_TT", "GW_IMG_IDX_CM_BOX1_TR",
                                "GW_IMG_IDX_CM_BOX1_LL", "GW_IMG_IDX_CM_BOX1_RR", "GW_IMG_IDX_CM_BOX1_BL",
                                "GW_IMG_IDX_CM_BOX1_BB", "GW_IMG_IDX_CM_BOX1_BR", "GW_IMG_IDX_CM_BOX1_BR_NO_RESIZE",
                                "GW_IMG_IDX_CM_BOX1_BC"};
  AddTitleFrame(&make, box1, 155, true);
  make.push_back({"GW_IMG_IDX_CM_FILTER", 165, kTitleImage});
  make.push_back({"GW_IMG_IDX_CM_TITLE", 166, kTitleImage});
  const char* born[3] = {"GW_IMG_IDX_CM_BORNSEL_BK_L", "GW_IMG_IDX_CM_BORNSEL_BK_C", "GW_IMG_IDX_CM_BORNSEL_BK_R"};
  AddTitleBar(&make, born, 167);
  folder.Write(ui + "ttlfrm1.bcv", TitleSkin(make));
  std::vector<Part> slot;
  const char* bars[5][3] = {{"GW_IMG_IDX_CS_BORDER_L", "GW_IMG_IDX_CS_BORDER_C", "GW_IMG_IDX_CS_BORDER_R"},
                            {"GW_IMG_IDX_CS_CAPTION1_L", "GW_IMG_IDX_CS_CAPTION1_C", "GW_IMG_IDX_CS_CAPTION1_R"},
                            {"GW_IMG_IDX_CS_CAPTION2_L", "GW_IMG_IDX_CS_CAPTION2_C", "GW_IMG_IDX_CS_CAPTION2_R"},
                            {"GW_IMG_IDX_CS_STATUS_L", "GW_IMG_IDX_CS_STATUS_C", "GW_IMG_IDX_CS_STATUS_R"},
                            {"GW_IMG_IDX_CS_FILTER_NS_L", "GW_IMG_IDX_CS_FILTER_NS_C", "GW_IMG_IDX_CS_FILTER_NS_R"}};
  // The gaps between the bars are filled by the single images below, 179, 180 and 184, so the file
  // uses each id from 170 to 187 once.
  const uint32_t barIds[5] = {170, 173, 176, 181, 185};
  for (int i = 0; i < 5; ++i) AddTitleBar(&slot, bars[i], barIds[i]);
  slot.push_back({"GW_IMG_IDX_CS_MARK1", 179, kTitleImage});
  slot.push_back({"GW_IMG_IDX_CS_MARK2", 180, kTitleImage});
  slot.push_back({"GW_IMG_IDX_CS_FILTER", 184, kTitleImage});
  folder.Write(ui + "ttlfrm2.bcv", TitleSkin(slot));
  std::vector<Part> inner = TitleWindowFrame();
  inner.push_back({"GW_IMG_IDX_TTL_MARK", 188, kTitleImage});
  inner.push_back({"GW_IMG_IDX_TTL_FILTER", 189, kTitleImage});
  folder.Write(ui + "ttlfrm3.bcv", TitleSkin(inner));
  std::vector<Part> list;
  const char* const listFrame[10] = {"GW_IMG_IDX_LISTBOX_TL", "GW_IMG_IDX_LISTBOX_TT", "GW_IMG_IDX_LISTBOX_TR",
                                     "GW_IMG_IDX_LISTBOX_LL", "GW_IMG_IDX_LISTBOX_RR", "GW_IMG_IDX_LISTBOX_BL",
                                     "GW_IMG_IDX_LISTBOX_BB", "GW_IMG_IDX_LISTBOX_BR", "",
                                     "GW_IMG_IDX_LISTBOX_BC"};
  // Passing false skips the ninth entry, which is there only because AddTitleFrame takes an array
  // of ten.
  AddTitleFrame(&list, listFrame, 191, false);
  list.push_back({"GW_IMG_IDX_LISTBOX_FILTER", 200, kTitleImage});
  folder.Write(ui + "ttlfrm4.bcv", TitleSkin(list));
  const std::vector<Part> faces{{"GW_IMG_ID_BTN_UP", 144, kTitleImage},
                                {"GW_IMG_ID_BTN_DOWN", 145, kTitleImage},
                                {"GW_IMG_ID_BTN_DOWNRESUME", 146, kTitleImage},
                                {"GW_IMG_ID_BTN_HOVER", 147, kTitleImage}};
  // All four files get the same content. Plain Skin is enough, as TitleSkinCell maps 144 to 147 to
  // themselves.
  for (const char* file : {"btn02.bcv", "btn03.bcv", "btn04.bcv", "btn05.bcv"}) folder.Write(ui + file, Skin(faces));
  folder.Write(ui + "chkbox02.bcv", Skin({{"GW_IMG_ID_CHECKBOX_OFF", 144, S::kBox},
                                          {"GW_IMG_ID_CHECKBOX_ON", 145, S::kBox},
                                          {"GW_IMG_ID_CHECKBOX_OTHER", 146, S::kBox},
                                          {"GW_IMG_ID_CHECKBOX_DISABLE", 147, S::kBox}}));
}

// The painting and the skin share one pitch, so they have to change together. A 30 x 20 face gives
// pitch 22 and a 32 x 128 texture, and id 146 is cut at (1, 45).
void WriteButtonFaces(const ScratchFolder& folder, const std::string& relative, SIZE face) {
  // The faces one above the other, each with a rim of its own colour for linear sampling.
  const LONG pitch = face.cy + 2;
  TgaImage image;
  // Each side doubles from 8 until the faces and their rims fit: a face 30 wide gets 32, one 31
  // wide needs 33 and gets 64.
  image.width = 8;
  while (image.width < face.cx + 2) image.width = uint16_t(image.width * 2);
  image.height = 8;
  while (image.height < 4 * pitch) image.height = uint16_t(image.height * 2);
  image.descriptor = 0x28;  // top row first, 8 alpha bits
  // Texels outside the four bands stay fully transparent.
  image.pixels.assign(size_t(image.width) * image.height, 0);
  // Each band includes its rim, so sampling at a face's edge meets only that face's colour. At
  // height 20 the third band fills rows 44 to 65, and the skin uses 45 to 64.
  for (uint32_t k = 0; k < 4; ++k)
    for (LONG y = LONG(k) * pitch; y < LONG(k + 1) * pitch; ++y)
      for (LONG x = 0; x < face.cx + 2; ++x)
        image.pixels[size_t(y) * image.width + size_t(x)] = UiImageColour(144 + k);
  folder.Write(relative + "/UI/image/test_faces.tga", WriteTga(image));
  const std::vector<Part> faces{{"GW_IMG_ID_BTN_UP", 144, face},
                                {"GW_IMG_ID_BTN_DOWN", 145, face},
                                {"GW_IMG_ID_BTN_DOWNRESUME", 146, face},
                                {"GW_IMG_ID_BTN_HOVER", 147, face}};
  folder.Write(relative + "/UI/button_faces.bcv", Skin(faces, [pitch](uint32_t id) {
                 // The added 1 steps over the rim on both axes. The formula holds for ids 144 to
                 // 147 only, the ones listed in faces.
                 return Cut{"UI\\image\\test_faces.tga", {1, LONG(id - 144) * pitch + 1}};
               }));
}

}  // namespace zorvtest
