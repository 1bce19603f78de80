/*
 * Holds the program's emotes in one map keyed by emote number, filled from a built-in table.
 * BuildEmoteList has to run first, as the list is empty until then. Lookups hand out pointers into
 * the map, through which the marks and any caller change the same entries. The marking functions
 * touch only the state field, while a rebuild puts every field back to its table value.
 */
#include "EmoteList.h"

#include <iterator>
#include <map>

namespace {

// Motions first, then the balloons the server grants.
const t_EmoteEntry kBuiltIn[] = {
    {0, 0, 0, 0, u"", u"none", 62, 1, 0},
    {1, 1, 256, 1, u"/wave", u"バイバイ", 3, 1, 0},
    {2, 1, 256, 0, u"/bow", u"会釈", 3, 1, 0},
    {4, 1, 0, 8, u"/glad", u"ヤッタ！！", 0, 1, 0},
    {5, 1, 0, 7, u"/love", u"愛してる", 0, 1, 0},
    {3, 1, 0, 6, u"/why", u"WHY", 3, 1, 0},
    {6, 1, 0, 5, u"/sit", u"座る", 3, 1, 0},
    {7, 1, 0, 4, u"/sleep", u"寝る", 3, 1, 0},
    {8, 1, 0, 3, u"/eat", u"食べる", 3, 1, 0},
    {9, 1, 0, 2, u"/fighting", u"ファイティング", 1, 1, 0},
    {10201000, 2, 0, 9, u"/!", u"驚き", 3, 1, 0},
    {10201001, 2, 0, 10, u"/?", u"疑問", 3, 1, 0},
    {10201002, 2, 0, 11, u"/sweat", u"汗", 3, 1, 0},
    {10201003, 2, 0, 12, u"/silence", u"無言", 3, 1, 0},
    {10201004, 2, 0, 13, u"/delight", u"音符", 0, 1, 0},
    {10201005, 2, 0, 14, u"/hot", u"むしゃくしゃ", 1, 1, 0},
    {10201006, 2, 0, 15, u"/flash", u"ひらめき", 3, 1, 0},
    {10201007, 2, 0, 16, u"/shame", u"赤面", 3, 1, 0},
    {10201008, 2, 0, 17, u"/panic", u"あせり", 3, 1, 0},
    {10201009, 2, 0, 18, u"/joy", u"ワイワイ", 0, 1, 0},
    {10201010, 2, 0, 19, u"/angry", u"怒る", 1, 1, 0},
    {10201011, 2, 0, 20, u"/item", u"輝素アイテム系", 3, 1, 0},
    {10201012, 2, 0, 21, u"/zzz", u"睡眠", 3, 1, 0},
    {10201013, 2, 0, 22, u"/dice", u"ダイス", 3, 1, 0},
    {10201017, 2, 0, 26, u"/stone", u"グー", 3, 1, 0},
    {10201018, 2, 0, 27, u"/scissors", u"チョキ", 3, 1, 0},
    {10201019, 2, 0, 28, u"/paper", u"パー", 3, 1, 0},
    {10201021, 2, 0, 29, u"/???", u"Why?", 3, 1, 0},
    {10201022, 2, 0, 30, u"/heart1", u"ハートＡ", 3, 1, 0},
    {10201026, 2, 0, 34, u"/shock", u"クラッカー", 0, 0, 0},
    {10201028, 2, 0, 35, u"/wait", u"待った", 1, 0, 0},
    {10201029, 2, 0, 36, u"/gj", u"親指を立てる", 0, 0, 0},
    {10201030, 2, 0, 37, u"/soothe", u"なだめる", 3, 0, 0},
    {10201031, 2, 0, 38, u"/point", u"指差す", 3, 0, 0},
    {10201032, 2, 0, 39, u"/punch", u"パンチ", 1, 0, 0},
    {10201033, 2, 0, 40, u"/coin", u"コイン", 3, 0, 0},
    {10201034, 2, 0, 41, u"/note", u"札束", 3, 0, 0},
    {10201014, 2, 0, 23, u"/circle", u"まる", 3, 1, 1},
    {10201016, 2, 0, 24, u"/triangle", u"さんかく", 3, 1, 1},
    {10201015, 2, 0, 25, u"/cross", u"ばつ", 3, 1, 1},
    {10201023, 2, 0, 31, u"/heart2", u"ハートＢ", 3, 1, 1},
    {10201024, 2, 0, 32, u"/heart3", u"ハートＣ", 2, 1, 1},
    {10201025, 2, 0, 33, u"/heart4", u"ハートＤ", 3, 1, 1},
    {10201035, 2, 0, 42, u"/sun", u"晴れ", 0, 1, 1},
    {10201036, 2, 0, 43, u"/rain", u"アメ", 2, 1, 1},
    {10201037, 2, 0, 44, u"/cloud", u"曇り", 3, 1, 1},
    {10201038, 2, 0, 45, u"/arrow8", u"矢印（上）", 3, 1, 1},
    {10201039, 2, 0, 46, u"/arrow2", u"矢印（下）", 3, 1, 1},
    {10201040, 2, 0, 47, u"/arrow4", u"矢印（左）", 3, 1, 1},
    {10201041, 2, 0, 48, u"/arrow6", u"矢印（右）", 3, 1, 1},
    {10201042, 2, 0, 49, u"/arrow9", u"矢印（右上）", 3, 1, 1},
    {10201043, 2, 0, 50, u"/arrow3", u"矢印（右下）", 3, 1, 1},
    {10201044, 2, 0, 51, u"/arrow7", u"矢印（左上）", 3, 1, 1},
    {10201045, 2, 0, 52, u"/arrow1", u"矢印（左下）", 3, 1, 1},
};

// A local static is made at the first call, so the list can be used whatever the order in which
// other globals are constructed.
std::map<uint32_t, t_EmoteEntry>& List() {
  static std::map<uint32_t, t_EmoteEntry> list;
  return list;
}

}  // namespace

void BuildEmoteList() {
  // Clearing destroys the entries, so pointers handed out earlier must not be used after a
  // rebuild.
  List().clear();
  // The map sorts by number, so the row order above does not show outside: /why is the sixth row
  // but has index 3. emplace keeps the first of two rows with the same number.
  for (const t_EmoteEntry& entry : kBuiltIn) List().emplace(entry.dwNumber, entry);
}

int32_t GetEmoteListCount() {
  return static_cast<int32_t>(List().size());
}

t_EmoteEntry* GetEmoteListEntry(int32_t i) {
  if (i < 0 || i >= GetEmoteListCount()) return nullptr;
  // The range check above is needed because stepping past the end is undefined. The step walks the
  // map node by node, so reading the whole list by index costs quadratic time.
  return &std::next(List().begin(), i)->second;
}

t_EmoteEntry* FindEmoteListEntry(uint32_t dwNumber) {
  const auto found = List().find(dwNumber);
  return found == List().end() ? nullptr : &found->second;
}

void MarkEmoteListEntry(uint32_t dwNumber) {
  // A number that is not in the list is ignored.
  if (t_EmoteEntry* entry = FindEmoteListEntry(dwNumber)) entry->dwState = EMOTE_STATE_GRANTED;
}

void ResetEmoteListMarks() {
  for (auto& [number, entry] : List())
    if (entry.dwState != EMOTE_STATE_ALWAYS) entry.dwState = EMOTE_STATE_HIDDEN;
}
