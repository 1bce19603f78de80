// The sample items as the play screen shows them: each loopback item finds a
// painted icon of its own in the icon group its definition names, and
// equipping the robe is followed by the own actor's displayed equipment,
// which the client reads as the robe's dress on the figure, and the sword
// as its weapon.
#include <gtest/gtest.h>

#include "Bas_GNStr.h"
#include "CChunkRun.h"
#include "CDispEquipCl.h"
#include "NameIdTables.h"
#include "SampleItemIcons.h"
#include "SampleItemLooks.h"
#include "ScratchFolder.h"
#include "Sys_CNLzComp2.h"
#include "ZivA_Icd.h"
#include "loopback/CraftAnswers.h"
#include "loopback/ItemAnswers.h"
#include "loopback/SynthesisAnswers.h"

#include <Net_LeBytes.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::vector<uint32_t> ReadWords(const std::string& path, size_t& size) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size = bytes.size();
  std::vector<uint32_t> words(bytes.size() / 4 + 2, 0);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

std::string CategoryName(uint32_t group) {
  std::map<std::string, int> categories;
  FillItemCategoryIdMap(categories);
  for (const auto& [name, id] : categories)
    if (static_cast<uint32_t>(id) == group) return name;
  return {};
}

// Every item of the loopback answers, of its kitchen (ingredients, the
// damaged sword, the dishes) and of its synthesis (ring, stones, vials,
// blades) names an icon group and number that the sample icon file paints
// at an icon above 0 (0 is no icon: nothing is drawn for it); two different
// places never share one picture.
TEST(SampleItemIcons, EveryLoopbackItemHasAPaintedIconOfItsOwn) {
  ScratchFolder folder;
  zorvtest::WriteSampleItemIcons(folder, "data");
  size_t size = 0;
  std::vector<uint32_t> file = ReadWords("data/resource/icon_item.icd", size);
  ASSERT_NE(qvk::PrepareIcd(file.data(), size), 0);
  const size_t side = reinterpret_cast<const qvk::t_IcdHeader*>(file.data())->m_dwIconSize;
  std::vector<std::tuple<std::u16string, uint32_t, int16_t>> places;
  for (const loopback::ItemAnswers::t_Item& item : loopback::ItemAnswers().m_Items)
    places.emplace_back(item.m_Name, item.m_dwIconGroup, item.m_shIconNumber);
  loopback::CraftAnswers craft = loopback::SampleCraft();
  loopback::AddSynthesisSamples(craft);
  for (const loopback::CraftAnswers::t_Item& item : craft.m_Items)
    places.emplace_back(item.m_Name, item.m_dwIconGroup, item.m_shIconNumber);
  for (const loopback::CraftAnswers::t_Recipe& recipe : craft.m_Recipes)
    places.emplace_back(recipe.m_Dish.m_Name, recipe.m_Dish.m_dwIconGroup, recipe.m_Dish.m_shIconNumber);
  qvk::CNLzComp2 codec;
  std::map<std::vector<uint8_t>, std::pair<uint32_t, int16_t>> seen;
  for (const auto& [itemName, groupId, number] : places) {
    SCOPED_TRACE(qvk::NToUtf8String(itemName.c_str()));
    const std::string name = CategoryName(groupId);
    const qvk::t_IcdGroup* group = qvk::FindGroup(file.data(), name.c_str());
    ASSERT_NE(group, nullptr) << "icon group " << groupId << " (" << name << ")";
    std::vector<uint8_t> buffer;
    const int index = static_cast<int>(group->m_dwFirstIcon) + number;
    EXPECT_GT(index, 0) << "icon 0 draws nothing";
    const uint8_t* pixels = qvk::DecodeIcdIcon(file.data(), index, codec, buffer);
    ASSERT_NE(pixels, nullptr);
    const std::vector<uint8_t> icon(pixels, pixels + side * side * 2);
    size_t opaque = 0;
    for (size_t i = 0; i < side * side; ++i) opaque += (qvk::NGetLE16(&icon[2 * i]) & 0x8000) != 0;
    EXPECT_GT(opaque, side * side / 8) << "a picture, not an empty square";
    EXPECT_LT(opaque, side * side) << "drawn on a clear ground";
    EXPECT_EQ(qvk::NGetLE16(&icon[0]), 0) << "the top-left corner is clear";
    const auto [at, fresh] = seen.emplace(icon, std::make_pair(groupId, number));
    EXPECT_TRUE(fresh || at->second == std::make_pair(groupId, number)) << "two places share one picture";
  }
}

