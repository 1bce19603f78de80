// The skins of the shortcut bars, the skill deck and the skill-name banner
// of the sample data: our own flat, bevelled pieces in one atlas.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_battlebar.tga and the skins
// "UI/scut.bcv", "UI/btlui.bcv", "UI/skilldeck.bcv" and "UI/btlskillname.bcv".
void WriteBattleBarSkins(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
