/*
 * Holds the constant tables that lead from a status id to its icon animations and its text. A
 * status is looked up in the pairs first, which give a definition id, and that id then selects the
 * entry with the animation names. The two steps are needed because the numbers do not agree
 * throughout: some statuses use a definition with a different id. The text takes neither table and
 * is found from the status id alone. All of it is read-only and needs no set-up call.
 */
#include "StatusIconTables.h"

#include "MsgText.h"

namespace {

// Status ids start at 1, so the first text is message 3088 and the last, for status 93, is message
// 3180.
constexpr uint32_t kStatusTextBase = 3087;

// Definition 55 is loaded with the others but no status uses it.
constexpr t_StatusIconDef kDefs[kStatusIdCount] = {
    {1, {"icon_17.amd", "icon_40.amd", nullptr}},  {2, {"icon_17.amd", "icon_41.amd", nullptr}},
    {3, {"icon_44.amd", "icon_40.amd", nullptr}},  {4, {"icon_44.amd", "icon_41.amd", nullptr}},
    {5, {"icon_20.amd", "icon_40.amd", nullptr}},  {6, {"icon_20.amd", "icon_41.amd", nullptr}},
    {7, {"icon_45.amd", "icon_40.amd", nullptr}},  {8, {"icon_45.amd", "icon_41.amd", nullptr}},
    {9, {"icon_18.amd", "icon_40.amd", nullptr}},  {10, {"icon_18.amd", "icon_41.amd", nullptr}},
    {11, {"icon_19.amd", "icon_40.amd", nullptr}}, {12, {"icon_19.amd", "icon_41.amd", nullptr}},
    {13, {"icon_21.amd", "icon_40.amd", nullptr}}, {14, {"icon_21.amd", "icon_41.amd", nullptr}},
    {15, {"icon_24.amd", "icon_40.amd", nullptr}}, {16, {"icon_24.amd", "icon_41.amd", nullptr}},
    {17, {"icon_23.amd", "icon_40.amd", nullptr}}, {18, {"icon_23.amd", "icon_41.amd", nullptr}},
    {19, {"icon_37.amd", "icon_40.amd", nullptr}}, {20, {"icon_37.amd", "icon_41.amd", nullptr}},
    {21, {"icon_25.amd", "icon_40.amd", nullptr}}, {22, {"icon_25.amd", "icon_41.amd", nullptr}},
    {23, {"icon_46.amd", "icon_40.amd", nullptr}}, {24, {"icon_46.amd", "icon_41.amd", nullptr}},
    {25, {"icon_47.amd", "icon_40.amd", nullptr}}, {26, {"icon_47.amd", "icon_41.amd", nullptr}},
    {27, {"icon_05.amd", nullptr, nullptr}},       {28, {"icon_07.amd", nullptr, nullptr}},
    {29, {"icon_13.amd", nullptr, nullptr}},       {30, {"icon_15.amd", nullptr, nullptr}},
    {31, {"icon_43.amd", nullptr, nullptr}},       {32, {"icon_09.amd", nullptr, nullptr}},
    {33, {"icon_11.amd", nullptr, nullptr}},       {34, {"icon_48.amd", "icon_40.amd", nullptr}},
    {35, {"icon_48.amd", "icon_41.amd", nullptr}}, {36, {"icon_49.amd", "icon_40.amd", nullptr}},
    {37, {"icon_49.amd", "icon_41.amd", nullptr}}, {38, {"icon_50.amd", "icon_40.amd", nullptr}},
    {39, {"icon_50.amd", "icon_41.amd", nullptr}}, {40, {"icon_51.amd", "icon_40.amd", nullptr}},
    {41, {"icon_51.amd", "icon_41.amd", nullptr}}, {42, {"icon_26.amd", "icon_40.amd", nullptr}},
    {43, {"icon_26.amd", "icon_41.amd", nullptr}}, {44, {"icon_05.amd", nullptr, "icon_42.amd"}},
    {45, {"icon_09.amd", nullptr, "icon_42.amd"}}, {46, {"icon_07.amd", nullptr, "icon_42.amd"}},
    {47, {"icon_13.amd", nullptr, "icon_42.amd"}}, {48, {"icon_15.amd", nullptr, "icon_42.amd"}},
    {49, {"icon_43.amd", nullptr, "icon_42.amd"}}, {50, {"icon_11.amd", nullptr, "icon_42.amd"}},
    {51, {"icon_52.amd", nullptr, nullptr}},       {52, {"icon_26.amd", "icon_40.amd", nullptr}},
    {53, {"icon_26.amd", "icon_41.amd", nullptr}}, {54, {"icon_27.amd", "icon_40.amd", nullptr}},
    {55, {"icon_11.amd", "icon_40.amd", nullptr}}, {56, {"icon_27.amd", "icon_41.amd", nullptr}},
    {57, {"icon_28.amd", "icon_40.amd", nullptr}}, {58, {"icon_28.amd", "icon_41.amd", nullptr}},
    {59, {"icon_29.amd", "icon_40.amd", nullptr}}, {60, {"icon_29.amd", "icon_41.amd", nullptr}},
    {61, {"icon_30.amd", "icon_40.amd", nullptr}}, {62, {"icon_30.amd", "icon_41.amd", nullptr}},
    {63, {"icon_31.amd", "icon_40.amd", nullptr}}, {64, {"icon_31.amd", "icon_41.amd", nullptr}},
    {65, {"icon_32.amd", "icon_40.amd", nullptr}}, {66, {"icon_32.amd", "icon_41.amd", nullptr}},
    {67, {"icon_33.amd", "icon_40.amd", nullptr}}, {68, {"icon_33.amd", "icon_41.amd", nullptr}},
    {69, {"icon_34.amd", "icon_40.amd", nullptr}}, {70, {"icon_34.amd", "icon_41.amd", nullptr}},
    {71, {"icon_35.amd", "icon_40.amd", nullptr}}, {72, {"icon_35.amd", "icon_41.amd", nullptr}},
    {73, {"icon_36.amd", "icon_40.amd", nullptr}}, {74, {"icon_36.amd", "icon_41.amd", nullptr}},
    {75, {"icon_05.amd", "icon_40.amd", nullptr}}, {76, {"icon_05.amd", "icon_41.amd", nullptr}},
    {77, {"icon_07.amd", "icon_40.amd", nullptr}}, {78, {"icon_07.amd", "icon_41.amd", nullptr}},
    {79, {"icon_15.amd", "icon_40.amd", nullptr}}, {80, {"icon_15.amd", "icon_41.amd", nullptr}},
    {81, {"icon_09.amd", "icon_40.amd", nullptr}}, {82, {"icon_09.amd", "icon_41.amd", nullptr}},
    {83, {"icon_13.amd", "icon_40.amd", nullptr}}, {84, {"icon_13.amd", "icon_41.amd", nullptr}},
    {85, {"icon_43.amd", "icon_40.amd", nullptr}}, {86, {"icon_43.amd", "icon_41.amd", nullptr}},
    {87, {"icon_11.amd", "icon_41.amd", nullptr}}, {88, {"icon_38.amd", nullptr, nullptr}},
    {89, {"icon_39.amd", nullptr, nullptr}},       {90, {"icon_54.amd", nullptr, nullptr}},
    {91, {"icon_55.amd", nullptr, nullptr}},       {92, {"icon_56.amd", nullptr, nullptr}},
    {93, {"icon_57.amd", nullptr, nullptr}},
};

// Statuses 1 to 54 use the definition of the same number. From 55 to 86 the definition is one
// higher, which steps over definition 55: status 55 uses 56 and status 86 uses 87. Status 87 uses
// 87 as well, so two statuses share that definition, and from 88 on the numbers agree again. Code
// that takes a status id for a definition id would therefore show a wrong icon between 55 and 86.
constexpr t_StatusIconPair kPairs[kStatusIdCount] = {
    {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10},
    {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20},
    {21, 21}, {22, 22}, {23, 23}, {24, 24}, {25, 25}, {26, 26}, {27, 27}, {28, 28}, {29, 29}, {30, 30},
    {31, 31}, {32, 32}, {33, 33}, {34, 34}, {35, 35}, {36, 36}, {37, 37}, {38, 38}, {39, 39}, {40, 40},
    {41, 41}, {42, 42}, {43, 43}, {44, 44}, {45, 45}, {46, 46}, {47, 47}, {48, 48}, {49, 49}, {50, 50},
    {51, 51}, {52, 52}, {53, 53}, {54, 54}, {55, 56}, {56, 57}, {57, 58}, {58, 59}, {59, 60}, {60, 61},
    {61, 62}, {62, 63}, {63, 64}, {64, 65}, {65, 66}, {66, 67}, {67, 68}, {68, 69}, {69, 70}, {70, 71},
    {71, 72}, {72, 73}, {73, 74}, {74, 75}, {75, 76}, {76, 77}, {77, 78}, {78, 79}, {79, 80}, {80, 81},
    {81, 82}, {82, 83}, {83, 84}, {84, 85}, {85, 86}, {86, 87}, {87, 87}, {88, 88}, {89, 89}, {90, 90},
    {91, 91}, {92, 92}, {93, 93},
};

}  // namespace

// The view covers the constant array itself, so it stays valid for the whole run and the caller
// frees nothing. Entries are in id order, definition n at index n - 1. Every entry has a base, but
// a null overlay does not end the list: definition 44 has a base, no overlay and an extra, so each
// slot has to be tested by itself. Names do not identify a definition either, since 42 and 52 list
// the same animations.
std::span<const t_StatusIconDef> GetStatusIconDefs() {
  return kDefs;
}

// Also a view of constant data, ordered by status without gaps, so status s is found at index s -
// 1. The definition number in a pair is an id counted from 1, not an index into the definitions:
// status 60 gives definition 61, which lies at index 60.
std::span<const t_StatusIconPair> GetStatusIconPairs() {
  return kPairs;
}

std::u16string GetStatusEffectText(uint32_t dwStatus) {
  // Without this test, 0 would fetch message 3087 and 94 message 3181, neither of which belongs to
  // a status. A negative number converted to the unsigned parameter becomes very large and is
  // turned away too.
  if (dwStatus < 1 || dwStatus > kStatusIdCount) return u"";
  return GetMsgText(kStatusTextBase + dwStatus);
}