constexpr uint64_t kOwnId = 0x0000000200000005ull;
constexpr uint32_t kFloor = 7;

// Move (84) of the item from one place to another: its key at 28, the place
// it leaves at 44, the place it goes to at 56.
std::vector<uint8_t> MoveRequest(const loopback::ItemAnswers::t_Item& item, uint32_t from, uint32_t to) {
  std::vector<uint8_t> m(64, 0);
  qvk::NPutLE16(&m[1], 84);
  qvk::NPutLE16(&m[3], 64);
  for (int i = 0; i < 4; ++i) qvk::NPutLE32(&m[28 + 4 * i], item.m_adwKey[i]);
  qvk::NPutLE32(&m[44], from);
  qvk::NPutLE32(&m[56], to);
  return m;
}

// The displayed equipment (108) with the robe worn, byte by byte: the head
// with its length, floor and actor, four zero look words, then the run: the
// head record (67), the robe as displayed part 3 (68: key, kind 1, the dress
// part), the end record (69) and the closing empty record.
std::vector<uint8_t> RobeWornBytes() {
  std::vector<uint8_t> b = {0x00, 0x6C, 0x00, 0x60, 0x00, 0, 0, 0, 0, 0, 0, 0,
                            0x60, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
                            0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
  b.resize(44, 0);
  const std::vector<uint8_t> run = {
      0x43, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,                          // 67, two words
      0x44, 0x00, 0x09, 0x00, 0x03, 0x00, 0x00, 0x00,                          // 68, nine words, part 3
      0x02, 0x10, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // the robe's key
      0x01, 0x00, 0x00, 0x00,                                                  //
      0x01, 0x00, 0x00, 0x00, 0x2C, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // kind 1, part 4140, variant 0
      0x45, 0x00, 0x01, 0x00,                                                  // 69
      0x00, 0x00, 0x01, 0x00};                                                 // the closing record
  b.insert(b.end(), run.begin(), run.end());
  return b;
}

CDispEquipCl Shown(const std::vector<uint8_t>& message) {
  CDispEquipCl shown;
  CChunkRun run(message.data(), message.size(), 44, "test", __LINE__);
  uint8_t flag = 0;
  EXPECT_TRUE(CDispEquipCl::Decode(run, run.Next(), shown, &flag, false));
  return shown;
}

TEST(LoopbackItems, EquippingTheRobeOrSwordShowsItOnTheOwnFigureAndTakingItOffClearsIt) {
  loopback::ItemAnswers items;
  items.m_qwOwnId = kOwnId;
  items.m_dwFloorId = kFloor;
  const auto robe = items.m_Items[1];
  ASSERT_EQ(zorvtest::kSampleRobeDress, 4140u);

  const auto worn = items.Answer(MoveRequest(robe, 2, 4), 11);
  ASSERT_EQ(worn.size(), 2u) << "the command answer, then the displayed equipment";
  EXPECT_EQ(qvk::NGetLE16(&worn[0][1]), 103);
  EXPECT_EQ(worn[1], RobeWornBytes());
  const CDispEquipCl shown = Shown(worn[1]);
  ASSERT_NE(shown.FindPart(3), nullptr);
  EXPECT_EQ(shown.FindPart(3)->m_dwLookA, 1u);
  EXPECT_EQ(shown.FindPart(3)->m_dwLookB, zorvtest::kSampleRobeDress);

  const auto off = items.Answer(MoveRequest(robe, 4, 2), 12);
  ASSERT_EQ(off.size(), 2u);
  EXPECT_EQ(Shown(off[1]).Count(), 0u) << "nothing shown: the bare dress comes back";

  const auto sword = items.Answer(MoveRequest(items.m_Items[0], 2, 4), 13);
  ASSERT_EQ(sword.size(), 2u);
  const CDispEquipCl held = Shown(sword[1]);
  EXPECT_EQ(held.Count(), 1u);
  ASSERT_NE(held.FindPart(1), nullptr) << "the weapon's displayed part";
  EXPECT_EQ(held.FindPart(1)->m_dwLookA, 2u) << "the weapon layer";
  EXPECT_EQ(held.FindPart(1)->m_dwLookB, zorvtest::kSampleSwordPart);
  EXPECT_TRUE(items.Answer(MoveRequest(items.m_Items[2], 2, 4), 14).empty()) << "a potion is not worn";
}

}  // namespace
