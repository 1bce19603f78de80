// The chat type filter: its defaults per window, the parent categories, and
// chatfilter.cfs pinned against hand-written bytes; damaged files leave the
// settings as they were and a failed save keeps the old file.
#include <gtest/gtest.h>

#include "Chat/CChatTypeFilter.h"
#include "ScratchFolder.h"
#include "net/WireBytes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using nettest::WireBytes;

// Pins the chat filter from two sides: through its own queries, and through file images built here
// byte by byte, so a shared mistake in writing and reading cannot cancel itself out. Head makes
// the 20-byte header and Record appends 16 bytes per setting; the count is passed in and must be
// kept in step with the Record calls. The checks mix two numberings: IsHidden takes a chat type,
// SetHidden and the file take a category. Type 1 follows category 2, for example, and type 3
// category 5.
WireBytes Head(uint32_t count, uint32_t version = 3) {
  return WireBytes().U8('C').U8('F').U8('S').U8('F').U32(version).U32(count).U32(0).U32(0);
}

// Appends to out in place and hands the same object back. The fourth word is written as zero.
WireBytes& Record(WireBytes& out, uint32_t window, uint32_t category, uint32_t value) {
  return out.U32(window).U32(category).U32(value).U32(0);
}

std::string Text(const WireBytes& w) { return {w.bytes.begin(), w.bytes.end()}; }

// Reset puts the per-window defaults in. A filter without it holds no settings, which the layout
// test relies on.
CChatTypeFilter Defaults() {
  CChatTypeFilter filter;
  filter.Reset();
  return filter;
}

TEST(ChatTypeFilterTest, DefaultsPerWindow) {
  CChatTypeFilter filter = Defaults();
  struct Case {
    uint32_t type;
    uint32_t hidden[3];  // windows 1, 2, 3
  };
  const Case cases[] = {
      {1, {0, 0, 1}},  {2, {0, 1, 0}},  {3, {0, 1, 1}},  {4, {0, 1, 1}},  {5, {0, 1, 1}},  {6, {0, 0, 0}},
      {14, {0, 0, 0}}, {18, {0, 0, 0}}, {20, {1, 1, 1}}, {17, {1, 1, 1}}, {23, {1, 1, 1}}, {21, {0, 0, 0}},
  };
  for (const Case& c : cases)
    for (uint32_t w = 1; w <= 3; ++w) EXPECT_EQ(filter.IsHidden(w, c.type), c.hidden[w - 1]) << c.type << " " << w;
}

// Both parents are hidden first, so the zeros cannot come from the defaults alone.
TEST(ChatTypeFilterTest, TypesWithoutCategoryAreNeverHidden) {
  CChatTypeFilter filter = Defaults();
  for (uint32_t w = 1; w <= 3; ++w) {
    filter.SetHidden(w, 1, 1, false);
    filter.SetHidden(w, 1000, 1, false);
    for (uint32_t type : {0u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 24u, 100u}) EXPECT_EQ(filter.IsHidden(w, type), 0u);
  }
}

TEST(ChatTypeFilterTest, HidingAParentHidesItsChildrenOnly) {
  CChatTypeFilter filter = Defaults();
  filter.SetHidden(1, 1, 1, false);
  for (uint32_t type : {1u, 2u, 3u, 4u}) EXPECT_EQ(filter.IsHidden(1, type), 1u) << type;
  EXPECT_EQ(filter.IsHidden(1, 6), 0u);   // emote's parent is 1000
  EXPECT_EQ(filter.IsHidden(1, 14), 0u);
  EXPECT_EQ(filter.IsHidden(2, 1), 0u);   // other windows keep theirs
  EXPECT_EQ(GetFilterCategoryParent(7), 0u);  // disabled rows have no parent
  EXPECT_EQ(GetFilterCategoryParent(8), 1000u);
}

// Each call breaks one rule: windows run from 1 to 3, and a value is 0 or 1. Category 2 governs
// type 1, so that type shows whether the value 2 slipped in.
TEST(ChatTypeFilterTest, SetHiddenIgnoresOtherWindowsAndValues) {
  CChatTypeFilter filter = Defaults();
  filter.SetHidden(0, 2, 1, false);
  filter.SetHidden(4, 2, 1, false);
  filter.SetHidden(1, 2, 2, false);
  EXPECT_EQ(filter.IsHidden(1, 1), 0u);
  EXPECT_EQ(filter.IsCategoryHidden(4, 2, false), 0u);
}

