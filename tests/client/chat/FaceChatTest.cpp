// Face chat: a portrait's mouth by the line's length, its name cut to the
// plate, its lifetime, fading and sliding frame by frame; the manager's
// portraits per chat window: made for the kinds a window shows, at most
// eight speakers, four drawn (five while one slides out), one per speaker,
// emotes, and the options of each window; a face whose look the game
// server gives.
#include "ChatActors.h"

#include "CCharaLookCache.h"
#include "CPlayHooksCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "Chat/CFaceChatManager.h"
#include "Chat/FaceChatOptions.h"

#include <Gam_CNGameProperty.h>
#include <Net_LeBytes.h>

#include <string>
#include <vector>

namespace {

using questiontest::kOwnId;

TEST(FaceChatOne, MouthLoopsAndLifetimes) {
  // Each pair of lengths sits on both sides of a step: 5 and 6, 15 and 16, 25 and 26, 35 and 36.
  // Two loops are added every ten characters after the first step, and the count stays at 10 from
  // 36 on.
  const std::vector<std::pair<size_t, int>> mouths = {{0, 2},  {5, 2},  {6, 4},  {15, 4},  {16, 6},
                                                      {25, 6}, {26, 8}, {35, 8}, {36, 10}, {200, 10}};
  for (const auto& [uChars, nLoops] : mouths) EXPECT_EQ(CFaceChatOne::MouthLoops(uChars), nLoops) << uChars;
  // The option holds a choice number, not seconds. Choice 3 and a number outside the list, here
  // -1, both give 0.
  const std::vector<std::pair<int, uint32_t>> lifetimes = {{0, 20}, {1, 10}, {2, 5}, {3, 0}, {-1, 0}};
  for (const auto& [nChoice, dwSeconds] : lifetimes)
    EXPECT_EQ(CFaceChatManager::Lifetime(nChoice), dwSeconds);
}

TEST(FaceChatOne, NamesAreCutToThePlate) {
  // Six pixels a character: "..." takes 18 of 84, so 11 characters fit.
  const auto six = [](const std::u16string& s) { return 6 * static_cast<int>(s.size()); };
  EXPECT_EQ(CFaceChatOne::FitName(u"abcdefghijk", six), u"abcdefghijk");
  // Twelve characters measure 72, less than 84, yet the name is cut: room for the dots is counted
  // as well, and 72 + 18 = 90 is too wide. Eleven give 66 + 18 = 84 and stay whole.
  EXPECT_EQ(CFaceChatOne::FitName(u"abcdefghijkl", six), u"abcdefghijk...");
  // When every string measures too wide, no character is kept and the dots stand alone.
  EXPECT_EQ(CFaceChatOne::FitName(u"a", [](const std::u16string&) { return 90; }), u"...");
  const auto narrow = [](const std::u16string& s) { return static_cast<int>(s.size()); };
  EXPECT_EQ(CFaceChatOne::FitName(std::u16string(40, u'x'), narrow), std::u16string(31, u'x'))
      << "a name that fits is still at most 31 characters";
}

TEST(FaceChatOne, ShownForItsLifetimeThenFadesAndSlidesOut) {
  CFaceChatOne face;
  face.SetLifetime(5);
  face.Restart(1000);
  // 1000 + 5 * 1000 = 6000 is the last moment at full alpha; the fade needs a time strictly later,
  // so 6001 gives its first step of 0.015.
  face.Update(6000);
  EXPECT_EQ(face.GetColor(), 0xFFFFFFFFu) << "still within five seconds";
  face.Update(6001);
  EXPECT_FLOAT_EQ(face.GetAlpha(), 0.985f);
  EXPECT_EQ(face.GetColor(), 0xFBFFFFFFu);
  // The count starts at 1 because the update at 6001 already faded once. After 66 steps of 0.015
  // the alpha is still about 0.01, and the 67th uses it up. The bound of 1000 keeps a face that
  // never slides from hanging the test.
  int nFrames = 1;
  while (!face.IsSliding() && nFrames < 1000) face.Update(6001 + nFrames++);
  EXPECT_EQ(nFrames, 67);
  EXPECT_EQ(face.GetColor(), 0x00FFFFFFu);
  std::vector<int> slides;
  // The clock stands still at 9000, so the slide moves by calls of Update and not by elapsed time:
  // 19 pixels each. At 95 the face is not yet finished, and the sixth step to 114 ends it.
  while (!face.IsFinished() && slides.size() < 20) {
    face.Update(9000);
    slides.push_back(face.GetSlide());
  }
  EXPECT_EQ(slides, (std::vector<int>{19, 38, 57, 76, 95, 114}));
  CFaceChatOne zero;
  zero.SetLifetime(CFaceChatManager::Lifetime(3));
  zero.Restart(1000);
  zero.Update(1001);
  EXPECT_LT(zero.GetAlpha(), 1.0f) << "a lifetime of 0 fades at once";
}

class FaceChatTest : public questiontest::QuestionFixture {
 protected:
  FaceChatTest() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    chattest::AddActor(game, kOwnId, u"旅人", true);
    // The last character counts up from '0', so the tenth name ends in ':', the character after
    // '9'. The names only have to differ. Having actors here lets these speakers' faces be built
    // at once.
    for (uint64_t i = 1; i <= 10; ++i)
      chattest::AddActor(game, Speaker(i), u"話者" + std::u16string(1, u'0' + char16_t(i)), false);
    faces = &game->m_pUIManager->GetChatManager()->GetFaceChat();
  }
  static uint64_t Speaker(uint64_t i) { return 0xC000000200000000ull + i; }
  // Speakers in slot order, for the faces that would be drawn now. A face that is held but
  // waiting, switched off by an option or not yet built is missing here while Faces() still lists
  // it.
  std::vector<uint64_t> Shown(int nWindow) const {
    std::vector<uint64_t> ids;
    for (const auto& slot : faces->VisibleSlots(nWindow)) ids.push_back(slot.pFace->GetSpeaker());
    return ids;
  }

