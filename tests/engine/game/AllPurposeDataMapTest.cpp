/*
 * Checks that the map from ids to references shares ownership through the reference count.
 * Register adds a count to the caller's reference, Take hands the map's own count to the caller
 * and drops the entry, and Clear gives the counts back. ModeData counts its destructions in a
 * static that SetUp resets, so a test can tell a released object from one that still has a holder.
 */
#include <Sys_CNAllPurposeDataMap.h>
#include <Sys_CustomAssert.h>
#include "AssertRecorder.h"

#include <gtest/gtest.h>

namespace {

using qvk::CNAllPurposeDataMap;
using qvk::TNref_ptr;

struct ModeData {
  static inline int destroyed = 0;
  explicit ModeData(int v) : value(v) {}
  ~ModeData() { ++destroyed; }
  int value;
};

class AllPurposeDataMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    ModeData::destroyed = 0;
  }
  CNAllPurposeDataMap m_map;
};

TEST_F(AllPurposeDataMapTest, TakePassesTheReferenceOnAndEmptiesTheEntry) {
  TNref_ptr<ModeData> data(new ModeData(6));
  ASSERT_TRUE(m_map.Register(6, data));
  EXPECT_EQ(data.GetHolder()->GetRefCount(), 2u);
  data.Release();

  CNAllPurposeDataMap::Ref taken = m_map.Take(6);
  ASSERT_FALSE(taken.IsEmpty());
  // The map hands back an untyped pointer, so the caller must cast to the type it registered.
  EXPECT_EQ(static_cast<ModeData*>(taken.Get())->value, 6);
  // The count fell from 2 to 1 at data.Release() and stays 1 here: Take moves the map's count and
  // adds none.
  EXPECT_EQ(taken.GetHolder()->GetRefCount(), 1u);
  EXPECT_FALSE(m_map.IsRegisted(6));
  EXPECT_TRUE(m_map.Take(6).IsEmpty());
  taken.Release();
  EXPECT_EQ(ModeData::destroyed, 1);
}

TEST_F(AllPurposeDataMapTest, TakeOfAnAbsentIdChangesNothing) {
  ASSERT_TRUE(m_map.Register(2, TNref_ptr<ModeData>(new ModeData(2))));
  EXPECT_TRUE(m_map.Take(3).IsEmpty());
  EXPECT_TRUE(m_map.IsRegisted(2));
}

TEST_F(AllPurposeDataMapTest, SecondRegisterKeepsTheFirstReference) {
  testsupport::ExpectAssert("Sys_CNAllPurposeDataMap.cpp: !IsRegisted(nID)");
  ASSERT_TRUE(m_map.Register(2, TNref_ptr<ModeData>(new ModeData(1))));
  EXPECT_FALSE(m_map.Register(2, TNref_ptr<ModeData>(new ModeData(2))));
  EXPECT_EQ(ModeData::destroyed, 1);  // the refused one, at its last release
  EXPECT_EQ(static_cast<ModeData*>(m_map.Take(2).Get())->value, 1);
}

TEST_F(AllPurposeDataMapTest, RegisterAgainAfterTake) {
  ASSERT_TRUE(m_map.Register(9, TNref_ptr<ModeData>(new ModeData(1))));
  // The returned reference is a temporary that dies with this statement, so the first object is
  // destroyed here and id 9 is free again.
  m_map.Take(9);
  EXPECT_TRUE(m_map.Register(9, TNref_ptr<ModeData>(new ModeData(2))));
  EXPECT_EQ(ModeData::destroyed, 1);
}

TEST_F(AllPurposeDataMapTest, ClearReleasesEveryEntry) {
  TNref_ptr<ModeData> kept(new ModeData(1));
  ASSERT_TRUE(m_map.Register(1, kept));
  ASSERT_TRUE(m_map.Register(-5, TNref_ptr<ModeData>(new ModeData(2))));
  m_map.Clear();
  // Only the object under -5 had the map as its sole holder; the other drops from 2 counts to 1
  // and lives on in kept.
  EXPECT_EQ(ModeData::destroyed, 1);
  EXPECT_EQ(kept.GetHolder()->GetRefCount(), 1u);
  EXPECT_FALSE(m_map.IsRegisted(-5));
}

}  // namespace
