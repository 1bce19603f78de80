/*
 * Holds the default key tables of three mappers and the rule that sorts keys into classes, and
 * builds the mappers from both. CreateKeyMappers pairs each table with a class function; the
 * system and play mappers share one, the window mapper has its own. Both class functions run the
 * same KeyClass code and differ only in a flag that narrows the set of text keys. The tables are
 * constant, but the class of a function key also depends on whether the input method is composing
 * at that moment.
 */
#include "KeyMapperDefs.h"

#include "CGameInterfaceCl.h"

#include <Dx8_CNKeyMapperManager.h>
#include <Sys_TNref_ptr.h>
#include <Win_CWindowsIme.h>

namespace {

using qvk::NKeyMapDef;

// Modifier bits, short so that table rows stay readable; they combine with |, as in C | A for Ctrl
// and Alt together.
constexpr uint16_t S = qvk::NKEYMOD_SHIFT;
constexpr uint16_t C = qvk::NKEYMOD_CTRL;
constexpr uint16_t A = qvk::NKEYMOD_ALT;
constexpr uint16_t X = qvk::NKEYMOD_ANY;

// Scan codes of the keys the tables name.
enum : uint16_t {
  // The digit keys run on from k1, so k1 + 8 is 10, the 9 key, while 0 has its own code 11.
  // Likewise kF3 + 6 is 67, the F9 key, one below kF10. The tables count on both sequences.
  kEsc = 1, k1 = 2, k2 = 3, k3 = 4, k4 = 5, k0 = 11, kBack = 14, kTab = 15, kQ = 16, kW = 17, kE = 18,
  kR = 19, kT = 20, kI = 23, kO = 24, kP = 25, kA = 30, kS = 31, kF = 33, kG = 34, kH = 35, kL = 38,
  kZ = 44, kC = 46, kM = 50, kSlash = 53, kF1 = 59, kF2 = 60, kF3 = 61, kF10 = 68, kNum8 = 72,
  kNum4 = 75, kNum6 = 77, kNum2 = 80, kF11 = 87, kF12 = 88, kPrint = 183, kHome = 199, kUp = 200,
  kPgUp = 201, kLeft = 203, kRight = 205, kEnd = 207, kDown = 208, kPgDn = 209, kInsert = 210,
  kDelete = 211,
};
// Engine codes of the mouse.
enum : uint16_t { kMs256 = 256, kMs257, kMs258, kMs259, kMs260, kMs261, kMs262 };

// The row with action -1 closes the table. It must stay last, as the table is handed on as a bare
// pointer without a length.
const NKeyMapDef kSystemKeys[] = {
    {0, kPrint, 0, 0, "sys_screenshot"},
    {1, kF10, C, 0, "sys_disp_fps"},
    {-1, 0, 0, 0, nullptr},
};

// The first number, not the row's position, names the action: 26 stands before 23, and 73 follows
// 51. A row with key 0 has no default key. One key may serve several actions, as mouse code 257
// does for 4, 14 and 15.
const NKeyMapDef kPlayKeys[] = {
    {0, kMs260, 0, 4, nullptr},
    {1, kMs261, 0, 4, nullptr},
    {2, kMs262, 0, 5, nullptr},
    {3, kMs258, X, 4, nullptr},
    {4, kMs257, X, 4, nullptr},
    {5, kMs259, X, 4, nullptr},
    {6, kLeft, 0, 0, nullptr},
    {7, kRight, 0, 0, nullptr},
    {8, kUp, 0, 0, nullptr},
    {9, kDown, 0, 0, nullptr},
    {10, kHome, 0, 0, nullptr},
    {11, 0, 0, 0, "ply_zoomin"},
    {12, 0, 0, 0, "ply_zoomout"},
    {13, kF1, C, 0, nullptr},
    {14, kMs257, 0, 0, nullptr},
    {15, kMs257, 0, 0, nullptr},
    {16, kEsc, 0, 0, "ply_target_cancel"},
    {17, kTab, 0, 0, "ply_target_right"},
    {18, kTab, S, 0, "ply_target_left"},
    {19, k1, C, 0, "ply_target_me"},
    {20, k2, C, 0, "ply_target_p2"},
    {21, k3, C, 0, "ply_target_p3"},
    {22, k4, C, 0, "ply_target_p4"},
    {26, kA, C, 0, "ply_autobattlemode"},
    {23, kF1, 0, 0, "ply_tech1"},
    {24, kF2, 0, 0, "ply_tech2"},
    {25, kF12, 0, 0, "ply_escape"},
    {27, kF3, 0, 0, "ply_shortcut_f1"},
    {28, kF3 + 1, 0, 0, "ply_shortcut_f2"},
    {29, kF3 + 2, 0, 0, "ply_shortcut_f3"},
    {30, kF3 + 3, 0, 0, "ply_shortcut_f4"},
    {31, kF3 + 4, 0, 0, "ply_shortcut_f5"},
    {32, kF3 + 5, 0, 0, "ply_shortcut_f6"},
    {33, kF3 + 6, 0, 0, "ply_shortcut_f7"},
    {34, kF10, 0, 0, "ply_shortcut_f8"},
    {35, kPgUp, C, 0, "ply_shortcut_pgup"},
    {36, kPgDn, C, 0, "ply_shortcut_pgdn"},
    {37, k1, A, 0, nullptr},
    {38, k1 + 1, A, 0, nullptr},
    {39, k1 + 2, A, 0, nullptr},
    {40, k1 + 3, A, 0, nullptr},
    {41, k1 + 4, A, 0, nullptr},
    {42, k1 + 5, A, 0, nullptr},
    {43, k1 + 6, A, 0, nullptr},
    {44, k1 + 7, A, 0, nullptr},
    {45, k1 + 8, A, 0, nullptr},
    {46, k0, A, 0, nullptr},
    {47, kS, C, 0, "ply_sit"},
    {48, kZ, C, 0, "ply_sleep"},
    {49, 0, 0, 0, "ply_hidecharadraw"},
    {50, kLeft, A, 0, nullptr},
    {51, kRight, A, 0, nullptr},
    {73, kNum4, C | A, 0, nullptr},
    {74, kNum6, C | A, 0, nullptr},
    {75, kNum8, C | A, 0, nullptr},
    {76, kNum2, C | A, 0, nullptr},
    {-1, 0, 0, 0, nullptr},
};

// A key can appear both with any modifier and with a certain one: Escape is action 6 under X and
// action 20 with Shift. As in the play table, rows are not strictly in action order, so read the
// number when adding one.
const NKeyMapDef kWindowKeys[] = {
    {0, kMs260, X, 5, nullptr},
    {1, kMs261, X, 5, nullptr},
    {2, kMs262, X, 5, nullptr},
    {3, kMs258, X, 4, nullptr},
    {4, kMs257, X, 4, nullptr},
    {5, kMs259, X, 4, nullptr},
    {6, kEsc, X, 4, nullptr},
    {7, kTab, X, 4, nullptr},
    {8, kDelete, X, 6, nullptr},
    {9, kBack, X, 6, nullptr},
    {10, kMs256, X, 4, nullptr},
    {11, kUp, X, 6, nullptr},
    {12, kDown, X, 6, nullptr},
    {13, kLeft, X, 6, nullptr},
    {14, kRight, X, 6, nullptr},
    {15, kHome, X, 4, nullptr},
    {16, kEnd, X, 4, nullptr},
    {17, kPgUp, X, 6, nullptr},
    {18, kPgDn, X, 6, nullptr},
    {19, kInsert, X, 4, nullptr},
    {20, kEsc, S, 0, "wnd_close_topwindow"},
    {21, kMs256, 0, 0, nullptr},
    {22, kSlash, 0, 0, nullptr},
    {23, 0, 0, 0, nullptr},
    {24, kI, A, 0, "wnd_toggle_inventory"},
    {25, kS, C | A, 0, "wnd_toggle_plystatus"},
    {26, kT, C | A, 0, "wnd_toggle_target"},
    {27, kF11, 0, 0, "wnd_toggle_shortcut"},
    {28, kT, A, 0, "wnd_toggle_skilldeck"},
    {29, kE, A, 0, "wnd_toggle_emotepalette"},
    {30, kF12, S, 0, "wnd_toggle_showui"},
    {31, kP, A, 0, "wnd_toggle_party"},
    {32, kS, A, 0, "wnd_toggle_status"},
    {33, kL, A, 0, "wnd_toggle_lotitem"},
    {34, kM, A, 0, "wnd_toggle_macro"},
    {35, kO, A, 0, "wnd_toggle_option"},
    {39, kM, C | A, 0, "wnd_toggle_systemmenu"},
    {36, kC, A, 0, "wnd_toggle_cooking"},
    {38, kF, A, 0, "wnd_toggle_friend"},
    {37, kH, A, 0, "wnd_toggle_vimmick_help"},
    {40, kQ, A, 0, "wnd_toggle_logout"},
    {42, kW, A, 0, "wnd_disp_minimap"},
    {43, kG, C, 0, "wnd_disp_minimapgate"},
    {45, kTab, C, 0, "wnd_chatmode_change"},
    {44, kR, C, 0, "wnd_whisper_reply"},
    {-1, 0, 0, 0, nullptr},
};

// Both ends belong to the range.
bool InRange(uint16_t wKey, uint16_t wLow, uint16_t wHigh) { return wKey >= wLow && wKey <= wHigh; }

// Tells whether a key code counts as typing, before modifiers are looked at. Escape (1) and Tab
// (15) are in neither variant.
bool IsTextKey(uint16_t wKey, bool bWindow) {
  if (bWindow) {
    if (InRange(wKey, 2, 13) || InRange(wKey, 16, 27)) return true;
  } else if (InRange(wKey, 2, 14) || InRange(wKey, 16, 28)) {
    // The play variant reaches one code further in both ranges, taking in 14 (Backspace) and 28
    // (Enter).
    return true;
  }
  // Shared by both variants. The range 71 to 83 covers numeric pad keys, which therefore count as
  // text before KeyClass gets to its wider range 59 to 88. The codes 42 and 54 inside 30 to 55
  // never arrive here, because KeyClass sorts them out first.
  return InRange(wKey, 30, 55) || InRange(wKey, 57, 58) || wKey == 86 || InRange(wKey, 112, 125) ||
         wKey == 148 || InRange(wKey, 71, 83) || wKey == 69 || wKey == 156 || wKey == 181;
}

// False without a game interface or an input method, in which case function keys are never classed
// as text.
bool IsImeComposing() {
  const qvk::CNWindowsIME* pIme = g_pGameInterface != nullptr ? g_pGameInterface->m_pWindowsIME : nullptr;
  return pIme != nullptr && pIme->IsComposing();
}

// Builds the class from two bits. The order of the tests matters, since the ranges overlap and the
// first match decides.
uint32_t KeyClass(uint16_t wKey, uint16_t wFlags, bool bWindow) {
  switch (wKey) {
    // Key 0 is no key; the others are the left and right Ctrl, Shift and Alt keys. They get no
    // class bit at all, not even 2.
    case 0: case 29: case 42: case 54: case 56: case 157: case 184:
      return 0;
    default:
      break;
  }
  const uint32_t dwBase = wKey == 260 ? 0 : 2;
  const bool bCtrlOrAlt = (wFlags & (C | A)) != 0;
  // Ctrl or Alt turns a text key into a command, while Shift does not: A (30) gives 3 alone or
  // with Shift, but 2 with Ctrl.
  if (IsTextKey(wKey, bWindow)) return bCtrlOrAlt ? dwBase : dwBase | 1;
  // Function keys belong to the input method while it composes, but only when pressed without
  // modifiers: F1 (59) then gives 3, Ctrl+F1 stays 2.
  if (InRange(wKey, 59, 88)) return (wFlags & (S | C | A)) == 0 && IsImeComposing() ? dwBase | 1 : dwBase;
  // Cursor and editing keys move within a text field. Delete (211) lies just past the window
  // range, so it gives 2 there and 3 for play.
  if (InRange(wKey, 200, bWindow ? 210 : 211)) return bCtrlOrAlt ? dwBase : dwBase | 1;
  // What is left, such as Escape or the mouse codes: 257 gives 2, and 260 gives 0.
  return dwBase;
}

}  // namespace

