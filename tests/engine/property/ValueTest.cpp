/*
 * Tests a value that holds one of several types at a time: nothing, an integer, a float, a
 * hexadecimal number or UTF-16 text. Small helpers build a value of each type so that the tests
 * can state their cases in one line. The tests cover reading with the right and the wrong getter,
 * changing type in place, copying and comparing. A read of the wrong type asserts and yields zero
 * or the empty text.
 */
#include "AssertRecorder.h"
#include "Sys_CNValue.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using qvk::CNValue;

class ValueTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

CNValue Int(int32_t n) {
  return CNValue(n);
}
CNValue Float(float f) {
  CNValue v;
  v.SetFloat(f);
  return v;
}
CNValue Hex(uint32_t u) {
  CNValue v;
  v.SetHex(u);
  return v;
}
// A null pointer is allowed and is stored as the empty text, still of string type.
CNValue Text(const char16_t* s) {
  CNValue v;
  v.SetString(s);
  return v;
}

TEST_F(ValueTest, EachTypeKeepsItsValue) {
  EXPECT_EQ(CNValue().GetType(), CNValue::TYPE_EMPTY);
  EXPECT_EQ(Int(-7).GetType(), CNValue::TYPE_INT);
  EXPECT_EQ(Int(-7).GetInt(), -7);
  EXPECT_EQ(Float(2.5f).GetFloat(), 2.5f);
  EXPECT_EQ(Hex(0xFFFFFFFFu).GetHex(), 0xFFFFFFFFu);
  EXPECT_EQ(std::u16string(Text(u"bmp").GetString()), u"bmp");
  EXPECT_EQ(std::u16string(Text(nullptr).GetString()), u"");
}

TEST_F(ValueTest, AGetterOfAnotherTypeGivesZeroOrTheEmptyText) {
  // One for each wrong read below: three on the text, two on numbers, and three GetString calls on
  // values without text.
  testsupport::ExpectAssert("Sys_CNValue.cpp: 0", 8);
  const CNValue text = Text(u"abc");
  EXPECT_EQ(text.GetInt(), 0);
  EXPECT_EQ(text.GetHex(), 0u);
  EXPECT_EQ(text.GetFloat(), 0.0f);
  EXPECT_EQ(Int(5).GetHex(), 0u);
  EXPECT_EQ(Hex(5).GetInt(), 0);
  EXPECT_EQ(std::u16string(Int(5).GetString()), u"");
  EXPECT_EQ(std::u16string(CNValue().GetString()), u"");
  // the empty text has one address whatever asked for it
  EXPECT_EQ(Int(5).GetString(), Text(u"").GetString());
}

TEST_F(ValueTest, ANumberReplacesTextAndTextKeepsTheOldNumber) {
  CNValue v = Text(u"long text");
  // The value goes from text to number and back twice, so old text must be let go and new text
  // taken up each time.
  v.SetInt(3);
  EXPECT_EQ(v.GetInt(), 3);
  v.SetString(u"x");
  EXPECT_EQ(v.GetType(), CNValue::TYPE_STRING);
  v.SetHex(9);
  EXPECT_EQ(v.GetHex(), 9u);
  v.SetString(u"y");
  EXPECT_EQ(std::u16string(v.GetString()), u"y");
}

TEST_F(ValueTest, CopiesCarryTypeAndValueAndAnEmptySourceLeavesTheTargetEmpty) {
  testsupport::ExpectAssert("Sys_CNValue.cpp: 0");
  const CNValue sources[] = {Int(-1), Float(1.5f), Hex(0xABCDu), Text(u"copy")};
  for (const CNValue& src : sources) {
    CNValue constructed(src);
    EXPECT_EQ(constructed, src);
    // Starting from text makes the assignment replace a value that for most sources has another
    // type.
    CNValue assigned = Text(u"old");
    assigned = src;
    EXPECT_EQ(assigned, src);
  }
  CNValue target = Int(4);
  target = CNValue();
  EXPECT_EQ(target.GetType(), CNValue::TYPE_EMPTY);
  CNValue fromEmpty{CNValue()};
  EXPECT_EQ(fromEmpty.GetType(), CNValue::TYPE_EMPTY);
}

TEST_F(ValueTest, Equality) {
  // Floats compare as numbers and not as bits: NaN differs from itself, while 0.0 and -0.0 are
  // equal.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    CNValue a, b;
    bool equal;
  } cases[] = {
      {CNValue(), CNValue(), true},
      {Int(3), Int(3), true},
      {Int(3), Int(4), false},
      {Int(3), Hex(3), false},  // same bits, other type
      {Hex(3), Hex(3), true},
      {Float(0.0f), Float(-0.0f), true},
      {Float(nan), Float(nan), false},
      {Float(1.0f), Float(1.0f), true},
      {Text(u"ab"), Text(u"ab"), true},
      {Text(u"ab"), Text(u"aB"), false},
      {Text(u"ab"), Text(u"abc"), false},
      {Text(u""), CNValue(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.GetType() << " / " << c.b.GetType();
    // Checked apart from ==, since the two operators must stay opposites, for NaN as well.
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
}

}  // namespace
