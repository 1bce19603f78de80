// The skin of the status window's elemental page, painted in code: eight
// element icons, the gauge with its two bars and the scale marks, cut from
// "UI/image/sample_element.tga".
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_element.tga and "UI/elmstatus.bcv".
void WriteElementSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
