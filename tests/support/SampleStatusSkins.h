// The sample data's skins of the play screen's status windows, painted in
// code: the status displays' gauge pieces, the target frame's caption bands
// and mark, the system menu's column of lettered buttons and the three-part
// gauges of the party rows, all cut from "UI/image/sample_status.tga".
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

// The three-part gauges' colours: the back, the HP, TP and experience
// looks, each with its caps.
constexpr uint32_t kGaugeBack = 0xFF302820, kGaugeBackCap = 0xFF201810;
constexpr uint32_t kGaugeHp = 0xFF40C060, kGaugeHpCap = 0xFF208040;
constexpr uint32_t kGaugeTp = 0xFF4080E0, kGaugeTpCap = 0xFF2050A0;
constexpr uint32_t kGaugeExp = 0xFFE0C040, kGaugeExpCap = 0xFFA08020;

// Writes below folder/relative: UI/image/sample_status.tga and the skins
// "UI/statusinfobox.bcv", "UI/target.bcv", "UI/systemmenu.bcv" and
// "UI/gauge.bcv".
void WriteStatusSkins(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
