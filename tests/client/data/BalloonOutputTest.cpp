/*
 * Puts chat lines and notices over characters through the free output functions and checks what
 * the two balloon managers of the play context hold afterwards. Each manager keeps one holder per
 * character id; a new message replaces the one in the holder and moves that holder to the end of
 * the draw order. The tests call Update themselves, one call for one frame, so typing, countdown,
 * the done mark and the removal can be checked to the exact frame. The managers exist only while
 * play is initialised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssertRecorder.h"
#include "BalloonOutput.h"
#include "CMsgBalloonManager.h"
#include "CSpeechBalloonManager.h"
#include "PlayContextFixture.h"

namespace {

using namespace zorvtest;

class BalloonOutputTest : public PlayContextFixture {
 protected:
  CSpeechBalloonManager& Speech() { return *context->m_pSpeechBalloons; }
  CMsgBalloonManager& Notices() { return *context->m_pMsgBalloons; }
  // An unknown character gives a shared empty list, so a test cannot tell it from a known one
  // without lines; FindChara and GetCharaNum do that. Check the size before indexing the result.
  const std::vector<t_SpeechBalloonMsg>& Lines(uint64_t id) {
    static const std::vector<t_SpeechBalloonMsg> none;
    const CSpeechBalloonChara* holder = Speech().FindChara(id);
    return holder ? holder->GetMessages() : none;
  }
  // Ids from the bottom balloon to the top one: the character that spoke last comes last.
  std::vector<uint64_t> DrawOrder() {
    std::vector<uint64_t> ids;
    for (const CSpeechBalloonChara* holder : Speech().GetDrawOrder()) ids.push_back(holder->GetId());
    return ids;
  }
};

// A line is formatted, cut to 255 characters and stripped of its markup; a
// second line of a character replaces the first and puts that balloon on
// top.
TEST_F(BalloonOutputTest, SpeechLinesReplaceTheCharactersBalloon) {
  // This control character surrounds the markup tags. Both it and the tags are gone from the
  // stored text, including the one in front of the first word, which belongs to no tag.
  const char16_t d = 0x0006;
  PutActorChatLine(7, 2, 32, 1, u"%s%d", u"こんにちは", 3);
  PutActorChatLine(9, 2, 32, 0, u"%c%s%c<l=item:1>%c剣%c</l>%c", d, u"見て", d, d, d, d);
  PutActorChatLine(0, 2, 32, 1, u"nobody");
  ASSERT_EQ(Lines(7).size(), 1u);
  EXPECT_EQ(Lines(7)[0].strText, u"こんにちは3");
  EXPECT_TRUE(Lines(7)[0].bAutoClose) << "the tag byte";
  EXPECT_FALSE(Lines(7)[0].bPageSign);
  EXPECT_EQ(Lines(7)[0].dwFontId, 0u);
  ASSERT_EQ(Lines(9).size(), 1u);
  EXPECT_EQ(Lines(9)[0].strText, u"見て剣");
  EXPECT_FALSE(Lines(9)[0].bAutoClose);
  EXPECT_EQ(Speech().GetCharaNum(), 2u) << "id 0 shows nothing";
  EXPECT_EQ(DrawOrder(), (std::vector<uint64_t>{7, 9}));

  PutActorChatLineEx(7, 2, 32, 1, 1, u"%s", std::u16string(300, u'x').c_str());
  ASSERT_EQ(Lines(7).size(), 1u) << "one line at a time";
  EXPECT_EQ(Lines(7)[0].strText, std::u16string(255, u'x'));
  EXPECT_EQ(Lines(7)[0].dwFontId, kChatLineExFlags);
  EXPECT_EQ(DrawOrder(), (std::vector<uint64_t>{9, 7}));

  // Removal takes the holder away as well, whereas a line closed by ClearMarkedSpeechBalloons
  // leaves its character known. Id 0 is ignored here too.
  RemoveActorSpeechBalloons(9);
  RemoveActorSpeechBalloons(0);
  EXPECT_EQ(Speech().FindChara(9), nullptr);
  EXPECT_EQ(DrawOrder(), (std::vector<uint64_t>{7}));
}

// Typed out one character a frame, then kept (length + 12) x 10 frames, at
// most 300; an auto-closing line is done after that and gone a frame later.
TEST_F(BalloonOutputTest, SpeechLinesTypeOutAndClose) {
  struct Case {
    std::u16string text;
    int shown;  // characters once typed out
    int stays;  // frames after that
  };
  // The stay counts the text without its line feeds: 10 characters give (10 + 12) x 10 = 220,
  // three give 150, 18 reach the limit of 300 exactly, and a lone line feed leaves nothing to type
  // but still stays 120 frames.
  const Case cases[] = {
      {u"0123456789", 10, 220}, {u"abc\n\n", 3, 150}, {std::u16string(18, u'y'), 18, 300}, {u"\n", 0, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << " characters");
    PutActorChatLine(5, 2, 32, 1, u"%s", c.text.c_str());
    for (int frame = 1; frame <= c.shown; ++frame) {
      Speech().Update();
      ASSERT_EQ(Lines(5)[0].dwRevealed, static_cast<uint32_t>(frame));
    }
    EXPECT_EQ(Lines(5)[0].strText.size(), static_cast<size_t>(c.shown)) << "without its line feeds";
    // These updates bring the countdown to 0 without marking the line. The next one sets bDone and
    // the one after removes it, so the 10-character line takes 10 + 220 + 2 = 232 updates in all.
    for (int frame = 0; frame < c.stays; ++frame) Speech().Update();
    ASSERT_EQ(Lines(5).size(), 1u);
    EXPECT_EQ(Lines(5)[0].iCountdown, 0);
    EXPECT_FALSE(Lines(5)[0].bDone);
    Speech().Update();
    EXPECT_TRUE(Lines(5)[0].bDone);
    Speech().Update();
    EXPECT_TRUE(Lines(5).empty());
  }
}

// Lines marked for removal wait for the selection's answer; closing them
// leaves the other lines, and characters left without lines leave the draw
// order but stay known.
TEST_F(BalloonOutputTest, MarkedLinesCloseOnTheAnswer) {
  PutActorChatLineColor(1, 2, 0xFF00FF00, 0, 1, u"choose");
  PutActorChatLine(2, 2, 32, 0, u"stay");
  PutActorChatLineColor(3, 2, 0xFF00FF00, 0, 1, u"choose too");
  // Far longer than an auto-closing line of this length would last: ten characters are gone after
  // 232 updates. A line still present is therefore held open.
  for (int frame = 0; frame < 500; ++frame) Speech().Update();
  EXPECT_EQ(Lines(1).size(), 1u) << "no auto close: stays until answered";
  EXPECT_TRUE(Lines(1)[0].bPageSign);
  // Takes no character id: the marked lines of characters 1 and 3 close in one call.
  ClearMarkedSpeechBalloons();
  EXPECT_TRUE(Lines(1).empty());
  EXPECT_EQ(Lines(2).size(), 1u);
  EXPECT_EQ(DrawOrder(), (std::vector<uint64_t>{2}));
  EXPECT_EQ(Speech().GetCharaNum(), 3u);
}

// A notice: three texts with their colours (ids mapped), font 35, the
// countdown bounded; a new notice replaces the old one and goes on top.
TEST_F(BalloonOutputTest, NoticesReplaceAndCountDown) {
  // Must be announced before the call that raises it. Colour id 999 below is the one outside the
  // table, hence a single assertion.
  testsupport::ExpectAssert("!\"IDが不当です\"", 1);
  PutActorMsgBalloon(4, u"一", 32, u"", 64, u"三", 999, -1, true);
  const CMsgBalloonChara* holder = Notices().FindChara(4);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->GetMessages().size(), 1u);
  const t_MsgBalloonMsg& notice = holder->GetMessages()[0];
  EXPECT_EQ(notice.dwFontId, 35u);
  EXPECT_EQ(notice.astrText[1], u"");
  EXPECT_EQ(notice.adwColor[0], kColour32);
  EXPECT_EQ(notice.adwColor[1], kColour64);
  EXPECT_EQ(notice.adwColor[2], 0xFFFFFFFFu) << "an id outside the table";
  // The countdown passed as -1 comes out as 180, and the 5000 below is cut to 3600; the 2 used
  // later is within bounds and stays.
  EXPECT_EQ(notice.iCountdown, 180);
  PutActorMsgBalloonColor(6, u"a", 1, nullptr, 2, nullptr, 3, 5000, false);
  EXPECT_EQ(Notices().FindChara(6)->GetMessages()[0].iCountdown, 3600);
  PutActorMsgBalloonColor(4, u"b", 1, u"c", 2, u"d", 3, 2, true);
  // The holder outlives the replacement, so the pointer is still good. The reference notice
  // belonged to the replaced message and must not be read from here on.
  ASSERT_EQ(holder->GetMessages().size(), 1u);
  EXPECT_EQ(holder->GetMessages()[0].astrText[2], u"d");
  ASSERT_EQ(Notices().GetDrawOrder().size(), 2u);
  EXPECT_EQ(Notices().GetDrawOrder().back(), holder);
  PutActorMsgBalloonColor(0, u"x", 1, u"y", 2, u"z", 3, 2, true);
  EXPECT_EQ(Notices().GetCharaNum(), 2u);

  // The countdown of 2 takes two updates to run out, the third marks the notice done and the
  // fourth removes it.
  Notices().Update();
  Notices().Update();
  EXPECT_FALSE(holder->GetMessages()[0].bDone);
  Notices().Update();
  EXPECT_TRUE(holder->GetMessages()[0].bDone);
  Notices().Update();
  EXPECT_TRUE(holder->GetMessages().empty());
  // More updates than the longest countdown of 3600, so the notice of character 6 has run out and
  // still stays.
  for (int frame = 0; frame < 4000; ++frame) Notices().Update();
  EXPECT_EQ(Notices().FindChara(6)->GetMessages().size(), 1u) << "without auto close it stays";
}

// With play reset the managers are gone, and the output functions must return quietly instead of
// reaching through a null pointer. Nothing is kept for later: after InitPlay both managers start
// empty. Speech and Notices dereference the managers, so they can be used again only from that
// point.
TEST_F(BalloonOutputTest, NothingWithoutPlay) {
  context->ResetPlay();
  EXPECT_EQ(context->m_pSpeechBalloons, nullptr);
  PutActorChatLine(7, 2, 32, 1, u"x");
  PutActorMsgBalloon(7, u"a", 1, u"b", 2, u"c", 3, 0, true);
  RemoveActorSpeechBalloons(7);
  ClearMarkedSpeechBalloons();
  ASSERT_TRUE(context->InitPlay());
  EXPECT_EQ(Speech().GetCharaNum(), 0u);
  EXPECT_EQ(Notices().GetCharaNum(), 0u);
}

}  // namespace
