// The skin of the item synthesis window and its panels, painted in code:
// flat pieces cut from "UI/image/sample_refine.tga".
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_refine.tga and "UI/gousei.bcv".
void WriteRefineSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
