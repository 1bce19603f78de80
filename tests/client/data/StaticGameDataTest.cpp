/*
 * Loads a full set of written data files and checks what the static data then answers: character
 * resources, messages, enumerated texts and forbidden-word checks. The fixture supplies the file
 * system and releases the data after each test, but every test writes its files before it calls
 * Load. Part of the loaded state, the character ID data, is read through free functions outside
 * the object, so a release has to clear that as well. The last two tests need no files.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "AssertRecorder.h"
#include "CGameIDData.h"
#include "CItemKeyIdMap.h"
#include "CStaticGameDataCl.h"
#include "DataFolder.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "GameDataFiles.h"
#include "NgWordListWriter.h"
#include "ScratchFolder.h"

namespace {

using namespace zorvtest;

class StaticGameDataTest : public ::testing::Test, protected DataFolder {
 protected:
  // Runs even where a test has already released the data; the second call then finds nothing left
  // to do.
  void TearDown() override { data.Release(); }
  bool Load() { return data.Load(*fileSys, &pkdMap, NgWordListKey().c_str()); }

  CStaticGameDataCl data;
};

TEST_F(StaticGameDataTest, LoadsEverythingAndReleasesIt) {
  WriteStaticDataFiles(folder, "data");
  ASSERT_TRUE(Load());
  EXPECT_TRUE(data.IsLoaded());
  EXPECT_EQ(GetCharaTypeIdMax(), 9u);
  EXPECT_EQ(data.FindCharaRes(5), 2);
  // The map has three entries, yet a type of 2 or below gives 0, the same answer as for the
  // unknown type 77.
  EXPECT_EQ(data.FindCharaRes(2), 0) << "types 0 to 2 have no set even with a map entry";
  EXPECT_EQ(data.FindCharaRes(1), 0);
  EXPECT_EQ(data.FindCharaRes(77), 0);
  EXPECT_EQ(data.GetCharaTypeResMap().size(), 3u);
  ASSERT_NE(data.GetCharaResManager(), nullptr);
  EXPECT_EQ(data.GetCharaResManager()->GetFileSys(), fileSys.get());
  EXPECT_EQ(std::u16string(data.GetMessage(2, 1000)), u"third");
  ASSERT_NE(data.GetFloorColorTable(), nullptr);
  EXPECT_EQ(data.GetFloorColorTable()->GetRowCount(), 4u) << "the disaster rows";
  // The floor colour table goes alone; the rest stays loaded.
  data.ReleaseFloorColorMap();
  EXPECT_EQ(data.GetFloorColorTable(), nullptr);
  EXPECT_TRUE(data.IsLoaded());
  EXPECT_EQ(std::u16string(data.GetMessage(2, 1000)), u"third");
  // Called again with the table already gone, which must change nothing.
  data.ReleaseFloorColorMap();

  data.Release();
  EXPECT_EQ(data.GetFloorColorTable(), nullptr);
  EXPECT_FALSE(data.IsLoaded());
  EXPECT_EQ(GetCharaTypeIdMax(), 0u) << "the ID data goes with the static data";
  EXPECT_EQ(data.GetCharaResManager(), nullptr);
  EXPECT_EQ(data.GetMessage(1300), nullptr);
  data.Release();
}

TEST_F(StaticGameDataTest, AFailingFileLeavesNothingLoaded) {
  // A damaged message table is refused with the engine's own report.
  testsupport::ExpectAssert("Sys_CCryptMessage2.cpp: 0", testsupport::kOneOrMore);
  for (const char* file : {"dataf04.dat", "zorvmsg2_jp.sms", "cid1.idt"}) {
    SCOPED_TRACE(file);
    // Writes the whole set anew in each round, which repairs the file damaged in the round before,
    // so exactly one file is bad at a time.
    WriteStaticDataFiles(folder, "data");
    folder.Write(std::string("data/resource/") + file, "damaged");
    EXPECT_FALSE(Load());
    EXPECT_FALSE(data.IsLoaded());
    EXPECT_EQ(data.GetMessage(1300), nullptr);
    data.Release();
    // Looked at after Release, because this value lives outside the object and must not carry over
    // into the next round.
    EXPECT_EQ(GetCharaTypeIdMax(), 0u);
  }
}

TEST_F(StaticGameDataTest, EnumeratedTexts) {
  WriteStaticDataFiles(folder, "data");
  ASSERT_TRUE(Load());
  std::u16string out;
  EXPECT_EQ(data.GetJobName(out, 1), u"戦士");
  EXPECT_EQ(data.GetJobName(out, 2), u"%d") << "texts come as stored";
  EXPECT_EQ(data.GetJobName(out, 3), u"???") << "1302 has no text";
  EXPECT_EQ(data.GetJobName(out, 8), u"なし") << "other jobs read 1307";
  EXPECT_EQ(data.GetJobName(out, 0), u"なし");
  EXPECT_EQ(data.GetTextTableA(out, 20), u"なし");
  EXPECT_EQ(data.GetTextTableA(out, 19), u"???");
  EXPECT_EQ(data.GetTextTableB(out, 3), u"") << "1322 has no text";
  EXPECT_EQ(data.GetTextTableC(out, 16), u"sixteen") << "16 reads 3040";
  EXPECT_EQ(data.GetTextTableC(out, 38), u"") << "38 reads 3039, which has none";
  // Table D covers 1 to 93; the values just outside both ends give an empty text.
  EXPECT_EQ(data.GetTextTableD(out, 0), u"");
  EXPECT_EQ(data.GetTextTableD(out, 94), u"");
}

TEST_F(StaticGameDataTest, TablesMapEveryValueToItsMessage) {
  std::vector<Sms2Message> messages;
  // The text ends in the last digit of its number: 1335 becomes "m5".
  for (uint32_t n = 1300; n <= 1336; ++n) messages.push_back({n, u"m" + std::u16string(1, u'0' + n % 10)});
  // Here the text is a single character whose code is the message number, so each number has a
  // text of its own.
  for (uint32_t n = 3000; n <= 3180; ++n)
    messages.push_back({n, std::u16string(1, static_cast<char16_t>(n))});
  WriteStaticDataFiles(folder, "data", messages);
  ASSERT_TRUE(Load());
  const auto text = [](uint32_t n) { return std::u16string(1, static_cast<char16_t>(n)); };
  std::u16string out;
  struct Case {
    int value;
    uint32_t number;
  };
  // Values 0 to 15 read 3000 + value. 16 is out of line at 3040, so from 17 to 37 the number is
  // 2999 + value: 37 gives 3036. 47 and 48 read 3037 and 3038, and other values such as 38 or -1
  // fall back to 3039.
  for (const Case& c : {Case{0, 3000}, Case{15, 3015}, Case{16, 3040}, Case{17, 3016}, Case{37, 3036},
                        Case{47, 3037}, Case{48, 3038}, Case{38, 3039}, Case{-1, 3039}}) {
    EXPECT_EQ(data.GetTextTableC(out, c.value), text(c.number)) << c.value;
  }
  // Table A reads 3040 + value and table D 3087 + value; the first and last value of each are
  // tried.
  EXPECT_EQ(data.GetTextTableA(out, 1), text(3041));
  EXPECT_EQ(data.GetTextTableA(out, 19), text(3059));
  EXPECT_EQ(data.GetTextTableD(out, 1), text(3088));
  EXPECT_EQ(data.GetTextTableD(out, 93), text(3180));
  // Indexed by the value. There is no formula here: the seventeen numbers 1320 to 1336 each appear
  // once, in an order of their own.
  const uint32_t tableB[17] = {1335, 1326, 1323, 1322, 1324, 1321, 1327, 1325, 1328,
                               1320, 1329, 1332, 1333, 1330, 1331, 1334, 1336};
  for (int v = 0; v <= 16; ++v) {
    EXPECT_EQ(data.GetTextTableB(out, v), u"m" + std::u16string(1, u'0' + tableB[v] % 10)) << v;
  }
}

TEST_F(StaticGameDataTest, NgChecks) {
  WriteStaticDataFiles(folder, "data");
  ASSERT_TRUE(Load());
  struct Case {
    const char16_t* text;
    int name;   // CheckNgName (own list 3)
    int nameB;  // own list 4
    int textA;  // CheckNgTextA (own list 8)
  };
  // The codes tell which check refused: -2 an empty name, -20 the first character, -23 a forbidden
  // character later on, -21 the common list, -22 the check's own list, -4 a control character. The
  // first character is judged before the others, so "_abc" gives -20 while "あ_う" gives -23. Texts
  // skip the name rules: "1abc" and an empty text pass.
  const Case cases[] = {
      {u"", -2, -2, 0},           {u"Alice", 0, 0, 0},         {u"1abc", -20, -20, 0},
      {u"_abc", -20, -20, 0},     {u"あいう", 0, 0, 0},         // a Japanese first character goes on
      {u"あ_う", -23, -23, 0},                                  // to the forbidden characters
      {u"Al-ice", -23, -23, 0},   {u"Bob悪口", -21, -21, -21},  // list 1, the common list
      {u"Xng3", -22, 0, 0},                                     // list 3 is CheckNgName's own
      {u"Xng4", 0, -22, 0},       {u"say ng8 now", 0, 0, -22},  // list 8 is CheckNgTextA's own
      {u"line\tbreak", 0, 0, -4},  // only texts are checked for control characters
      {u"Xng2", 0, 0, 0},          // list 2 serves no check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(data.CheckNgName(c.text), c.name);
    EXPECT_EQ(data.CheckNgNameB(c.text), c.nameB);
    EXPECT_EQ(data.CheckNgTextA(c.text), c.textA);
  }
  // The remaining checks each have their own list as well: 5, 9 and 6. Word 8 passes CheckNgTextB
  // because that list belongs to CheckNgTextA.
  EXPECT_EQ(data.CheckNgNameC(u"Xng5"), -22);
  EXPECT_EQ(data.CheckNgNameD(u"Xng9"), -22);
  EXPECT_EQ(data.CheckNgTextB(u"Xng6"), -22);
  EXPECT_EQ(data.CheckNgTextB(u"Xng8"), 0);
  // Null is treated like an empty string: fine as a text, refused as a name.
  EXPECT_EQ(data.CheckNgTextA(nullptr), 0);
  EXPECT_EQ(data.CheckNgName(nullptr), -2);
}

TEST(StaticGameDataFreeTest, CharaResIdByJob) {
  // Jobs 0 and 8 and a second argument of 3 give 0, meaning no resource.
  EXPECT_EQ(GetCharaResIdByJob(4, 2, 0), 12);
  EXPECT_EQ(GetCharaResIdByJob(8, 1, 0), 0);
  EXPECT_EQ(GetCharaResIdByJob(1, 1, 99), 1);
  EXPECT_EQ(GetCharaResIdByJob(3, 1, 0), 4);
  EXPECT_EQ(GetCharaResIdByJob(7, 2, 0), 16);
  EXPECT_EQ(GetCharaResIdByJob(1, 3, 0), 0);
  EXPECT_EQ(GetCharaResIdByJob(0, 1, 0), 0);
  std::map<int, int> copy = {{1, 99}};
  // No ID data is loaded in this test, so the copy leaves the caller's map as it was, entry
  // included. This relies on earlier tests having released theirs.
  CopyCharaTypeResMap(copy);
  EXPECT_EQ(copy.size(), 1u) << "nothing without ID data";
}

TEST(ItemKeyIdMapTest, GivesIdsFromOneAndKeepsThem) {
  CItemKeyIdMap map;
  const t_ItemKey a{1, 2};
  const t_ItemKey b{0, 7};
  // A default-made key gets id 0 and is not stored, so the first real key still receives 1.
  EXPECT_EQ(map.GetOrAddId(t_ItemKey{}), 0u);
  EXPECT_EQ(map.FindId(t_ItemKey{}), 0u);
  EXPECT_EQ(map.GetOrAddId(a), 1u);
  EXPECT_EQ(map.GetOrAddId(a), 1u);
  EXPECT_EQ(map.GetOrAddId(b), 2u);
  EXPECT_EQ(map.FindId(b), 2u);
  // Looking up an unknown key does not add it.
  EXPECT_EQ(map.FindId(t_ItemKey{9, 9}), 0u);
  EXPECT_EQ(map.GetKey(1), a);
  // Only ids 1 and 2 were given out; ids outside that range answer with a zero key.
  EXPECT_TRUE(map.GetKey(3).IsZero());
  EXPECT_TRUE(map.GetKey(0).IsZero());
}

}  // namespace
