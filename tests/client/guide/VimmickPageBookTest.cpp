// Guide-book page files: a file written by hand from the row table, the
// rules of each row key, the actions' parameters, and damaged or missing
// files leaving the book as it was.
#include "Guide/CVimmickPageBook.h"
#include "FileSysInterface.h"
#include "GuidePageWriter.h"
#include "ScratchFolder.h"

#include <Bas_GNStr.h>

#include <gtest/gtest.h>

namespace {

using zorvtest::GuideRows;

// A CSV-binary table as the reader takes it, byte by byte: UTF-16 cells, no cipher.
std::string HandTable(uint32_t columns, const std::vector<std::u16string>& cells) {
  // The header is 32 bytes: the mark, eight fixed bytes, columns, rows, and twelve zero bytes.
  // Each cell follows as its length in UTF-16 units and then the units, low byte first. The row
  // count is derived from the cells, so they must fill whole rows: 12 cells in 4 columns make 3
  // rows.
  std::string b = "CSVB";
  // The explicit length keeps the zero byte, at which a plain literal would end.
  b += std::string("\x02\x00", 2) + std::string(6, '\0');
  auto le32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
  };
  le32(columns);
  le32(uint32_t(cells.size() / columns));
  le32(0);
  b += std::string(8, '\0');
  for (const auto& cell : cells) {
    le32(uint32_t(cell.size()));
    for (char16_t c : cell) b += std::string{char(c & 0xFF), char(c >> 8)};
  }
  return b;
}

// Tests of the row rules hand their rows straight to LoadRows and need neither a folder nor the
// binary format.
CVimmickPageBook Book(const GuideRows& rows) {
  CVimmickPageBook book;
  book.LoadRows(rows, 7);
  return book;
}

TEST(VimmickPageBook, ReadsAFileWrittenByHand) {
  ScratchFolder folder;
  // LoadBcv takes just the number, so the file system over the scratch folder has to exist before
  // the call.
  FileSysInterface fs(folder.Path().string().c_str());
  // The number is padded to four digits in the file's name. Short rows are filled with empty
  // cells, and the lower-case "text" and "cmd_button_2" check that keys match in either case.
  folder.Write("Help/vpd0012.bcv", HandTable(4, {u"PAGE", u"", u"2", u"5",                //
                                                 u"text", u"1", u"にゃ<BR>ok", u"",        //
                                                 u"COMMAND", u"cmd_button_2", u"EXEC_EXIT", u""}));
  CVimmickPageBook book;
  ASSERT_TRUE(book.LoadBcv(12));
  EXPECT_EQ(book.GetFileNo(), 12);
  ASSERT_EQ(book.GetPageCount(), 1u);
  const t_VMBFPage& page = book.GetPage(0);
  EXPECT_EQ(page.m_nPageNo, 2);
  EXPECT_EQ(page.m_nPageCount, 5);
  // Without a VIMMICKTYPE row the pose is 1.
  EXPECT_EQ(page.m_nPose, 1);
  ASSERT_EQ(page.m_Elements.size(), 1u);
  EXPECT_EQ(page.m_Elements[0].m_nKind, 1);
  EXPECT_EQ(page.m_Elements[0].m_nIndex, 1);
  // The book keeps the markup as written; tags are taken apart later, by the text manager.
  EXPECT_EQ(page.m_Elements[0].m_Text, u"にゃ<BR>ok");
  ASSERT_EQ(page.m_Commands.size(), 1u);
  EXPECT_EQ(page.m_Commands[0].m_nCommand, 2);
  EXPECT_EQ(page.m_Commands[0].m_nAction, 2);
  // EXEC_EXIT has no parameter, so the command is stored with its parameter unset.
  EXPECT_FALSE(page.m_Commands[0].m_Param.m_bSet);
  EXPECT_EQ(page.m_Commands[0].m_nReturnPose, 1);
}

TEST(VimmickPageBook, MissingOrDamagedFilesKeepTheBook) {
  ScratchFolder folder;
  FileSysInterface fs(folder.Path().string().c_str());
  folder.Write("Help/vpd0001.bcv", zorvtest::BuildGuidePage({{u"PAGE", u"", u"1", u"1"}}));
  const std::string good = zorvtest::BuildGuidePage({{u"PAGE", u"", u"1", u"1"}, {u"TEXT", u"0", u"x"}});
  // A sound header, but the last cell is three bytes short, so the damage shows up late in the
  // reading. File 3 below fails at its mark, and file 4 does not exist.
  folder.Write("Help/vpd0002.bcv", good.substr(0, good.size() - 3));
  folder.Write("Help/vpd0003.bcv", "CSVX" + good.substr(4));
  CVimmickPageBook book;
  ASSERT_TRUE(book.LoadBcv(1));
  for (int n : {2, 3, 4}) {
    EXPECT_FALSE(book.LoadBcv(n)) << n;
    // The number and the pages must both still be those of file 1: a load that fails halfway may
    // not leave a mixture behind.
    EXPECT_EQ(book.GetFileNo(), 1);
    EXPECT_EQ(book.GetPageCount(), 1u);
  }
}

