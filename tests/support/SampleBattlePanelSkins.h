// The sample data's skins of the battle's panels, painted in code: the
// status panels' caption bands (grey, party, party NPC) and the enemy list's
// selection band and red caption, cut from "UI/image/sample_btlpanel.tga".
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// Writes below folder/relative: UI/image/sample_btlpanel.tga and the skins
// "UI/btlstatus.bcv" and "UI/btlenemylist.bcv".
void WriteBattlePanelSkins(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