uint32_t KeyClassPlay(uint16_t wKey, uint16_t wFlags) { return KeyClass(wKey, wFlags, false); }

uint32_t KeyClassWindow(uint16_t wKey, uint16_t wFlags) { return KeyClass(wKey, wFlags, true); }

// The pointer refers to a constant table of this program, so the caller must not free it.
const qvk::NKeyMapDef* GetDefaultKeyTable(uint32_t dwMapperId) {
  switch (dwMapperId) {
    case kKeyMapperSystem: return kSystemKeys;
    case kKeyMapperPlay: return kPlayKeys;
    case kKeyMapperWindow: return kWindowKeys;
    default: return nullptr;
  }
}

void CreateKeyMappers(qvk::CNKeyMapperManager& mappers, qvk::CNKeyMapManager* pKeyMapMan) {
  if (pKeyMapMan == nullptr) return;
  for (uint32_t dwId : {kKeyMapperSystem, kKeyMapperPlay, kKeyMapperWindow}) {
    // A counted pointer holds the mapper only for this round; after that it lives by the manager's
    // hold on it.
    qvk::TNref_ptr<qvk::CNKeyMapper> mapper(new qvk::CNKeyMapper);
    // The mapper gets its table and class function before it is registered, so the manager is
    // never given an unprepared one.
    mapper->Create(pKeyMapMan, GetDefaultKeyTable(dwId),
                   dwId == kKeyMapperWindow ? KeyClassWindow : KeyClassPlay);
    mappers.AddKeyMapper(dwId, mapper);
  }
}