// A table of no columns and 2^31 - 1 rows holds no cell: it reads as an
// empty book, at once, without a row for each counted row.
TEST(VimmickPageBook, RowsWithoutColumnsCostNothing) {
  ScratchFolder folder;
  FileSysInterface fs(folder.Path().string().c_str());
  std::string table = "CSVB";
  table += std::string("\x02\x00", 2) + std::string(6, '\0');
  // Columns 0, then rows 0x7FFFFFFF, then the twelve zero bytes that complete the header.
  table += std::string(4, '\0') + std::string("\xFF\xFF\xFF\x7F", 4) + std::string(12, '\0');
  folder.Write("Help/vpd0001.bcv", zorvtest::BuildGuidePage({{u"PAGE", u"", u"1", u"1"}}));
  folder.Write("Help/vpd0002.bcv", table);
  CVimmickPageBook book;
  ASSERT_TRUE(book.LoadBcv(1));
  // This counts as a successful load, so unlike a damaged file it replaces the book, here with no
  // pages.
  EXPECT_TRUE(book.LoadBcv(2));
  EXPECT_EQ(book.GetFileNo(), 2);
  EXPECT_EQ(book.GetPageCount(), 0u);
}

TEST(VimmickPageBook, RowsBeforeTheFirstPageAndUnknownKeysDoNothing) {
  // The early text and the width of 99 have no page to go to and are dropped. The lower-case
  // "page" opens the first page, and the unknown keys after it leave that page empty.
  const auto book = Book({{u"VERSION", u"3"},
                          {u"TEXT", u"0", u"early"},
                          {u"WINDOW_W", u"99"},
                          {u"page", u"", u"1", u"2"},
                          {u"WINDOW", u"10"},
                          {u"AREA", u"TEXT"},
                          {u"", u"TEXT"},
                          {u"PAGE", u"", u"2", u"2"}});
  ASSERT_EQ(book.GetPageCount(), 2u);
  EXPECT_TRUE(book.GetPage(0).m_Elements.empty());
  EXPECT_EQ(book.GetPage(0).m_nWidth, 0);
  EXPECT_EQ(book.GetPage(1).m_nPageNo, 2);
}

TEST(VimmickPageBook, LayoutRows) {
  // A named layout such as LAYOUT_1 ignores the items in its row, and an empty name counts as kind
  // 0, like FREE. Unknown and empty items are skipped, so the third case keeps three of its five.
  // A second LAYOUT row replaces the first instead of adding to it: MENU is gone once TEXT10 is
  // read.
  struct Case {
    GuideRows layoutRows;
    int32_t kind;
    std::vector<int32_t> items;
  } cases[] = {
      {{{u"LAYOUT", u"LAYOUT_1", u"TEXT"}}, 4, {}},
      {{{u"LAYOUT", u"", u"TEXT"}}, 0, {3}},
      {{{u"LAYOUT", u"area", u"PAGE", u"nothing", u"", u"BLANK8", u"anime5"}}, 1, {0, 23, 31}},
      {{{u"LAYOUT", u"FREE", u"MENU"}, {u"LAYOUT", u"CHECKONLY", u"MENU"}}, 9, {}},
      {{{u"LAYOUT", u"FREE", u"MENU"}, {u"LAYOUT", u"FREE", u"TEXT10"}}, 0, {13}},
  };
  for (const Case& c : cases) {
    // The PAGE row has to come first, since rows before it are ignored.
    GuideRows rows{{u"PAGE", u"", u"1", u"1"}};
    rows.insert(rows.end(), c.layoutRows.begin(), c.layoutRows.end());
    const auto book = Book(rows);
    EXPECT_EQ(book.GetPage(0).m_nLayoutKind, c.kind) << book.GetPage(0).m_LayoutItems.size();
    EXPECT_EQ(book.GetPage(0).m_LayoutItems, c.items);
  }
}

