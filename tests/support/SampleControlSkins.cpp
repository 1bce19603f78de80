#include "SampleControlSkins.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_controls.tga";
constexpr uint32_t kRim = 0xFF6A4A2C;      // the wood of the frame skin's edges
constexpr uint32_t kGrey = 0xFFB8B0A4;     // a disabled box
constexpr uint32_t kGroove = 0xFF4A3A28;   // the slider's track
constexpr uint32_t kGrooveLight = 0xFFE8DCC4;
constexpr int kBox = 14;

SkinPartRow Row(const char* name, int x, int y, int w, int h) {
  return SkinPartRow{name, kAtlas, {x, y, w, h}};
}

// A square box with a wooden rim and a paper ground, sunk by a shade along its top and left.
void Box(ArtCanvas& c, int x, int y, uint32_t rim, uint32_t ground) {
  c.FillRect(x, y, x + kBox, y + kBox, rim);
  c.FillRect(x + 1, y + 1, x + kBox - 1, y + kBox - 1, ground);
  c.FillRect(x + 1, y + 1, x + kBox - 1, y + 2, ArtShade(ground, 0.85f));
  c.FillRect(x + 1, y + 1, x + 2, y + kBox - 1, ArtShade(ground, 0.85f));
}

void Tick(ArtCanvas& c, int x, int y) {
  c.Line(float(x) + 3, float(y) + 7, float(x) + 6, float(y) + 10, 2.2f, kCheckMark);
  c.Line(float(x) + 6, float(y) + 10, float(x) + 11, float(y) + 3, 2.2f, kCheckMark);
}

// A round button: wooden ring, paper inside.
void Round(ArtCanvas& c, int x, int y) {
  const float r = kBox / 2.0f;
  c.FillEllipse(float(x) + r - 0.5f, float(y) + r - 0.5f, r, r, kRim);
  c.FillEllipse(float(x) + r - 0.5f, float(y) + r - 0.5f, r - 1.2f, r - 1.2f, kCheckPaper);
}

std::vector<SkinPartRow> CheckBox(ArtCanvas& c) {
  Box(c, 0, 0, kRim, kCheckPaper);
  Box(c, 16, 0, kRim, kCheckPaper);
  Tick(c, 16, 0);
  Box(c, 32, 0, kRim, kCheckPaper);
  c.FillRect(32 + 4, 6, 32 + 10, 8, kCheckMark);  // the third state: a bar
  Box(c, 48, 0, kGrey, 0xFFE4E0D8);
  return {Row("GW_IMG_ID_CHECKBOX_OFF", 0, 0, kBox, kBox), Row("GW_IMG_ID_CHECKBOX_ON", 16, 0, kBox, kBox),
          Row("GW_IMG_ID_CHECKBOX_OTHER", 32, 0, kBox, kBox), Row("GW_IMG_ID_CHECKBOX_DISABLE", 48, 0, kBox, kBox)};
}

std::vector<SkinPartRow> RadioButton(ArtCanvas& c) {
  Round(c, 64, 0);
  Round(c, 80, 0);
  c.FillEllipse(80 + 6.5f, 6.5f, 3.2f, 3.2f, kCheckMark);
  return {Row("GW_IMG_ID_RADIOBUTTON_OFF", 64, 0, kBox, kBox), Row("GW_IMG_ID_RADIOBUTTON_ON", 80, 0, kBox, kBox)};
}

// The track (ends 4 wide, middle 8, all 20 high): a sunk groove across rows
// 7 to 11; the thumb (11 x 20) a bevelled knob; the scale marks below the track.
std::vector<SkinPartRow> Slider(ArtCanvas& c) {
  constexpr int y = 16;
  c.FillRect(1, y + 7, 15, y + 11, kGroove);
  c.FillRect(1, y + 11, 15, y + 12, kGrooveLight);
  c.Clear(0, y + 7, 1, y + 12);
  c.Clear(15, y + 7, 16, y + 12);
  c.FillRect(20, y + 1, 31, y + 19, kSliderThumb);
  c.Bevel(20, y + 1, 31, y + 19, 1, ArtShade(kSliderThumb, 1.4f), ArtShade(kSliderThumb, 0.5f));
  c.FillRect(25, y + 5, 26, y + 15, ArtShade(kSliderThumb, 0.6f));
  c.FillRect(32, y, 34, y + 6, kGroove);
  c.FillRect(36, y, 37, y + 4, kGroove);
  return {Row("GW_IMG_ID_SLIDER_BASE_L", 0, y, 4, 20),    Row("GW_IMG_ID_SLIDER_BASE_C", 4, y, 8, 20),
          Row("GW_IMG_ID_SLIDER_BASE_R", 12, y, 4, 20),   Row("GW_IMG_ID_SLIDER_CURSOR", 20, y, 11, 20),
          Row("GW_IMG_ID_SLIDER_SCALE_L", 32, y, 2, 6),   Row("GW_IMG_ID_SLIDER_SCALE_S", 36, y, 1, 4)};
}

