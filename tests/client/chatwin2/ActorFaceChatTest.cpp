// Face chat from the actor messages: an emote (74, 76) changes the face of
// a speaker whose whisper face is open, and of a member of the own party; a
// party NPC's talk (209) speaks in the party's faces, another actor's does
// not.
#include "../chat/ChatActors.h"

#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CPlayHooksCl.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CFaceChatManager.h"
#include "EmoteList.h"
#include "RecvActorAction.h"
#include "RecvActorTalk.h"

#include <Net_LeBytes.h>

#include <string>
#include <vector>

namespace {

using questiontest::kOwnFloor;
using questiontest::kOwnId;

// An actor other than the own one. Each message in these tests is sent under this id, and FaceOf
// finds faces by it.
constexpr uint64_t kSpeaker = 0xC000000200000001ull;
constexpr uint32_t kGlad = 4;  // an emote whose face expression is 0

// Fills the fields the three messages share, little-endian: type at 1, size at 3, the eight-byte
// id at 12, the floor at 20. Everything from 24 on stays zero for the caller to fill, so size must
// be at least 24.
std::vector<uint8_t> Message(uint16_t type, size_t size, uint64_t id) {
  std::vector<uint8_t> m(size, 0);
  qvk::NPutLE16(&m[1], type);
  qvk::NPutLE16(&m[3], static_cast<uint16_t>(size));
  qvk::NPutLE64(&m[12], id);
  qvk::NPutLE32(&m[20], kOwnFloor);
  return m;
}

// 40 bytes, with the emote in the last four; an action carries it four bytes later, at 40 of 44.
std::vector<uint8_t> Balloon(uint64_t id, uint32_t emote) {
  std::vector<uint8_t> m = Message(76, 40, id);
  qvk::NPutLE32(&m[36], emote);
  return m;
}

std::vector<uint8_t> Action(uint64_t id, uint32_t emote) {
  std::vector<uint8_t> m = Message(74, 44, id);
  qvk::NPutLE32(&m[40], emote);
  return m;
}

// The name starts at 24 and the text at 88, so a name has 32 UTF-16 units at most, one less if a
// zero is to follow it; the length is not checked here. The size leaves one zero unit after the
// text: five characters give 88 + 12 = 100 bytes.
std::vector<uint8_t> Talk(uint64_t id, const std::u16string& name, const std::u16string& text) {
  std::vector<uint8_t> m = Message(209, 88 + 2 * (text.size() + 1), id);
  for (size_t i = 0; i < name.size(); ++i) qvk::NPutLE16(&m[24 + 2 * i], name[i]);
  for (size_t i = 0; i < text.size(); ++i) qvk::NPutLE16(&m[88 + 2 * i], text[i]);
  return m;
}

class ActorFaceChatTest : public questiontest::QuestionFixture {
 protected:
  ActorFaceChatTest() : QuestionFixture({}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    // The emote messages need the list filled to turn an emote into a face expression.
    BuildEmoteList();
    chattest::AddActor(game, kOwnId, u"旅人", true);
    speaker = chattest::AddActor(game, kSpeaker, u"話者", false);
    faces = &game->m_pUIManager->GetChatManager()->GetFaceChat();
    // The game's own hooks find the actors of its actor manager.
    context->m_pPlayHooks = game->m_pPlayHooks;
  }
  // Lends the speaker's face of one kind in a window, or null if none is open. The manager keeps
  // ownership, so the pointer must not be held across Clear.
  const CFaceChatOne* FaceOf(int window, uint32_t kind) const {
    for (const auto& face : faces->Faces(window))
      if (face->GetSpeaker() == kSpeaker && face->GetKind() == kind) return face.get();
    return nullptr;
  }

  CActorCl* speaker = nullptr;
  CFaceChatManager* faces = nullptr;
};

TEST_F(ActorFaceChatTest, AnEmoteChangesAnOpenWhisperFace) {
  for (const auto& message : {Balloon(kSpeaker, kGlad), Action(kSpeaker, kGlad)}) {
    // The second pass must start without the face the first one opened, or the check for an empty
    // window would fail.
    faces->Clear();
    RecvActorBalloon(Balloon(kSpeaker, kGlad).data(), 40);
    EXPECT_TRUE(faces->Faces(1).empty()) << "no face open, not in the party";
    // The face opens with expression 3, unlike the 0 of kGlad, so the change made by the emote can
    // be seen.
    faces->Speak(kSpeaker, u"話者", u"ないしょ", 2, false, 3);
    ASSERT_NE(FaceOf(1, 2), nullptr);
    EXPECT_EQ(FaceOf(1, 2)->GetExpression(), 3u);
    if (qvk::NGetLE16(&message[1]) == 76)
      RecvActorBalloon(message.data(), message.size());
    else
      RecvActorAction(message.data(), message.size());
    EXPECT_EQ(FaceOf(1, 2)->GetExpression(), 0u) << qvk::NGetLE16(&message[1]);
    RecvActorBalloon(Balloon(kSpeaker, 9999).data(), 40);
    EXPECT_EQ(FaceOf(1, 2)->GetExpression(), 0u) << "an emote the list does not hold";
  }
}

// The same bytes are received three times while only the speaker's fields change. The step that
// opens a face comes last, since nothing clears the faces in between.
TEST_F(ActorFaceChatTest, APartyNpcSpeaksInThePartysFacesAndOthersDoNot) {
  const auto talk = Talk(kSpeaker, u"話者", u"ついてきて");
  RecvActorTalk(talk.data(), talk.size());
  EXPECT_EQ(FaceOf(1, 4), nullptr) << "a player character";
  speaker->m_dwKind = CActorCl::KIND_NPC;
  RecvActorTalk(talk.data(), talk.size());
  EXPECT_EQ(FaceOf(1, 4), nullptr) << "an NPC outside any party";
  speaker->m_dwPartyId = 5;
  RecvActorTalk(talk.data(), talk.size());
  EXPECT_NE(FaceOf(1, 4), nullptr);
}

}  // namespace