TEST(VimmickPageBook, Elements) {
  // Seven element rows leave five elements: the image with index 5 and the one without a name are
  // dropped. The index limit is the images' own, as the animation at 9 and the text at 12 stay.
  const auto book = Book({{u"PAGE", u"", u"1", u"1"},
                          {u"IMAGE", u"5", u"a.tga"},
                          {u"IMAGE", u"0", u""},
                          {u"IMAGE", u"4", u"ui/b.tga"},
                          {u"IMAGEUVWH", u"1", u"c.tga", u"8", u"16", u"40", u"48"},
                          {u"ANIME", u"9", u"x.amd", u"x.bnd", u"10", u"20", u"30", u"40"},
                          {u"TEXT", u"12", u"far"},
                          {u"SELECT", u"choice", u"128", u"1", u"2", u"3"},
                          {u"VIMMICKTYPE", u"vimmick_type_nemui"},
                          {u"WINDOW_W", u"200"}});
  const t_VMBFPage& page = book.GetPage(0);
  ASSERT_EQ(page.m_Elements.size(), 5u);
  const auto& image = page.m_Elements[0];
  EXPECT_EQ(image.m_nKind, 4);
  EXPECT_EQ(image.m_nIndex, 4);
  EXPECT_EQ(image.m_strImage, "ui/b.tga");
  // An IMAGE row names no source, so the rectangle is the default of 288 by 144.
  EXPECT_EQ(image.m_SrcRect.right, 288);
  EXPECT_EQ(image.m_SrcRect.bottom, 144);
  const auto& uv = page.m_Elements[1];
  EXPECT_EQ(uv.m_SrcRect.left, 8);
  EXPECT_EQ(uv.m_SrcRect.top, 16);
  // The last two cells are taken as the right and bottom edges, not added to the left and top.
  EXPECT_EQ(uv.m_SrcRect.right, 40);
  EXPECT_EQ(uv.m_SrcRect.bottom, 48);
  const auto& anime = page.m_Elements[2];
  EXPECT_EQ(anime.m_nKind, 5);
  EXPECT_EQ(anime.m_nIndex, 9);
  EXPECT_EQ(anime.m_strAnime, "x.amd");
  EXPECT_EQ(anime.m_strBank, "x.bnd");
  EXPECT_EQ(anime.m_Place.left, 10);
  EXPECT_EQ(anime.m_Place.top, 20);
  // Here the last two cells are a size: 10 + 30 = 40 across and 20 + 40 = 60 down.
  EXPECT_EQ(anime.m_Place.right, 40);
  EXPECT_EQ(anime.m_Place.bottom, 60);
  EXPECT_EQ(page.m_Elements[3].m_nIndex, 12);
  EXPECT_EQ(page.m_Elements[4].m_nKind, 2);
  EXPECT_EQ(page.m_Elements[4].m_Text, u"choice");
  // The four numbers are alpha, red, green and blue, a byte each.
  EXPECT_EQ(page.m_Elements[4].m_dwColor, 0x80010203u);
  EXPECT_EQ(page.m_Elements[4].m_dwStyle, 7u);
  EXPECT_EQ(page.m_nPose, 8);
  EXPECT_EQ(page.m_nWidth, 200);
  EXPECT_EQ(page.m_nHeight, 0);
}

TEST(VimmickPageBook, ASelectRowOfFiveCellsKeepsOpaqueBlack) {
  // Three numbers are one short of a colour. None of them is used, and the choice keeps its
  // default.
  const auto book = Book({{u"PAGE", u"", u"1", u"1"}, {u"SELECT", u"a", u"1", u"2", u"3"}});
  EXPECT_EQ(book.GetPage(0).m_Elements.at(0).m_dwColor, 0xFF000000u);
}

TEST(VimmickPageBook, ActionParameters) {
  // EXEC_PAGECHANGE needs both numbers: with one, the parameter stays unset and 1001 is not kept.
  // EXEC_URL keeps its cell as text, EXEC_HELP as a number. An unknown pose name gives pose 0 but
  // still counts as set, while an unknown action gives action 0 and ignores its cells. An unknown
  // command becomes 0 and its row is still stored.
  struct Case {
    std::vector<std::u16string> row;
    int32_t command, action;
    bool set;
    int32_t v1, v2, pose;
    std::string text;
  } cases[] = {
      {{u"COMMAND", u"CMD_SELECT_2", u"EXEC_PAGECHANGE", u"1001", u"3"}, 7, 1, true, 1001, 3, 1, ""},
      {{u"COMMAND", u"CMD_SELECT_2", u"EXEC_PAGECHANGE", u"1001"}, 7, 1, false, 0, -1, 1, ""},
      {{u"COMMAND", u"CMD_CLOSE", u"EXEC_URL", u"1"}, 27, 3, true, 0, -1, 1, "1"},
      {{u"COMMAND", u"CMD_TALK_OK", u"EXEC_HELP", u"4"}, 28, 4, true, 4, 0, 1, ""},
      {{u"COMMAND", u"CMD_BUTTON_5", u"EXEC_VIMMICKTYPE", u"VIMMICK_TYPE_WAI"}, 5, 6, true, 0, -1, 3, ""},
      {{u"COMMAND", u"unknown", u"EXEC_ANIME_FADEIN", u"nothing"}, 0, 8, true, 0, -1, 0, ""},
      {{u"COMMAND", u"CMD_CLOSE_SHOPWND", u"bogus", u"1", u"2"}, 38, 0, false, 0, -1, 1, ""},
  };
  for (const Case& c : cases) {
    const auto book = Book({{u"PAGE", u"", u"1", u"1"}, c.row});
    const auto& cmd = book.GetPage(0).m_Commands.at(0);
    SCOPED_TRACE(qvk::NToString(c.row[2]));
    EXPECT_EQ(cmd.m_nCommand, c.command);
    EXPECT_EQ(cmd.m_nAction, c.action);
    EXPECT_EQ(cmd.m_Param.m_bSet, c.set);
    EXPECT_EQ(cmd.m_Param.m_nValue1, c.v1);
    EXPECT_EQ(cmd.m_Param.m_nValue2, c.v2);
    EXPECT_EQ(cmd.m_Param.m_nPose, c.pose);
    EXPECT_EQ(cmd.m_Param.m_strText, c.text);
  }
}

