// The built-in tables of the status icons: 93 icon definitions, each up to
// three animation names (a base, an overlay "icon_40.amd" or "icon_41.amd",
// an extra "icon_42.amd"), the definition of each status id 1 to 93, and the
// statuses' texts from the message table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

constexpr uint32_t kStatusIdCount = 93;
constexpr uint32_t kStatusSetBits = 96;
// Statuses 27 to 33 show only in the party's battle status panels.
constexpr uint32_t kPanelStatusFirst = 27, kPanelStatusLast = 33;

struct t_StatusIconDef {
  int32_t nId;
  const char* apszAnim[3];  // base, overlay, extra; null for none
};

struct t_StatusIconPair {
  uint32_t dwStatus;
  int32_t nDef;
};

std::span<const t_StatusIconDef> GetStatusIconDefs();
std::span<const t_StatusIconPair> GetStatusIconPairs();

// Message 3087 + id for ids 1 to 93 (empty when the table lacks it); empty
// for other ids.
std::u16string GetStatusEffectText(uint32_t dwStatus);
