/*
 * Builds the word tables on the first lookup and finds a cell's word by a linear search. A word's
 * value is nothing but its position, so the order of names here must agree with the enums of the
 * header: a name put in the middle shifts the value of those after it. Numbered names are
 * generated in runs, the others are listed one by one.
 */
#include "VimmickKeywords.h"

#include <Bas_GNStr.h>

#include <string>
#include <vector>

namespace {

// Names made from a stem and a run of numbers ("CMD_BUTTON_1" to "_5").
void AddRun(std::vector<std::u16string>& out, const char* stem, int first, int last) {
  for (int n = first; n <= last; ++n) out.push_back(qvk::NToWString(stem) + qvk::NToWString(std::to_string(n)));
}

std::vector<std::u16string> Words(std::initializer_list<const char*> names) {
  std::vector<std::u16string> out;
  for (const char* name : names) out.push_back(qvk::NToWString(name));
  return out;
}

std::vector<std::u16string> Commands() {
  std::vector<std::u16string> out = Words({"CMD_NONE"});
  // Positions by run: buttons 1 to 5, select choices 6 to 15, checks 16 to 20, and the listed
  // words from 21, which puts CMD_TALK_OK at 28. The last word is 38, so no cell can name
  // kCmdCloseBox (39).
  AddRun(out, "CMD_BUTTON_", 1, 5);
  AddRun(out, "CMD_SELECT_", 1, 10);
  AddRun(out, "CMD_CHECK_", 1, 5);
  for (const auto& w : Words({"CMD_ACTOR_MOVE", "CMD_LMB_BEGIN", "CMD_LMB_END", "CMD_1ST_LVUP", "CMD_1ST_GETSKILL",
                              "CMD_1ST_DECHOVER", "CMD_CLOSE", "CMD_TALK_OK", "CMD_LMB_WIN", "CMD_LMB_LOSE",
                              "CMD_OPEN_STATUSWND", "CMD_CLOSE_STATUSWND", "CMD_OPEN_SKILLWND", "CMD_CLOSE_SKILLWND",
                              "CMD_OPEN_COOKINGWND", "CMD_CLOSE_COOKINGWND", "CMD_CLOSE_SLIDESHOW",
                              "CMD_CLOSE_SHOPWND"}))
    out.push_back(w);
  return out;
}

// Two single names and three runs of five make 17 slots, the number kVimmickTimerSlots states;
// change both together.
std::vector<std::u16string> TimerSlots() {
  std::vector<std::u16string> out = Words({"TIMERID_NONE", "TIMERID_PAGECHANGE"});
  AddRun(out, "TIMERID_VIMMICK_ANIME", 1, 5);
  AddRun(out, "TIMERID_VIMMICK_FADEIN", 1, 5);
  AddRun(out, "TIMERID_VIMMICK_FADEOUT", 1, 5);
  return out;
}

std::vector<std::u16string> LayoutItems() {
  std::vector<std::u16string> out = Words({"PAGE", "MINIMIZE", "IMAGE", "TEXT"});
  // TEXT alone is 3 and TEXT1 to TEXT10 follow as 4 to 13, so MENU lands on 14.
  AddRun(out, "TEXT", 1, 10);
  for (const auto& w : Words({"MENU", "BTN_NEXT", "BTN_BACK", "BTN_RETRY", "BTN_OK", "BTN_CLOSE", "BTN_RETRYOK",
                              "BTN_BACKNEXT", "BLANK4", "BLANK8", "BLANK16", "BLANK24", "BLANK32"}))
    out.push_back(w);
  AddRun(out, "ANIME", 1, 5);
  return out;
}

const std::vector<std::u16string>& Table(EVimmickWords table) {
  // The tables stand in the order of EVimmickWords, whose value is the index here.
  static const std::vector<std::u16string> kTables[] = {
      Words({"VIMMICK_TYPE_NONE", "VIMMICK_TYPE_IDOL1", "VIMMICK_TYPE_IDOL2", "VIMMICK_TYPE_WAI",
             "VIMMICK_TYPE_NIKO", "VIMMICK_TYPE_PUN", "VIMMICK_TYPE_TEHE", "VIMMICK_TYPE_BIKKURI",
             "VIMMICK_TYPE_NEMUI"}),
      Commands(),
      Words({"EXEC_NONE", "EXEC_PAGECHANGE", "EXEC_EXIT", "EXEC_URL", "EXEC_HELP", "EXEC_CALLBACK",
             "EXEC_VIMMICKTYPE", "EXEC_ANIME_FADEOUT", "EXEC_ANIME_FADEIN"}),
      TimerSlots(),
      Words({"LOCKTYPE_NONE"}),
      Words({"FREE", "AREA", "DEBUG", "DEBUG_CHECKFUNC", "LAYOUT_1", "LAYOUT_2", "LAYOUT_3", "LAYOUT_4",
             "LAYOUT_5", "CHECKONLY"}),
      LayoutItems(),
      Words({"VERSION", "PAGENUM", "PAGE", "LAYOUT", "TEXT", "IMAGE", "IMAGEUVWH", "ANIME", "SELECT", "COMMAND",
             "TIMEREVENT", "VIMMICKTYPE", "LOCKTYPE", "WINDOW_W"}),
  };
  return kTables[static_cast<int>(table)];
}

bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only a to z are folded, and the whole cell must match: a trailing blank makes a word
    // unknown.
    auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

}  // namespace

int32_t FindVimmickWord(EVimmickWords table, const std::u16string& cell) {
  if (cell.empty()) return -1;
  const auto& names = Table(table);
  for (size_t i = 0; i < names.size(); ++i)
    if (SameIgnoringCase(names[i], cell)) return static_cast<int32_t>(i);
  return -1;
}

// An unknown word becomes entry 0, which is a NONE word in several tables but VERSION among the
// row keys; use FindVimmickWord where the two must be told apart.
int32_t VimmickWordOr0(EVimmickWords table, const std::u16string& cell) {
  const int32_t index = FindVimmickWord(table, cell);
  return index < 0 ? 0 : index;
}
