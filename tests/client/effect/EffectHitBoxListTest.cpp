// An element's hit box list: one box kept in the list itself, longer lists
// in storage of their own, with the order, values and release as a vector's.
#include <gtest/gtest.h>

#include "Effect/EffectHitBoxList.h"

#include <vector>

namespace {

// Left, top, right, bottom and hit value all differ for one n, so a swapped field would show:
// Box(7) is 7, 8, 9, 10 with the value 70.
t_EffectHitBox Box(int32_t n) {
  return {n, n + 1, n + 2, n + 3, n * 10, nullptr};
}

// Reads by iteration, not by index. Box puts n in the left edge, so the result is the n values in
// list order, and a zeroed entry reads as 0.
std::vector<int32_t> Lefts(const EffectHitBoxList& list) {
  std::vector<int32_t> out;
  for (const t_EffectHitBox& box : list) out.push_back(box.m_nLeft);
  return out;
}

TEST(EffectHitBoxList, OneBoxNeedsNoStorageApart) {
  EffectHitBoxList list;
  EXPECT_TRUE(list.empty());
  list.push_back(Box(7));
  ASSERT_EQ(list.size(), 1u);
  // capacity() counts only storage apart from the list, so it stays 0 while size() is 1.
  EXPECT_EQ(list.capacity(), 0u);
  EXPECT_EQ(list[0].m_nBottom, 10);
  EXPECT_EQ(list[0].m_nHitValue, 70);
  list[0] = Box(8);
  EXPECT_EQ(Lefts(list), (std::vector<int32_t>{8})) << "entry 0 overwritten in place";
}

TEST(EffectHitBoxList, LongerListsKeepTheirOrder) {
  EffectHitBoxList list;
  for (int32_t n : {1, 2, 3, 4, 5}) list.push_back(Box(n));
  EXPECT_EQ(Lefts(list), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_GE(list.capacity(), 5u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_GE(list.capacity(), 5u) << "a gathering list keeps its storage";
  // One box again, but now with storage still held, so iteration has to find it in this state too.
  list.push_back(Box(9));
  EXPECT_EQ(Lefts(list), (std::vector<int32_t>{9}));
  list.Release();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.capacity(), 0u);
}

TEST(EffectHitBoxList, ResizeKeepsTheFirstBoxesAndZeroesNewOnes) {
  EffectHitBoxList list;
  list.resize(3);
  ASSERT_EQ(list.size(), 3u);
  for (const t_EffectHitBox& box : list) {
    EXPECT_EQ(box.m_nRight, 0);
    EXPECT_EQ(box.m_pObj, nullptr);
  }
  list[1] = Box(4);
  list.resize(1);
  EXPECT_EQ(Lefts(list), (std::vector<int32_t>{0}));
  list[0] = Box(6);
  // Entry 1 held Box(4) before the shrink; growing again must give 0 there, not the old 4.
  list.resize(2);
  EXPECT_EQ(Lefts(list), (std::vector<int32_t>{6, 0}));
  list.resize(0);
  EXPECT_TRUE(list.empty());
}

TEST(EffectHitBoxList, AppendGathersInOrder) {
  EffectHitBoxList one, three, all;
  one.push_back(Box(1));
  for (int32_t n : {2, 3, 4}) three.push_back(Box(n));
  // The target goes from none to one box, stays at one after the empty list, then grows to four.
  all.Append(one);
  all.Append(EffectHitBoxList());
  all.Append(three);
  EXPECT_EQ(Lefts(all), (std::vector<int32_t>{1, 2, 3, 4}));
}

}  // namespace
