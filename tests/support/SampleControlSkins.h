// The sample's skins of the stock controls, painted in code: the check box
// ("UI/checkboxctrl.bcv"), the radio button ("UI/radiobtnctrl.bcv"), the
// slider ("UI/sliderctrl.bcv"), the combo box ("UI/comboboxctrl.bcv") and the
// small keys of the push button ("UI/button.bcv": the number key and the arrows),
// cut from "UI/image/sample_controls.tga".
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

// Known colours of the skins.
constexpr uint32_t kCheckPaper = 0xFFFFFCF2;  // the ground of a check box and a radio button
constexpr uint32_t kCheckMark = 0xFF1F8A3C;   // the tick of a checked box, the dot of a chosen button
constexpr uint32_t kSliderThumb = 0xFFC0783C;  // the middle of the slider's thumb
constexpr uint32_t kKeyFace = 0xFFE6D8B8;      // a small key's face (the arrows, the number key)
constexpr uint32_t kKeyFacePressed = 0xFFC8B898;
constexpr uint32_t kKeyMark = 0xFF3A2414;      // the arrow's triangle, the number key's dots

void WriteControlSkinsOfTheSample(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
