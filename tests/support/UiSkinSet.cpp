#include "UiSkinSet.h"

#include "SkinFileWriter.h"
#include "TgaWriter.h"
#include "UiTextureSet.h"

#include <functional>
#include <vector>

namespace zorvtest {

namespace {

using S = ControlSkinSizes;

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

std::string Skin(const std::vector<Part>& parts, const std::function<Cut(uint32_t)>& cut) {
  std::vector<SkinPartRow> rows;
  for (const Part& p : parts) {
    const Cut c = cut(p.id);
    rows.push_back({p.name, c.file, {int(c.at.x), int(c.at.y), int(p.size.cx), int(p.size.cy)}});
  }
  return BuildSkinFile(rows);
}

// Parts cut from their own ids' cells of the test piece texture.
std::string Skin(const std::vector<Part>& parts) {
  return Skin(parts, [](uint32_t id) { return Cut{"UI\\image\\test_pieces.tga", TestPieceCorner(id)}; });
}

// The three pieces of a face: left cap, middle, right cap.
void AddThree(std::vector<Part>* parts, const char* (&names)[3], uint32_t first) {
  parts->push_back({names[0], first, S::kCap});
  parts->push_back({names[1], first + 1, S::kMiddle});
  parts->push_back({names[2], first + 2, S::kCap});
}

}  // namespace

void WriteControlSkins(const ScratchFolder& folder, const std::string& relative) {
  // The one folder of the UI's files: the code names it "ui" and "UI", and the file system finds either
  // only while no second folder differs from it in case alone.
  const std::string ui = relative + "/UI/";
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
  for (uint32_t i = 0; i < 10; ++i) combo.push_back({frame[i], 7 + i, S::kFramePart});
  folder.Write(ui + "comboboxctrl.bcv", Skin(combo));
}

void WriteButtonFaces(const ScratchFolder& folder, const std::string& relative, SIZE face) {
  // The faces one above the other, each with a rim of its own colour for linear sampling.
  const LONG pitch = face.cy + 2;
  TgaImage image;
  image.width = 8;
  while (image.width < face.cx + 2) image.width = uint16_t(image.width * 2);
  image.height = 8;
  while (image.height < 4 * pitch) image.height = uint16_t(image.height * 2);
  image.descriptor = 0x28;  // top row first, 8 alpha bits
  image.pixels.assign(size_t(image.width) * image.height, 0);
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
                 return Cut{"UI\\image\\test_faces.tga", {1, LONG(id - 144) * pitch + 1}};
               }));
}

}  // namespace zorvtest
