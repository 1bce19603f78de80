// The printable names of the extended key codes, as key-configuration files
// store them.
#include "Dx8_CNDxInput.h"

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

#include <array>
#include <cstring>

namespace qvk {
namespace {

// One entry of the name table. KeyNames uses wKey as an array index without checking it, so it
// must not exceed NDIKEX_MAX.
struct NamedKey {
  uint16_t wKey;
  // At most 15 characters, as a KeyName has 16 bytes and the terminator takes one.
  const char* pszName;
};

// Codes 1..255 missing here are named "x" and their code in hexadecimal.
constexpr NamedKey kNamedKeys[] = {
    {1, "ESC"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "-"},
    {13, "="},
    {14, "BS"},
    {15, "TAB"},
    {16, "q"},
    {17, "w"},
    {18, "e"},
    {19, "r"},
    {20, "t"},
    {21, "y"},
    {22, "u"},
    {23, "i"},
    {24, "o"},
    {25, "p"},
    {26, "["},
    {27, "]"},
    {28, "RETURN"},
    {29, "LCTRL"},
    {30, "a"},
    {31, "s"},
    {32, "d"},
    {33, "f"},
    {34, "g"},
    {35, "h"},
    {36, "j"},
    {37, "k"},
    {38, "l"},
    {39, ";"},
    {40, "'"},
    {41, "`"},
    {42, "LSHIFT"},
    {43, "\\"},
    {44, "z"},
    {45, "x"},
    {46, "c"},
    {47, "v"},
    {48, "b"},
    {49, "n"},
    {50, "m"},
    {51, "),"},
    {52, "."},
    {53, "/"},
    {54, "RSHIFT"},
    {55, "NPADMUL"},
    {56, "LALT"},
    {57, "SPACE"},
    {58, "CAPSLOCK"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "NUMLOCK"},
    {70, "SCROLL"},
    {71, "NPAD7"},
    {72, "NPAD8"},
    {73, "NPAD9"},
    {74, "NPADSUB"},
    {75, "NPAD4"},
    {76, "NPAD5"},
    {77, "NPAD6"},
    {78, "NPADADD"},
    {79, "NPAD1"},
    {80, "NPAD2"},
    {81, "NPAD3"},
    {82, "NPAD0"},
    {83, "NPADDEC"},
    {86, "OEM102"},
    {87, "F11"},
    {88, "F12"},
    {100, "F13"},
    {101, "F14"},
    {102, "F15"},
    {112, "KANA"},
    {115, "ABNTC1"},
    {121, "CONVERT"},
    {123, "NOCONVERT"},
    {125, "YEN"},
    {126, "ABNTC2"},
    {141, "NPADEQU"},
    {144, "PREVTRACK"},
    {145, "AT"},
    {146, "COLON"},
    {147, "_"},
    {148, "KANJI"},
    {149, "STOP"},
    {150, "AX"},
    {151, "UNLABELED"},
    {153, "NEXTTRACK"},
    {156, "NPADENTER"},
    {157, "RCTRL"},
    {160, "MUTE"},
    {161, "CALC"},
    {162, "PLAYPASUE"},
    {164, "MEDIASTOP"},
    {174, "VOLUMEDOWN"},
    {176, "VOLUMEUP"},
    {178, "WEBHOME"},
    {179, "NPAD."},
    {181, "NPADDIV"},
    {183, "SYSRQ"},
    {184, "RALT"},
    {197, "PAUSE"},
    {199, "HOME"},
    {200, "UP"},
    {201, "PGUP"},
    {203, "LEFT"},
    {205, "RIGHT"},
    {207, "END"},
    {208, "DOWN"},
    {209, "PGDN"},
    {210, "INS"},
    {211, "DEL"},
    {219, "LWIN"},
    {220, "RWIN"},
    {221, "APPS"},
    {222, "POWER"},
    {223, "SLEEP"},
    {227, "WAKE"},
    {229, "WEBSEARCH"},
    {230, "WEBFAVORITES"},
    {231, "WEBREFRESH"},
    {232, "WEBSTOP"},
    {233, "WEBFORWARD"},
    {234, "WEBBACK"},
    {235, "MYCOMPUTER"},
    {236, "MAIL"},
    {237, "MEDIASELECT"},
    {256, "ENTER"},
    {257, "SHIFT"},
    {258, "CTRL"},
    {259, "ALT"},
    {260, "MSBTNL"},
    {261, "MSBTNR"},
    {262, "MSBTNM"},
    {263, "MSBTNS1"},
    {264, "MSBTNS2"},
    {265, "JS1_UP"},
    {266, "JS1_DOWN"},
    {267, "JS1_RIGHT"},
    {268, "JS1_LEFT"},
    {269, "JS1_UP2"},
    {270, "JS1_DOWN2"},
    {271, "JS1_RIGHT2"},
    {272, "JS1_LEFT2"},
    {273, "JS1_UP3"},
    {274, "JS1_DOWN3"},
    {275, "JS1_RIGHT3"},
    {276, "JS1_LEFT3"},
    {277, "JS1_BTN1"},
    {278, "JS1_BTN2"},
    {279, "JS1_BTN3"},
    {280, "JS1_BTN4"},
    {281, "JS1_BTN5"},
    {282, "JS1_BTN6"},
    {283, "JS1_BTN7"},
    {284, "JS1_BTN8"},
    {285, "JS1_BTN9"},
    {286, "JS1_BTN10"},
    {287, "JS1_BTN11"},
    {288, "JS1_BTN12"},
    {289, "JS1_BTN13"},
    {290, "JS1_BTN14"},
    {291, "JS1_BTN15"},
    {292, "JS1_BTN16"},
    {293, "KEYSTRINGEND"},
};

using KeyName = std::array<char, 16>;

// Builds the table on the first call and returns the same one afterwards, so pointers into it stay
// valid until static objects are destroyed. The index is the key code, and the extra last element
// gives code NDIKEX_MAX a slot of its own.
const std::array<KeyName, NDIKEX_MAX + 1>& KeyNames() {
  static const std::array<KeyName, NDIKEX_MAX + 1> s_names = [] {
    // Zero-filled, so a code of 256 or more without an entry in kNamedKeys keeps an empty name.
    std::array<KeyName, NDIKEX_MAX + 1> names{};
    // Code 0 has no entry in kNamedKeys and gets its name here; NKeyToName returns this name for
    // codes it rejects.
    NStrCopy(names[0].data(), "NONE", names[0].size());
    // Gives each one-byte code a default before the table is applied: 84, which the table leaves
    // out, stays "x54".
    for (uint16_t wKey = 1; wKey < 256; ++wKey)
      NSPrintf(names[wKey].data(), names[wKey].size(), "x%02X", wKey);
    // Must come after the defaults, which it overwrites: code 1 goes from "x01" to "ESC".
    for (const NamedKey& key : kNamedKeys)
      NStrCopy(names[key.wKey].data(), key.pszName, names[key.wKey].size());
    return names;
  }();
  return s_names;
}

}  // namespace

// Code 0 and codes from NDIKEX_MAX up raise the assertion and give "NONE", so the result is never
// null. The caller must not free it.
const char* NKeyToName(uint16_t wKey) {
  if (wKey > 0 && wKey < NDIKEX_MAX) return KeyNames()[wKey].data();
  NASSERT(wKey > 0 && wKey < NDIKEX_MAX);
  return KeyNames()[0].data();
}

// Tries the codes in rising order and ignores case, so both "esc" and "ESC" give 1, and the lowest
// code wins if two names are equal. A null name skips the loop and ends, like an unknown one, in
// the assertion and NDIKEX_NONE.
uint16_t NKeyFromName(const char* pszName) {
  // Starts at 0, unlike NKeyToName, so that "NONE" is read back as code 0 without an assertion.
  for (uint16_t wKey = 0; pszName != nullptr && wKey < NDIKEX_MAX; ++wKey) {
    if (_stricmp(KeyNames()[wKey].data(), pszName) == 0) return wKey;
  }
  NASSERT_FAIL("unknown key name");
  return NDIKEX_NONE;
}

}  // namespace qvk
