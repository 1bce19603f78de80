// The sample data's skins of the play screen's status windows, painted in
// code: the status displays' gauge pieces, the target frame's caption bands
// and mark, and the system menu's column of lettered buttons, all cut from
// "UI/image/sample_status.tga".
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_status.tga and the skins
// "UI/statusinfobox.bcv", "UI/target.bcv" and "UI/systemmenu.bcv".
void WriteStatusSkins(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
