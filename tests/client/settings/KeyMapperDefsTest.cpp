// The default key tables and the key classes that decide which keys a text
// field takes from the game.
#include "KeyMapperDefs.h"

#include <Dx8_CNKeyMapManager.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks two parts of the key settings against fixed rows of expected values. The first part is
// the default tables: each mapper from 1 to 3 has an array of entries that is walked until an
// entry with id -1. The second is the pair of class functions, which turn a key and its modifier
// flags into a small number, once for play and once for windows.
constexpr uint16_t kShift = qvk::NKEYMOD_SHIFT;
constexpr uint16_t kCtrl = qvk::NKEYMOD_CTRL;
constexpr uint16_t kAlt = qvk::NKEYMOD_ALT;

// Stops at the entry with id -1 and then gives null. The name is tested first because an entry may
// have none, and comparing a std::string with a null pointer is undefined. The table itself is not
// tested, so the mapper must be one that has a table.
const qvk::NKeyMapDef* Find(uint32_t dwMapper, const std::string& name) {
  for (const qvk::NKeyMapDef* p = GetDefaultKeyTable(dwMapper); p->m_nKeyMapID != -1; ++p)
    if (p->m_pszName != nullptr && name == p->m_pszName) return p;
  return nullptr;
}

TEST(KeyMapperDefs, NamedActionsHaveTheirDefaultKeys) {
  const struct {
    uint32_t mapper;
    const char* name;
    int32_t action;
    uint16_t key;
    uint16_t flags;
  } cases[] = {
      {1, "sys_screenshot", 0, 183, 0},          {1, "sys_disp_fps", 1, 68, kCtrl},
      {2, "ply_zoomin", 11, 0, 0},               {2, "ply_target_left", 18, 15, kShift},
      {2, "ply_target_p4", 22, 5, kCtrl},        {2, "ply_shortcut_f1", 27, 61, 0},
      {2, "ply_shortcut_f8", 34, 68, 0},         {2, "ply_shortcut_pgdn", 36, 209, kCtrl},
      {2, "ply_escape", 25, 88, 0},              {3, "wnd_close_topwindow", 20, 1, kShift},
      {3, "wnd_toggle_inventory", 24, 23, kAlt}, {3, "wnd_toggle_plystatus", 25, 31, kCtrl | kAlt},
      {3, "wnd_toggle_showui", 30, 88, kShift},  {3, "wnd_whisper_reply", 44, 19, kCtrl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qvk::NKeyMapDef* def = Find(c.mapper, c.name);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_nKeyMapID, c.action);
    EXPECT_EQ(def->m_wKey, c.key);
    EXPECT_EQ(def->m_wFlags, c.flags);
  }
}

TEST(KeyMapperDefs, EveryTableEndsAndNamesEachActionOnce) {
  // Indexed by mapper, so slot 0 is only filler. Entries without a name are left out of these
  // counts, but their ids must still be unique.
  const size_t kNamed[] = {0, 2, 26, 22};
  for (uint32_t mapper : {1u, 2u, 3u}) {
    SCOPED_TRACE(mapper);
    std::set<std::string> names;
    std::set<int32_t> actions;
    size_t count = 0;
    for (const qvk::NKeyMapDef* p = GetDefaultKeyTable(mapper); p->m_nKeyMapID != -1; ++p, ++count) {
      EXPECT_TRUE(actions.insert(p->m_nKeyMapID).second) << p->m_nKeyMapID;
      if (p->m_pszName != nullptr) {
        EXPECT_TRUE(names.insert(p->m_pszName).second) << p->m_pszName;
      }
      // Ends the walk if a table has lost its -1 entry, instead of reading on without limit.
      ASSERT_LT(count, 200u);
    }
    EXPECT_EQ(names.size(), kNamed[mapper]);
  }
  EXPECT_EQ(GetDefaultKeyTable(4), nullptr);
}

// Shift leaves a key's class alone while Ctrl or Alt lowers it: key 30 gives 3 plain or with
// Shift, and 2 with Ctrl or Alt. Keys 14, 28 and 211 are the rows where the two functions differ,
// 3 in play and 2 in a window.
TEST(KeyMapperDefs, KeyClassesTellWhichKeysTypingTakes) {
  const struct {
    uint16_t key;
    uint16_t flags;
    uint32_t play;
    uint32_t window;
  } cases[] = {
      {0, 0, 0, 0},       {42, 0, 0, 0},     {54, 0, 0, 0},     {29, 0, 0, 0},     {157, 0, 0, 0},
      {56, 0, 0, 0},      {184, 0, 0, 0},    {30, 0, 3, 3},     {30, kShift, 3, 3}, {30, kCtrl, 2, 2},
      {30, kAlt, 2, 2},   {14, 0, 3, 2},     {28, 0, 3, 2},     {211, 0, 3, 2},    {13, 0, 3, 3},
      {27, 0, 3, 3},      {1, 0, 2, 2},      {15, 0, 2, 2},     {59, 0, 2, 2},     {88, 0, 2, 2},
      {89, 0, 2, 2},      {200, 0, 3, 3},    {200, kShift, 3, 3}, {200, kCtrl, 2, 2}, {210, kAlt, 2, 2},
      {199, 0, 2, 2},     {212, 0, 2, 2},    {260, 0, 0, 0},    {261, 0, 2, 2},    {156, 0, 3, 3},
      {181, kCtrl, 2, 2}, {86, 0, 3, 3},     {148, 0, 3, 3},    {126, 0, 2, 2},    {57, 0, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " flags " + std::to_string(c.flags));
    EXPECT_EQ(KeyClassPlay(c.key, c.flags), c.play);
    EXPECT_EQ(KeyClassWindow(c.key, c.flags), c.window);
  }
}

}  // namespace