TEST(VimmickPageBook, TimedEvents) {
  const auto book = Book({{u"PAGE", u"", u"1", u"1"},
                          {u"TIMEREVENT", u"TIMERID_VIMMICK_FADEOUT5", u"10", u"20"},
                          {u"TIMEREVENT", u"timerid_pagechange", u"0", u"10", u"3", u"EXEC_PAGECHANGE", u"5", u"1"},
                          {u"TIMEREVENT", u"TIMERID_NONE", u"1"}});
  const auto& timers = book.GetPage(0).m_Timers;
  ASSERT_EQ(timers.size(), 3u);  // rows are padded: the last has its four cells
  EXPECT_EQ(timers[0].m_nSlot, 16);
  EXPECT_EQ(timers[0].m_nDelay, 10);
  EXPECT_EQ(timers[0].m_nInterval, 20);
  // The row ends after the interval, so its repeat count and action read as 0.
  EXPECT_EQ(timers[0].m_nRepeat, 0);
  EXPECT_EQ(timers[0].m_nAction, 0);
  EXPECT_EQ(timers[1].m_nSlot, 1);
  EXPECT_EQ(timers[1].m_nRepeat, 3);
  EXPECT_EQ(timers[1].m_nAction, 1);
  EXPECT_EQ(timers[1].m_Param.m_nValue1, 5);
  EXPECT_EQ(timers[1].m_Param.m_nValue2, 1);
}

TEST(VimmickPageBook, NumbersAreLeadingDecimalsHeldToTheirRange) {
  // Leading spaces are skipped and reading stops at the first character that is no digit, so "
  // 12abc" is 12 and "x1" is 0. Numbers beyond 32 bits are held at the nearest end of the range
  // instead of wrapping round.
  const auto book = Book({{u"PAGE", u"", u" 12abc", u"-3"},
                          {u"PAGE", u"", u"99999999999", u"x1"},
                          {u"PAGE", u"", u"-99999999999", u""}});
  EXPECT_EQ(book.GetPage(0).m_nPageNo, 12);
  EXPECT_EQ(book.GetPage(0).m_nPageCount, -3);
  EXPECT_EQ(book.GetPage(1).m_nPageNo, 2147483647);
  EXPECT_EQ(book.GetPage(1).m_nPageCount, 0);
  // Written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(book.GetPage(2).m_nPageNo, -2147483647 - 1);
}

TEST(VimmickPageBook, LongImageNamesAreDropped) {
  // The limit counts bytes after conversion, not characters: 259 letters pass and 260 do not, and
  // 130 "あ" take at least two bytes each and so reach 260 as well.
  const auto book = Book({{u"PAGE", u"", u"1", u"1"},
                          {u"IMAGE", u"0", std::u16string(259, u'a')},
                          {u"IMAGE", u"1", std::u16string(260, u'a')},
                          {u"IMAGE", u"2", std::u16string(130, u'あ')}});
  ASSERT_EQ(book.GetPage(0).m_Elements.size(), 1u);
  EXPECT_EQ(book.GetPage(0).m_Elements[0].m_nIndex, 0);
}

TEST(VimmickPageBook, ClearForgetsThePages) {
  auto book = Book({{u"PAGE", u"", u"1", u"1"}});
  book.Clear();
  EXPECT_EQ(book.GetPageCount(), 0u);
  // -1 stands for no file, so it can't be mistaken for a page file's number.
  EXPECT_EQ(book.GetFileNo(), -1);
}

}  // namespace