// The drop button (16 x 16, pressed darker) and the box's frame: 4 x 4
// pieces cut from one 12 x 12 box, its middle white.
std::vector<SkinPartRow> ComboBox(ArtCanvas& c) {
  constexpr int y = 40;
  for (int k = 0; k < 2; ++k) {
    const int x = 16 * k;
    const uint32_t face = k == 0 ? 0xFFE6D8B8 : 0xFFC8B898;
    c.FillRect(x, y, x + 16, y + 16, face);
    c.Bevel(x, y, x + 16, y + 16, 1, k == 0 ? 0xFFFFFFFF : 0xFF7A5A36, k == 0 ? 0xFF7A5A36 : 0xFFFFFFFF);
    c.FillPolygon({{float(x) + 4, float(y) + 6}, {float(x) + 12, float(y) + 6}, {float(x) + 8, float(y) + 11}}, kRim);
  }
  c.FillRect(40, y, 52, y + 12, kRim);
  c.FillRect(41, y + 1, 51, y + 11, 0xFFFFFFFF);
  const char* names[] = {"GW_IMG_IDX_BORDER_TL", "GW_IMG_IDX_BORDER_TT", "GW_IMG_IDX_BORDER_TR",
                         "GW_IMG_IDX_BORDER_LL", "GW_IMG_IDX_BORDER_RR", "GW_IMG_IDX_BORDER_BL",
                         "GW_IMG_IDX_BORDER_BB", "GW_IMG_IDX_BORDER_BR", "GW_IMG_IDX_BORDER_BR_NO_RESIZE",
                         "GW_IMG_IDX_BORDER_CENTER"};
  const int at[][2] = {{0, 0}, {4, 0}, {8, 0}, {0, 4}, {8, 4}, {0, 8}, {4, 8}, {8, 8}, {8, 8}, {4, 4}};
  std::vector<SkinPartRow> rows{Row("GW_IMG_ID_COMBOBOX_BTN_OFF", 0, y, 16, 16),
                                Row("GW_IMG_ID_COMBOBOX_BTN_ON", 16, y, 16, 16)};
  for (int i = 0; i < 10; ++i) rows.push_back(Row(names[i], 40 + at[i][0], y + at[i][1], 4, 4));
  return rows;
}


// The small keys of the button skin, 16 x 16 each, up and pressed: the
// number key (a keypad's dots), the down and the up arrow (a dark
// triangle on a raised face; pressed, the face sinks and darkens). The
// toolkit greys an unusable arrow by its colour.
std::vector<SkinPartRow> SmallKeys(ArtCanvas& c) {
  constexpr int y = 16, x0 = 64;
  const auto face = [&c](int x, int top, bool pressed) {
    c.FillRect(x, top, x + 16, top + 16, pressed ? kKeyFacePressed : kKeyFace);
    c.Bevel(x, top, x + 16, top + 16, 1, pressed ? kRim : 0xFFFFFFFF, pressed ? 0xFFFFFFFF : kRim);
  };
  std::vector<SkinPartRow> rows;
  const char* names[] = {"GW_IMG_ID_BTN_NUMINPUT_ON",  "GW_IMG_ID_BTN_NUMINPUT_OFF", "GW_IMG_ID_BTN_ARROWDOWN_ON",
                         "GW_IMG_ID_BTN_ARROWDOWN_OFF", "GW_IMG_ID_BTN_ARROWUP_ON",  "GW_IMG_ID_BTN_ARROWUP_OFF"};
  for (int k = 0; k < 6; ++k) {
    const int x = x0 + 16 * (k % 4), top = y + 16 * (k / 4);
    const bool pressed = k % 2 == 0;
    const float dx = float(x) + (pressed ? 1.0f : 0.0f), dy = float(top) + (pressed ? 1.0f : 0.0f);
    face(x, top, pressed);
    if (k < 2) {
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          c.FillRect(int(dx) + 4 + 3 * col, int(dy) + 4 + 3 * row, int(dx) + 6 + 3 * col, int(dy) + 6 + 3 * row, kKeyMark);
    } else if (k < 4) {
      c.FillPolygon({{dx + 3, dy + 5}, {dx + 13, dy + 5}, {dx + 8, dy + 11}}, kKeyMark);
    } else {
      c.FillPolygon({{dx + 3, dy + 11}, {dx + 13, dy + 11}, {dx + 8, dy + 5}}, kKeyMark);
    }
    rows.push_back(Row(names[k], x, top, 16, 16));
  }
  return rows;
}

}  // namespace

void WriteControlSkinsOfTheSample(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(128, 64);
  const std::string ui = relative + "/UI/";
  folder.Write(ui + "checkboxctrl.bcv", BuildSkinFile(CheckBox(atlas)));
  folder.Write(ui + "radiobtnctrl.bcv", BuildSkinFile(RadioButton(atlas)));
  folder.Write(ui + "sliderctrl.bcv", BuildSkinFile(Slider(atlas)));
  folder.Write(ui + "comboboxctrl.bcv", BuildSkinFile(ComboBox(atlas)));
  // The push buttons keep the toolkit's plain face; their skin holds only the small keys.
  folder.Write(ui + "button.bcv", BuildSkinFile(SmallKeys(atlas)));
  folder.Write(ui + "image/sample_controls.tga", atlas.Tga());
}

}  // namespace zorvtest
