/*
 * Tests text formatting and markup stripping directly, then message lookups against loaded game
 * data. The first three tests need no setup. The fixture behind the last one writes the data
 * files, opens a file system over them and installs its own game interface as the global one,
 * which is how the free text functions reach the static data. It leaves loading to the test, so
 * that the texts can also be checked before a load.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <string>

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "GameDataFiles.h"
#include "MsgText.h"
#include "NgWordListWriter.h"
#include "ScratchFolder.h"

namespace {

using namespace zorvtest;

// The line formatter of the buffer's size.
template <int N>
int Format(char16_t (&buffer)[N], const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = 0;
  // The array size picks the formatter at compile time: a buffer of kSysLineUnits goes to
  // FormatWText2048, and one of another size takes the balloon branch.
  if constexpr (N == kSysLineUnits) {
    result = FormatWText2048(buffer, format, args);
  } else {
    result = FormatBalloonText(buffer, format, args);
  }
  va_end(args);
  return result;
}

std::u16string Strip(const std::u16string& source) {
  // One unit longer than the source and filled with '#': if no terminator were written, find would
  // give npos and the whole padded buffer would come back and fail the comparison.
  std::u16string dest(source.size() + 1, u'#');
  StripChatMarkup(dest.data(), source.c_str(), 0);
  return dest.substr(0, dest.find(u'\0'));
}

TEST(MsgTextTest, ChatTypeMasks) {
  // Types 1 to 6 give 1 << (type - 1), so 5 gives 16; the types tried outside that range give 0.
  const std::pair<int, uint32_t> cases[] = {{1, 1},  {2, 2}, {3, 4}, {4, 8},  {5, 16},
                                            {6, 32}, {0, 0}, {7, 0}, {14, 0}, {-1, 0}};
  for (const auto& [type, mask] : cases) EXPECT_EQ(ChatTypeToMask(type), mask) << type;
}

TEST(MsgTextTest, LinesAreFormattedAndCut) {
  char16_t line[kSysLineUnits];
  EXPECT_EQ(Format(line, u"%d", 5), 1);
  EXPECT_EQ(std::u16string(line), u"5");
  EXPECT_EQ(Format(line, u"%s:%d", u"名前", 12), 5);
  EXPECT_EQ(std::u16string(line), u"名前:12");
  // The buffer holds 2047 units and a terminator. 3000 units are cut to 2047, 2048 lose just the
  // last one, and 2047 fit whole with their length returned.
  const std::u16string long3000(3000, u'x');
  Format(line, u"%s", long3000.c_str());
  EXPECT_EQ(std::u16string(line), long3000.substr(0, 2047));
  const std::u16string exact(2048, u'y');
  Format(line, u"%s", exact.c_str());
  EXPECT_EQ(std::u16string(line).size(), 2047u);
  const std::u16string fits(2047, u'z');
  EXPECT_EQ(Format(line, u"%s", fits.c_str()), 2047);
  EXPECT_EQ(std::u16string(line), fits);

  char16_t balloon[kBalloonLineUnits];
  Format(balloon, u"%s", long3000.c_str());
  EXPECT_EQ(std::u16string(balloon), long3000.substr(0, 255));
}

TEST(MsgTextTest, StripChatMarkup) {
  const char16_t d = 0x0006;
  EXPECT_EQ(Strip(u"plain text"), u"plain text");
  EXPECT_EQ(Strip(u"one" + std::u16string(1, d) + u"mark"), u"one" + std::u16string(1, d) + u"mark");
  // Split at the marks, the pieces are the greeting, an opening tag, the sword and a closing tag;
  // the two tag pieces go and the rest is joined.
  const std::u16string marked =
      std::u16string(1, d) + u"こんにちは" + d + u"<l=item:12>" + d + u"剣" + d + u"</l>" + d;
  EXPECT_EQ(Strip(marked), u"こんにちは剣");
  EXPECT_EQ(Strip(std::u16string(1, d) + u"a" + d + u"b>c" + d + u"tail"), u"a")
      << "text after the last mark is dropped";
  EXPECT_EQ(Strip(std::u16string(1, d) + u"<c=red>" + d + u"x" + d), u"x");
  EXPECT_EQ(Strip(u""), u"");
}

class MsgTextDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStaticDataFiles(folder, "data");
    gi.m_pFileSys = new qvk::CNFileSys(0.6f, 0xC00000, 1024, 16, 180);
    ASSERT_EQ(gi.m_pFileSys->Create({}, "data", nullptr), 0);
    gi.m_pStaticData = new CStaticGameDataCl;
    SetGameInterface(&gi);
  }
  // The global pointer is cleared first, because gi is a member of the fixture and ends with it.
  void TearDown() override {
    SetGameInterface(nullptr);
    gi.m_pStaticData->Release();
    gi.m_pFileSys->Destroy();
    gi.Release();
  }
  bool Load() { return gi.m_pStaticData->Load(*gi.m_pFileSys, &pkdMap, NgWordListKey().c_str()); }

  ScratchFolder folder;
  qvk::CNPkdFileMap pkdMap;
  CGameInterfaceCl gi;
};

TEST_F(MsgTextDataTest, GetMsgTextAndRestrictionText) {
  EXPECT_EQ(GetMsgText(1300), u"") << "before the load";
  // The words are built in; the "(chat)" that follows them after the load comes from the message
  // table.
  EXPECT_EQ(BuildRestrictionText(kRestrictSay), u"say shout ");
  ASSERT_TRUE(Load());
  EXPECT_EQ(GetMsgText(1300), u"戦士");
  EXPECT_EQ(GetMsgText(1301), u"%d") << "directives stay";
  EXPECT_EQ(GetMsgText(9999), u"");
  EXPECT_EQ(BuildRestrictionText(0), u"");
  EXPECT_EQ(BuildRestrictionText(0x0010000), u"say shout (chat)") << "one bit of the pair";
  EXPECT_EQ(BuildRestrictionText(0x1000000), u"say shout (chat)");
  EXPECT_EQ(BuildRestrictionText(0x2000000 | 0x0040000), u"移動 アイテム操作(items)");
  // Several restrictions are joined in a fixed order with nothing put between them.
  EXPECT_EQ(BuildRestrictionText(kRestrictSay | kRestrictMove | kRestrictItemOp),
            u"say shout (chat)移動 アイテム操作(items)");
}

}  // namespace
