// Key texts: a key and its modifiers as key-configuration files write them.
#include "Dx8_CNKeyMapper.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <cstring>
#include <string>

namespace qvk {
namespace {

// A longer part is cut before it is compared, but the parser still steps over its full length.
constexpr size_t kPartMax = 255;

struct ModifierName {
  uint16_t wFlag;
  const char* pszName;
};
constexpr ModifierName kModifiers[] = {
    {NKEYMOD_SHIFT, "SHIFT"}, {NKEYMOD_CTRL, "CTRL"}, {NKEYMOD_ALT, "ALT"}};

}  // namespace

// Modifiers come in table order, so SHIFT and ALT give "SHIFT+ALT+" and then the key name. Without
// a key the flags are ignored and the text is "NONE".
void NKeyComboToText(char* pszText, int32_t cchTextMax, uint16_t wKey, uint16_t wFlags) {
  NASSERT(pszText != 0);
  NASSERT(cchTextMax > 0);
  if (pszText == nullptr || cchTextMax <= 0) return;
  std::string text;
  if (wKey == NDIKEX_NONE) {
    text = "NONE";
  } else {
    for (const ModifierName& modifier : kModifiers) {
      if (wFlags & modifier.wFlag) text.append(modifier.pszName).append("+");
    }
    text += NKeyToName(wKey);
  }
  NStrCopy(pszText, text.c_str(), static_cast<size_t>(cchTextMax));
}

// Takes modifiers in any order and letter case, and the first other part is the key and ends the
// parse. In "ctrl++F1" the empty part is skipped, leaving F1 with the CTRL flag.
void NParseKeyCombo(const char* pszText, uint16_t* pwKey, uint16_t* pwFlags) {
  *pwKey = NDIKEX_NONE;
  *pwFlags = 0;
  if (pszText == nullptr) return;
  while (*pszText == ' ') ++pszText;
  while (*pszText != '\0') {
    const size_t nLength = std::strcspn(pszText, "+");
    const std::string part(pszText, std::min(nLength, kPartMax));
    pszText += nLength;
    if (*pszText == '+') ++pszText;
    if (part.empty()) continue;
    const ModifierName* pModifier = nullptr;
    for (const ModifierName& modifier : kModifiers) {
      if (_stricmp(part.c_str(), modifier.pszName) == 0) pModifier = &modifier;
    }
    if (pModifier != nullptr) {
      *pwFlags |= pModifier->wFlag;
      continue;
    }
    *pwKey = NKeyFromName(part.c_str());
    // An unknown key name clears the modifiers too. Text with modifiers alone never gets here and
    // keeps its flags.
    if (*pwKey == NDIKEX_NONE) *pwFlags = 0;
    return;
  }
}

}  // namespace qvk
