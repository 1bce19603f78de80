// A window list's row: filled with its six values, and emptied back to
// zero words, no text and the empty-row word -1.
#include "Ui/CGWListItemData.h"

#include <gtest/gtest.h>

namespace {

TEST(ListItemData, SetFillsTheRowAndClearEmptiesIt) {
  CGWListItemData row;
  EXPECT_TRUE(row.IsEmpty());
  row.Set(1, 2, 3, u"鉄の剣", 4, 5);
  EXPECT_EQ(row.m_adwWords[2], 3u);
  EXPECT_EQ(row.m_Text, u"鉄の剣");
  EXPECT_EQ(row.m_dwWord4, 4u);
  EXPECT_EQ(row.m_dwWord5, 5u);
  EXPECT_FALSE(row.IsEmpty());
  row.Set(1, 2, 3, nullptr, 4, 5);
  EXPECT_EQ(row.m_Text, u"") << "no text";
  row.Clear();
  EXPECT_EQ(row.m_adwWords[0], 0u);
  EXPECT_EQ(row.m_Text, u"");
  EXPECT_EQ(row.m_dwWord4, 0xFFFFFFFFu);
  EXPECT_EQ(row.m_dwWord5, 0u);
}

}  // namespace
