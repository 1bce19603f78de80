// The battle scene of the sample world: background 1 (the loopback battle's)
// as "resource/BBg0001.inf" with its bank "resource/BBg0001.bnd" (sky,
// far hills scrolling clouds, the ground plane and leaves in front), and
// the battle font of the damage numbers: digit bank "resource/battlefont.bnd",
// the digit animations in "resource/battlefont_amd.pkd" and their palettes
// in "resource/battlefont_clt.pkd".
#pragma once

#include "PkdfWriter.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

// The result display's colours: its digits and captions, and the plates behind them.
constexpr uint32_t kResultInk = 0xFFFFB030, kResultPlate = 0xFF302060;
// A blow's number without an element (palette damage_00_00), one on the own
// side (the alternate palette damage_00_01) and the rim of a loss (damage_01_00).
constexpr uint32_t kDamageDigits = 0xFFFFFFFF, kDamageOwnSideDigits = 0xFFFFE060, kDamageLossRim = 0xFFC02020;

// damage0S.amd, damage1S.amd, damage0L.amd, damage1L.amd and miss0.amd:
// ten frames each, one a digit (the miss word in all ten). The outline
// animations (damage1*) show each digit grown by two pixels all round, so
// that their colour rims the number drawn over them.
std::vector<PkdfMember> BattleFontAnims();
void WriteSampleBattleScene(const ScratchFolder& folder, const std::string& root);
// The battle font alone (bank and palettes) and the result display's 512 x 512
// cell sheet "resource/battlefont.tga": every data set the field starts with.
void WriteBattleFontFiles(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