  // Points into the chat manager, which the game's UI manager holds; it is valid only after SetUp
  // has run.
  CFaceChatManager* faces = nullptr;
};

TEST_F(FaceChatTest, FourSpeakersAreDrawnAndTheFifthWhileOneSlidesOut) {
  // The last argument is the expression the portrait starts with. The five characters of the text
  // give the two mouth loops checked below.
  for (uint64_t i = 1; i <= 5; ++i) faces->Speak(Speaker(i), u"話者", u"こんにちは", 1, false, 3);
  ASSERT_EQ(faces->Faces(1).size(), 5u);
  ASSERT_TRUE(faces->Faces(1)[0]->IsBuilt());
  EXPECT_EQ(faces->Faces(1)[0]->GetMouthLoops(), 2);
  EXPECT_EQ(Shown(1), (std::vector<uint64_t>{Speaker(1), Speaker(2), Speaker(3), Speaker(4)}));
  // The first one's time is over: it fades, then slides.
  CFaceChatOne& first = *faces->Faces(1)[0];
  // With a lifetime of 0, one millisecond past the clock is enough to start the fade. Only this
  // face is updated, directly and not through the manager, so the other four stay as they were.
  first.SetLifetime(0);
  while (!first.IsSliding()) first.Update(questiontest::kClock + 1);
  // The loop stops on the update that begins the slide, with nothing moved yet; this further one
  // moves it by the first 19 pixels.
  first.Update(questiontest::kClock + 1);
  const std::vector<CFaceChatManager::t_Slot> slots = faces->VisibleSlots(1);
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(slots[0].nX, -19);
  // The slots are 96 pixels apart and all move left with the leaving face, so the fifth stands at
  // 384 - 19 = 365.
  EXPECT_EQ(slots[4].nX, 4 * 96 - 19);
  EXPECT_EQ(slots[4].pFace->GetSpeaker(), Speaker(5));
}

TEST_F(FaceChatTest, NoPortraitBeyondEightSpeakersAndNoneForHiddenKinds) {
  // Nine calls for different speakers succeed in one window, and the tenth returns null.
  for (uint64_t i = 1; i <= 9; ++i) ASSERT_NE(faces->AddFace(2, u"x", Speaker(i), 1, 3, false), nullptr) << i;
  EXPECT_EQ(faces->AddFace(2, u"x", Speaker(10), 1, 3, false), nullptr);
  faces->Clear();
  CChatTypeFilter* pFilter = game->m_pChatData->GetFilter();
  ASSERT_NE(pFilter, nullptr);
  // Hides kind 4 in window 3 alone. One call of Speak serves all windows, and each window's filter
  // decides whether it gets a face.
  pFilter->SetHidden(3, 4, 1, false);
  faces->Speak(Speaker(1), u"x", u"party", 4, false, 3);
  EXPECT_EQ(faces->Faces(1).size(), 1u);
  EXPECT_TRUE(faces->Faces(3).empty()) << "window 3 hides party lines";
  faces->Speak(Speaker(1), u"x", u"again", 4, false, 3);
  EXPECT_EQ(faces->Faces(1).size(), 1u) << "the same speaker and kind speaks again";
  // A face is looked up by speaker and kind together, so the same speaker with kind 2 is not
  // found.
  EXPECT_TRUE(faces->HasFace(Speaker(1), 4));
  EXPECT_FALSE(faces->HasFace(Speaker(1), 2));
}

