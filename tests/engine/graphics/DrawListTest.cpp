// Draw lists sorted back to front and vertex arrays that grow after a frame
// that overflowed.
#include "AssertRecorder.h"

#include <DX9_CNDrawVertexArray.h>
#include <DX9_CNZSortDrawList.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ExpectAssert;

std::vector<std::string> g_calls;

// The data pointer must point to a living std::string that names the entry. The name "stop" gives
// -5, the negative result that ends a walk.
int32_t Note(uintptr_t argument, void* pData) {
  g_calls.push_back(*static_cast<std::string*>(pData) + ":" + std::to_string(argument));
  return *static_cast<std::string*>(pData) == "stop" ? -5 : 0;
}

TEST(DrawList, SortsByDecreasingDepthKeepingTheOrderOfEqualKeys) {
  std::string names[] = {"a", "b", "c", "d", "stop", "e"};
  qvk::CNZSortDrawList list;
  ASSERT_TRUE(list.Create(100));
  // a and c share depth 0.5 and must stay in the order they were added, between b at 0.9 and d at
  // 0.1.
  const float z[] = {0.5f, 0.9f, 0.5f, 0.1f};
  for (int i = 0; i < 4; ++i) list.Add(z[i], Note, &names[i]);
  list.Sort();
  g_calls.clear();
  EXPECT_EQ(list.Draw(7), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b:7", "a:7", "c:7", "d:7"}));
  // A long list keeps the same rule across the sort's runs.
  list.Clear();
  // Sized in full before the loop, because the list keeps pointers to the elements and a growing
  // vector would move them.
  std::vector<std::string> many(200);
  for (int i = 0; i < 200; ++i) {
    many[i] = std::to_string(i);
    // Keys repeat 0, 1, 2. Depth 2 is drawn first, as 2, 5, 8 and so on, then depth 1, then depth
    // 0, whose last member is 198.
    list.Add(float(i % 3), Note, &many[i]);
  }
  list.Sort();
  g_calls.clear();
  list.Draw(0);
  ASSERT_EQ(g_calls.size(), 200u);
  EXPECT_EQ(g_calls[0], "2:0");
  EXPECT_EQ(g_calls[1], "5:0");
  EXPECT_EQ(g_calls[199], "198:0");
}

TEST(DrawList, ANegativeResultStopsTheWalk) {
  std::string names[] = {"a", "stop", "e"};
  qvk::CNZSortDrawList list;
  list.Create(4);
  for (std::string& name : names) list.Add(0.5f, Note, &name);
  g_calls.clear();
  // No Sort is called, so the entries run in the order added. Draw hands back the callback's own
  // -5, never reaches e and leaves all three entries in the list.
  EXPECT_EQ(list.Draw(1), -5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "stop:1"}));
  EXPECT_EQ(list.GetCount(), 3);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  // One Add with both arguments null must report both of them.
  ExpectAssert("func != 0");
  ExpectAssert("pvoData != 0");
  list.Add(0.1f, nullptr, nullptr);
}

void NoteAhead(const void* pData) {
  g_calls.push_back("ahead " + *static_cast<const std::string*>(pData));
}

// The prefetch function gets the next entry's data just before the current entry is called. So
// "ahead e" is noted although stop then ends the walk and e is never drawn. Clear keeps the
// function set; only SetPrefetch with null removes it.
TEST(DrawList, TheOwnersPrefetchSeesEachEntryOneCallAhead) {
  std::string names[] = {"a", "b", "stop", "e"};
  qvk::CNZSortDrawList list;
  list.Create(4);
  list.SetPrefetch(NoteAhead);
  for (std::string& name : names) list.Add(0.5f, Note, &name);
  g_calls.clear();
  EXPECT_EQ(list.Draw(3), -5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ahead b", "a:3", "ahead stop", "b:3", "ahead e", "stop:3"}));
  // The last entry has none ahead of it.
  list.Clear();
  list.Add(0.5f, Note, &names[0]);
  g_calls.clear();
  EXPECT_EQ(list.Draw(0), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:0"}));
  // Without one the walk only draws.
  list.SetPrefetch(nullptr);
  list.Add(0.5f, Note, &names[1]);
  g_calls.clear();
  list.Draw(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST(VertexArray, OverflowDropsTheRequestAndGrowsByHalfAtTheNextReset) {
  qvk::CNDrawVertexArray array;
  ASSERT_TRUE(array.Create(0x1C4, 32, 10));
  auto* first = static_cast<uint8_t*>(array.Alloc(6));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(array.Alloc(4), first + 6 * 32);  // exactly full
  EXPECT_EQ(array.Alloc(1), nullptr);         // one past
  // The refused request is not counted: 6 + 4 = 10 vertices remain handed out.
  EXPECT_EQ(array.GetVertexNum(), 10);
  EXPECT_EQ(array.GetVertex(9), first + 9 * 32);
  ExpectAssert("idx >= 0 && idx < m_nVertexNum", 2);
  EXPECT_EQ(array.GetVertex(10), nullptr);
  EXPECT_EQ(array.GetVertex(-1), nullptr);
  array.Reset();
  // The overflow was only remembered; Reset acts on it, from 10 to 10 + 5 = 15, and sets the count
  // back to 0.
  EXPECT_EQ(array.GetCapacity(), 15);
  EXPECT_EQ(array.GetVertexNum(), 0);
  array.Reset();
  EXPECT_EQ(array.GetCapacity(), 15);  // no overflow since: no growth
  ExpectAssert("0");
  EXPECT_EQ(array.Alloc(0), nullptr);
  qvk::CNDrawVertexArray one;
  one.Create(0x1C4, 32, 1);
  // Overflows a capacity of 1. Half of 1 is 0 in integers, so the next Reset adds nothing.
  one.Alloc(2);
  one.Reset();
  EXPECT_EQ(one.GetCapacity(), 1);
  one.Release();
  EXPECT_EQ(one.GetBase(), nullptr);
}

}  // namespace
