/*
 * Tests completion of the word before the caret from a list of known words. Complete writes the
 * missing rest of a matching word and remembers its place, so repeating the call with the same
 * word moves to the next candidate. The fixture adds three words, and its helper Completions
 * repeats the call and collects the answers.
 */
#include "Sys_CNTextComplement.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextComplementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    // The order matters: "hello" is added before "help", and the tests expect its rest "llo"
    // first.
    for (const char16_t* word : {u"hello", u"help", u"world"}) complement.AddWord(word, 1);
  }

  // The completions of the text with the caret at its end, call after call.
  std::vector<std::u16string> Completions(const std::u16string& text, int calls) {
    std::vector<std::u16string> out;
    for (int i = 0; i < calls; ++i) {
      char16_t dst[64];
      const int n = complement.Complete(dst, 64, text.c_str(), static_cast<int>(text.size()));
      EXPECT_EQ(n, static_cast<int>(std::u16string(dst).size()));
      out.push_back(dst);
    }
    return out;
  }

  qvk::CNTextComplement complement;
};

TEST_F(TextComplementTest, RepeatedCallsCycleThroughTheMatchesWithOneBareWord) {
  // From the second call on, three answers repeat: "lp", "llo" and an empty text that leaves the
  // typed word bare.
  const std::vector<std::u16string> expected = {u"llo", u"lp", u"llo", u"", u"lp", u"llo", u""};
  EXPECT_EQ(Completions(u"he", 7), expected);
}

TEST_F(TextComplementTest, ADifferentWordStartsAgainAtTheFirstCandidate) {
  // Stops in the middle of the cycle, so the later calls show that a change of word starts over.
  Completions(u"he", 2);
  EXPECT_EQ(Completions(u"say wo", 1), std::vector<std::u16string>{u"rld"});
  EXPECT_EQ(Completions(u"HE", 1), std::vector<std::u16string>{u"llo"});
}

TEST_F(TextComplementTest, TheWordIsTheTextBetweenTheLastSpaceAndTheCaret) {
  char16_t dst[64];
  const std::u16string text = u"hi hel there";
  EXPECT_EQ(complement.Complete(dst, 64, text.c_str(), 6), 2);  // caret behind "hel"
  EXPECT_EQ(std::u16string(dst), u"lo");
  EXPECT_EQ(complement.Complete(dst, 64, text.c_str(), 3), 0);  // caret behind a space
  EXPECT_EQ(complement.Complete(dst, 64, text.c_str(), 0), 0);
  // Without this, the repeated word "hel" could continue with "p" from "help".
  complement.Reset();
  EXPECT_EQ(complement.Complete(dst, 64, u"hel", 99), 2);  // a caret past the end stops there
  EXPECT_EQ(std::u16string(dst), u"lo");
}

TEST_F(TextComplementTest, NoMatchGivesNothing) {
  EXPECT_EQ(Completions(u"xyz", 3), (std::vector<std::u16string>{u"", u"", u""}));
  const std::u16string longWord(256, u'h');
  EXPECT_EQ(Completions(longWord, 1), std::vector<std::u16string>{u""});
}

TEST_F(TextComplementTest, CompletionIsCutToTheDestination) {
  char16_t dst[3];
  // Three units hold two characters of the rest "orld" and the terminator.
  EXPECT_EQ(complement.Complete(dst, 3, u"w", 1), 2);
  EXPECT_EQ(std::u16string(dst), u"or");
}

TEST_F(TextComplementTest, WordsAreAddedOnceAndResetKeepsThem) {
  EXPECT_FALSE(complement.AddWord(u"hello", 2));
  EXPECT_FALSE(complement.AddWord(u"", 2));
  EXPECT_FALSE(complement.AddWord(nullptr, 2));
  EXPECT_TRUE(complement.AddWord(u"helm", 2));
  Completions(u"he", 1);
  complement.Reset();
  EXPECT_EQ(Completions(u"he", 1), std::vector<std::u16string>{u"llo"});
  // Clear drops the words themselves, whereas after Reset "he" still found "hello".
  complement.Clear();
  EXPECT_EQ(Completions(u"he", 1), std::vector<std::u16string>{u""});
}

}  // namespace
