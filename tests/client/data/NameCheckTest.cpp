/*
 * Checks name validation against a table of names and limits, and the list of recently used names
 * through one running sequence. Each validation case stands alone, while every step of the history
 * test depends on the entries and the limit left by the steps before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "CNameHistory.h"
#include "NameCheck.h"

namespace {

// Minimum and maximum lengths, separate for narrow and wide characters; mix says whether one name
// may hold both.
struct Limits {
  int minNarrow, minWide, maxNarrow, maxWide;
  bool mix;
};

TEST(NameCheckTest, ResultCodes) {
  const Limits open{1, 1, 10, 10, true};
  const Limits three{3, 1, 12, 12, true};
  const Limits strict{1, 1, 10, 10, false};
  const Limits wideMin2{3, 2, 12, 12, true};
  struct Case {
    const char16_t* name;
    Limits limits;
    int expected;
  };
  // Where two results could apply, the cases fix which wins. A tab in a 20-character name reports
  // the control character, not the length, and 26 letters with a minimum of 30 and a maximum of 12
  // are too short. A mixed name is not held to the smaller maximum: the four characters of the
  // last two rows fail with 2 and 3 but pass with 2 and 4.
  const Case cases[] = {
      {u"ABC", open, kNameOk},
      {u"", open, kNameEmpty},
      {nullptr, open, kNameEmpty},
      {u"A\tB", open, kNameControl},
      {u"A B", open, kNameSpace},
      {u"A\u3000B", open, kNameIdeographicSpace},
      {u"ab", three, kNameTooShort},
      {u"abc", three, kNameOk},
      {u"abcdefghijkl", three, kNameOk},
      {u"abcdefghijklm", three, kNameTooLong},
      {u"aか", strict, kNameMixed},
      {u"aか", three, kNameOk},  // the wide minimum of 1 is met
      {u"aか", wideMin2, kNameTooShort},
      {u"abか", wideMin2, kNameOk},  // the total reaches max(3, 2)
      {u"かなかなかなかなかなかなか", three, kNameTooLong},
      {u"かなかなかなかなかなかな", three, kNameOk},
      {u"か", wideMin2, kNameTooShort},
      {u"ｶﾅ", strict, kNameOk},  // half-width katakana are wide
      {u"aｶ", strict, kNameMixed},
      {u"é", strict, kNameOk},  // U+00E9 is narrow
      {u"abcdefghijklmno\tpqrs", three, kNameControl},
      {u"abcdefghijklmnopqrstuvwxyz", {30, 1, 12, 12, true}, kNameTooShort},
      {u"abcdefghijklmnopqr", {1, 1, 12, 4, true}, kNameTooLong},
      {u"abかな", {1, 1, 2, 3, true}, kNameTooLong},
      {u"abかな", {1, 1, 2, 4, true}, kNameOk},
  };
  for (const Case& c : cases) {
    // The null case needs the test, since a string cannot be built from a null pointer.
    SCOPED_TRACE(c.name ? std::u16string(c.name).size() : 0);
    EXPECT_EQ(CheckNameText(c.name, c.limits.minNarrow, c.limits.minWide, c.limits.maxNarrow,
                            c.limits.maxWide, c.limits.mix),
              c.expected)
        << (c.name ? std::string(c.name, c.name + std::u16string(c.name).size()) : "null");
  }
}

TEST(NameHistoryTest, MostRecentFirstUniqueWithoutCase) {
  CNameHistory history;
  EXPECT_EQ(history.GetFront(), u"");
  history.Add(u"bob", 1);
  // Differs from the first only in case, so it replaces that entry and its newer spelling is kept.
  history.Add(u"Bob", 2);
  EXPECT_EQ(history.GetCount(), 1u);
  EXPECT_EQ(history.GetFront(), u"Bob");
  history.Add(u"", 3);
  EXPECT_EQ(history.GetCount(), 1u);

  history.SetMaxCount(3);
  history.Add(u"amy", 0);
  history.Add(u"cat", 0);
  history.Add(u"dan", 0);
  EXPECT_EQ(history.GetCount(), 3u) << "the oldest, Bob, went";
  // The list was dan, cat, amy; the match moves to the front in its new spelling and nothing is
  // pushed out.
  history.Add(u"AMY", 0);
  EXPECT_EQ(history.GetCount(), 3u);
  EXPECT_EQ(history.GetFront(), u"AMY");
  // Lowering the limit trims the list at once, from the oldest end.
  history.SetMaxCount(1);
  EXPECT_EQ(history.GetCount(), 1u);
  EXPECT_EQ(history.GetFront(), u"AMY");
  // A negative limit lifts the cap, so eve and fay join AMY.
  history.SetMaxCount(-5);
  history.Add(u"eve", 0);
  history.Add(u"fay", 0);
  EXPECT_EQ(history.GetCount(), 3u) << "no limit";
  history.Clear();
  EXPECT_EQ(history.GetFront(), u"");
}

}  // namespace