TEST_F(FaceChatTest, EmotesChangeTheExpressionAndOptionsChooseTheFaces) {
  // The filter is consulted when a line is spoken, so kind 1 has to be visible in window 2 before
  // the two calls below.
  game->m_pChatData->GetFilter()->SetHidden(2, 1, 0, false);
  faces->Speak(Speaker(1), u"x", u"hi", 1, false, 3);
  faces->Speak(Speaker(2), u"y", u"hi", 1, false, 3);
  ASSERT_EQ(faces->Faces(2).size(), 2u);
  faces->Express(Speaker(1), u"x", 1, 62);
  EXPECT_EQ(faces->Faces(1)[0]->GetExpression(), 3u) << "expression 62 is ignored";
  // A valid emote changes the face that is already there and adds none, so the count stays at two.
  faces->Express(Speaker(1), u"x", 1, 7);
  EXPECT_EQ(faces->Faces(1)[0]->GetExpression(), 7u);
  EXPECT_EQ(faces->Faces(1).size(), 2u);
  qvk::CNGameProperty* pOptions = game->m_pPlayerOption;
  pOptions->SetInt(static_cast<int32_t>(ResolveFaceChatOptionId(1, kOptDrawMyFaceChat)), 0);
  EXPECT_EQ(Shown(1), (std::vector<uint64_t>{Speaker(1), Speaker(2)})) << "the own face only is left out";
  // Options act on what is drawn and not on what is held: the faces stay in Faces(1), where the
  // last check still reads one.
  pOptions->SetInt(static_cast<int32_t>(ResolveFaceChatOptionId(1, kOptDrawOtherFaceChat)), 0);
  EXPECT_TRUE(Shown(1).empty());
  EXPECT_EQ(Shown(2).size(), 2u) << "window 2 has its own options";
  // Choice 2 stands for five seconds. It is set after the faces were made and still takes effect,
  // so a later update applies the window's current choice.
  pOptions->SetInt(static_cast<int32_t>(ResolveFaceChatOptionId(2, kOptFaceTime)), 2);
  faces->Update(questiontest::kClock + 5000);
  EXPECT_EQ(faces->Faces(2)[0]->GetAlpha(), 1.0f);
  faces->Update(questiontest::kClock + 5001);
  EXPECT_LT(faces->Faces(2)[0]->GetAlpha(), 1.0f) << "five seconds in window 2";
  EXPECT_EQ(faces->Faces(1)[0]->GetAlpha(), 1.0f) << "ten in window 1";
}

TEST_F(FaceChatTest, AWhisperersFaceIsBuiltOnceTheGameServerAnswersItsLook) {
  // A character of no actor here: its look is asked of the game server (241).
  constexpr uint64_t kWhisperer = 0x3000000009ull;
  servers.m_Game.m_qwWalkerId = kWhisperer;
  // The game's own hooks hand the answer to the look cache.
  context->m_pPlayHooks = game->m_pPlayHooks;
  faces->Speak(kWhisperer, u"ボブ", u"またね", 2, false, 3);
  ASSERT_EQ(faces->Faces(1).size(), 1u);
  CFaceChatOne& face = *faces->Faces(1)[0];
  EXPECT_FALSE(face.IsBuilt());
  EXPECT_TRUE(Shown(1).empty()) << "no face is drawn before its look";
  // The cache is updated before the faces, so a look that has arrived can be used in the same
  // round. The face clock stays at kClock, which keeps the portrait from ageing while the test
  // waits.
  ASSERT_TRUE(Until(
      [&] {
        game->m_pLookCache->Update();
        faces->Update(questiontest::kClock);
        return face.IsBuilt();
      },
      400))
      << "the look never came";
  EXPECT_EQ(Shown(1), std::vector<uint64_t>{kWhisperer});
  const std::vector<std::vector<uint8_t>> asked = GameMessages(241);
  ASSERT_FALSE(asked.empty());
  // The asked id is the little-endian 64-bit value in bytes 32 to 39 of the request.
  EXPECT_EQ(qvk::NGetLE64(&asked[0][32]), kWhisperer);
}

}  // namespace
