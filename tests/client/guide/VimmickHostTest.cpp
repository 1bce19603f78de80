// The listing of the page files: the numbers of "vpd*.csv" in "Help/CSV",
// found whatever the case of the folders' names.
#include "FileSysInterface.h"
#include "Guide/CVimmickHost.h"
#include "CMyCharaDataCl.h"
#include "PlayContextFixture.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(VimmickHost, ListsThePageFilesOfTheCsvFolder) {
  ScratchFolder folder;
  FileSysInterface fs(folder.Path().string().c_str());
  for (const char* name : {"help/CSV/vpd0012.csv", "help/CSV/vpd3.csv", "help/CSV/vpd.csv", "help/CSV/list.csv",
                           "help/vpd0007.csv"})
    folder.Write(name, "x");
  CVimmickHost host;
  std::vector<int32_t> numbers = host.ListPageFiles();
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int32_t>{3, 12}));
}

TEST(VimmickHost, PageListNames) {
  struct Case {
    const char* name;
    bool ok;
    int32_t number;
  } cases[] = {{"vpd0012.csv", true, 12}, {"vpd.csv", false, 0}, {"vpdx.csv", true, 0},
               {"avpd5.csv", true, 5},    {"vpd5.txt", false, 0}};
  for (const Case& c : cases) {
    int32_t number = 0;
    EXPECT_EQ(ParsePageListName(c.name, number), c.ok) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

}  // namespace

namespace {

// The check of "the player spoke" takes the own character's last chat line
// once: a second check without a new line is false.
class VimmickHostOwnLine : public zorvtest::PlayContextFixture {};

TEST_F(VimmickHostOwnLine, TakesTheOwnLastChatLineOnce) {
  ASSERT_NE(context->m_pMyCharaData, nullptr);
  CMyCharaDataCl& own = *context->m_pMyCharaData;
  CVimmickHost host;
  EXPECT_FALSE(host.TakeOwnChatLine());
  own.m_LastChatLine = u"こんにちは";
  EXPECT_TRUE(host.TakeOwnChatLine());
  EXPECT_TRUE(own.m_LastChatLine.empty());
  EXPECT_FALSE(host.TakeOwnChatLine());
  own.m_LastChatLine = u"before the page";
  host.ClearOwnChatLine();
  EXPECT_FALSE(host.TakeOwnChatLine());
}

}  // namespace
