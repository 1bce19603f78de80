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

// The status-bar gauges of the UI image list (the status box's HP and TP,
// the target frame's and the battle panels' bars): a dark groove (images 98
// to 100 and 109 to 111) under the HP, TP, low-value and experience fills
// (101, 103, 105, 107), each with the lighter look of its pending stretch
// (102, 104, 106, 108). Every other piece keeps the test set's colour.
constexpr uint32_t kStatusBarGroove = 0xFF281E16, kStatusBarHp = kGaugeHp, kStatusBarTp = kGaugeTp;
uint32_t SampleUiImageColour(uint32_t id);

// Writes below folder/relative: UI/image/sample_status.tga and the skins
// "UI/statusinfobox.bcv", "UI/target.bcv", "UI/systemmenu.bcv" and
// "UI/gauge.bcv".
void WriteStatusSkins(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
