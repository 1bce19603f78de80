// The bank list of the last three fields: most recently touched first, a
// fourth bank pushing the oldest out, one use held per entry.
#include <gtest/gtest.h>

#include "CFieldBankList.h"
#include "CImageBankHandle.h"

namespace {

TEST(FieldBankListTest, KeepsTheThreeMostRecentBanksWithOneUseEach) {
  CImageBankHandle a(nullptr), b(nullptr), c(nullptr), d(nullptr);
  for (CImageBankHandle* bank : {&a, &b, &c, &d}) bank->AddRef();  // the callers' own uses
  {
    CFieldBankList list;
    EXPECT_EQ(list.GetMaxSize(), 3u);
    list.Touch(nullptr);
    EXPECT_EQ(list.GetSize(), 0u);
    list.Touch(&a);
    list.Touch(&b);
    list.Touch(&c);
    EXPECT_EQ(a.GetUseCount(), 2);
    list.Touch(&c);  // already first: stays first, still one use
    EXPECT_EQ(c.GetUseCount(), 2);
    EXPECT_EQ(list.GetAt(0), &c);
    list.Touch(&a);
    EXPECT_EQ(list.GetAt(0), &a);
    EXPECT_EQ(list.GetAt(1), &c);
    EXPECT_EQ(list.GetAt(2), &b);
    list.Touch(&d);  // b was the least recently used
    EXPECT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list.GetAt(2), &c);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(b.GetUseCount(), 1);
  }
  for (CImageBankHandle* bank : {&a, &b, &c, &d}) EXPECT_EQ(bank->GetUseCount(), 1) << "the list let go";
}

}  // namespace