// No Reset here, so just the explicit settings are written. Records come out by window and then
// category, whatever the order of the calls, and a setting of 0 is written too.
TEST(ChatTypeFilterTest, FileBytesFollowTheLayout) {
  CChatTypeFilter filter;
  filter.SetHidden(2, 1050, 1, false);
  filter.SetHidden(1, 5, 0, false);
  filter.SetHidden(1, 7, 1, false);  // the circle category is never written
  filter.SetHidden(1, 2, 1, false);
  WireBytes expected = Head(3);
  Record(expected, 1, 2, 1);
  Record(expected, 1, 5, 0);
  Record(expected, 2, 1050, 1);
  EXPECT_EQ(filter.MakeBytes(), Text(expected));
}

TEST(ChatTypeFilterTest, ReadingAppliesRecordsOverTheDefaults) {
  CChatTypeFilter filter = Defaults();
  WireBytes file = Head(2);
  Record(file, 3, 2, 0);   // window 3 shows say
  Record(file, 1, 1050, 1);
  // 20 header bytes and two records of 16 make 52.
  ASSERT_EQ(file.bytes.size(), 52u);
  ASSERT_TRUE(filter.ReadBytes(file.bytes.data(), file.bytes.size()));
  EXPECT_EQ(filter.IsHidden(3, 1), 0u);
  EXPECT_EQ(filter.IsHidden(1, 14), 1u);
  EXPECT_EQ(filter.IsHidden(2, 3), 1u);  // untouched default
}

TEST(ChatTypeFilterTest, DamagedFilesChangeNothing) {
  WireBytes good = Head(1);
  Record(good, 1, 2, 1);
  WireBytes longer = good;
  longer.U8(0);
  WireBytes old = Head(1, 2);
  Record(old, 1, 2, 1);
  WireBytes magic = good;
  magic.bytes[0] = 'X';
  // The size check must not wrap: 0x40000001 records of 16 bytes are 0x400000010, whose low 32
  // bits are 16, and with the header that would match the real 36 bytes.
  WireBytes overCounted = Head(0x40000001);
  Record(overCounted, 1, 2, 1);
  for (const WireBytes* w : {&longer, &old, &magic, &overCounted}) {
    CChatTypeFilter filter = Defaults();
    EXPECT_FALSE(filter.ReadBytes(w->bytes.data(), w->bytes.size()));
    EXPECT_EQ(filter.IsHidden(1, 1), 0u);
  }
  CChatTypeFilter filter = Defaults();
  // One byte short of a full header.
  EXPECT_FALSE(filter.ReadBytes(good.bytes.data(), 19));
}

// A record out of range is passed over without failing the file, and the good record after it
// still counts.
TEST(ChatTypeFilterTest, SkipsRecordsForOtherWindowsAndValues) {
  CChatTypeFilter filter = Defaults();
  WireBytes file = Head(3);
  Record(file, 4, 2, 1);
  Record(file, 1, 2, 2);
  Record(file, 1, 3, 1);
  ASSERT_TRUE(filter.ReadBytes(file.bytes.data(), file.bytes.size()));
  EXPECT_EQ(filter.IsHidden(1, 1), 0u);
  EXPECT_EQ(filter.IsHidden(1, 4), 1u);
}

TEST(ChatTypeFilterTest, SavedFileSurvivesAReload) {
  ScratchFolder folder;
  const std::string path = (folder.Path() / "chatfilter.cfs").string();
  CChatTypeFilter first = Defaults();
  first.SetPath(path);
  // The last argument makes SetHidden save by itself, so no Save call follows.
  first.SetHidden(1, 5, 1, true);  // saved at once
  first.SetHidden(1, 7, 1, true);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  CChatTypeFilter second = Defaults();
  second.SetPath(path);
  ASSERT_TRUE(second.Load());
  EXPECT_EQ(second.IsHidden(1, 3), 1u);
  EXPECT_EQ(second.IsCategoryHidden(1, 7, false), 0u);  // never saved
  EXPECT_EQ(second.IsHidden(2, 1), 0u);
}

TEST(ChatTypeFilterTest, AFailedSaveKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string path = (folder.Path() / "chatfilter.cfs").string();
  CChatTypeFilter filter = Defaults();
  filter.SetPath(path);
  ASSERT_TRUE(filter.Save());
  const std::string before = folder.Read("chatfilter.cfs");
  std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be made
  // Changes the settings without saving, so a file written by the next Save would differ from the
  // old one.
  filter.SetHidden(1, 2, 1, false);
  EXPECT_FALSE(filter.Save());
  EXPECT_EQ(folder.Read("chatfilter.cfs"), before);
}

}  // namespace
