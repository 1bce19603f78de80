// The tokens of a typed chat line and the doubling of "%".
#include "ChatTokens.h"

#include "QuestionFixture.h"

namespace {

using namespace questiontest;

// Checks token expansion alone, with no sending involved. SetUp gives the hooks a target, names
// and numbers, and each test compares the expanded text, then takes values away to see what
// replaces them.
constexpr uint64_t kTarget = 0x77;

class ChatTokensTest : public QuestionFixture {
 protected:
  ChatTokensTest() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    hooks.m_Known = {{kTarget, u"標的"}};
    hooks.m_Own.m_qwTargetId = kTarget;
    t_ChatTokenValues& v = hooks.m_TokenValues;
    v.m_ReplyTarget = u"友";
    v.m_PartyNames[0] = u"仲間";
    v.m_nHp = 37;
    v.m_nHpMax = 80;
    v.m_nTp = 5;
    v.m_nTpMax = 6;
    v.m_bFloorKnown = true;
    v.m_bPositionShown = true;
    v.m_nCellX = 12;
    v.m_nCellY = -3;
  }
};

TEST_F(ChatTokensTest, TokensExpandAndEverythingElseStaysAsTyped) {
  // Percentages are cut to whole numbers: 37 of 80 is 46.25 and gives 46, 5 of 6 gives 83. Tokens
  // are case-sensitive and need their closing bracket, and party places without a name become
  // empty.
  const struct {
    std::u16string typed;
    std::u16string sent;
  } cases[] = {
      {u"<me> hits <t>", u"旅人 hits 標的"},
      {u"to <r>: <p1>/<p2>/<p3>", u"to 友: 仲間//"},
      {u"HP <hp> (<hpp>%) TP <tp> (<tpp>%)", u"HP 37 (46%%) TP 5 (83%%)"},
      {u"at <pos>", u"at 12, -3"},
      {u"%s%n%x", u"%%s%%n%%x"},
      {u"<ME> <T> <hp <pos", u"<ME> <T> <hp <pos"},
      {u"<<me>>", u"<旅人>"},
      {u"<hpp>", u"46"},
      {u"", u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ExpandChatTokens(cases[i].typed), cases[i].sent) << i;
}

TEST_F(ChatTokensTest, WhatIsMissingExpandsAsTheRulesSay) {
  hooks.m_Own.m_qwTargetId = 0;
  hooks.m_TokenValues.m_bPositionShown = false;
  EXPECT_EQ(ExpandChatTokens(u"<t>|<pos>"), u"TARGET|----, ----");
  hooks.m_TokenValues.m_bFloorKnown = false;
  EXPECT_EQ(ExpandChatTokens(u"[<pos>]"), u"[]");
  hooks.m_bHasOwn = false;
  // Without an own actor every token here becomes empty except the target, which keeps its fixed
  // word.
  EXPECT_EQ(ExpandChatTokens(u"<me>|<t>|<hp>|<hpp>|<tp>|<tpp>|<pos>|<r>"), u"|TARGET||||||");
}

}  // namespace
