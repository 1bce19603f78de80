// The stock controls' skin files made by the tests: every part cut from the
// top-left corner of its own id's cell of the test piece texture, so each
// part draws in UiImageColour(id), in the sizes below.
#pragma once

#include "ScratchFolder.h"

#include <win32.h>

#include <string>

namespace zorvtest {

struct ControlSkinSizes {
  static constexpr SIZE kFace{16, 16};      // one-image button faces 144-147, the keys' images 160-165
  static constexpr SIZE kCap{4, 12};        // the caps of three-piece faces (button and push-like check box)
  static constexpr SIZE kMiddle{8, 12};     // their middles
  static constexpr SIZE kBox{12, 12};       // check-box and radio-button images
  static constexpr SIZE kSliderEnd{4, 16};  // the slider's base ends
  static constexpr SIZE kSliderMiddle{8, 16};  // its middle
  static constexpr SIZE kSliderThumb{11, 16};
  static constexpr SIZE kScaleEnd{2, 5};
  static constexpr SIZE kScaleInner{1, 4};
  static constexpr SIZE kDropButton{16, 16};
  static constexpr SIZE kFramePart{4, 4};  // the combo box's ten frame parts
};

// Writes below folder/relative, in the folder "UI" the UI textures use: "ui/button.bcv" (a face image per
// state and the keys' images), "ui/button3.bcv" (three pieces per state), "ui/checkboxctrl.bcv",
// "ui/radiobtnctrl.bcv", "ui/sliderctrl.bcv" and "ui/comboboxctrl.bcv".
void WriteControlSkins(const ScratchFolder& folder, const std::string& relative);

// Writes "ui/button_faces.bcv" below folder/relative: the four one-image button faces (144-147, each in
// UiImageColour(id)) drawn at `face`, the size of the buttons that use it, from "UI/image/test_faces.tga".
void WriteButtonFaces(const ScratchFolder& folder, const std::string& relative, SIZE face);

// The test piece cell a title screen's skin part takes its colour from: parts keep their own ids' cells where
// the test set paints them (7-16, 144-165); the others are cut from cells 37-55.
uint32_t TitleSkinCell(uint32_t id);
// The title screens' skins below folder/relative, in the folder "UI", every part in
// UiImageColour(TitleSkinCell(id)): "ttlfrm0.bcv" to "ttlfrm4.bcv" (frame and list parts 4 x 4, caption and
// other bars' ends 4 x 16 and middles 8 x 16, filters, marks and grounds 16 x 16), the buttons' faces
// "btn02.bcv" to "btn05.bcv" (one 16 x 16 image a state, 144-147) and the check boxes' "chkbox02.bcv".
void WriteTitleSkins(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
