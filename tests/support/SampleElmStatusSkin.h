// The skin of the status window's elemental rows, painted in code: element
// icons, the gauge and its scale marks cut from "UI/image/sample_elmstatus.tga".
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_elmstatus.tga and "UI/elmstatus.bcv".
void WriteElmStatusSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
