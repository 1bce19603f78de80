// What other characters show over their heads: an emote balloon (76) and a
// line of talk (209), their bytes written by hand.
#include <gtest/gtest.h>

#include "AnmdWriter.h"
#include "BalloonOutput.h"
#include "BnkdWriter.h"
#include "CActorCl.h"
#include "CEmotionIconManager.h"
#include "CGameContextCl.h"
#include "CImageBankMap.h"
#include "CSpeechBalloonManager.h"
#include "DispatchFixture.h"
#include "EmoteListWriter.h"
#include "PkdfWriter.h"
#include "Ui/CGWChatWndManager.h"
#include "Ui/CGWUIManager.h"
#include "net/WireBytes.h"

#include <Gam_CNFileSys.h>

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

// Set 10, group 20, index 1000: the list's index key 101000 names it.
constexpr int32_t kEmote = 10201000;

// Every test here starts with the emote resources loaded and a second actor, kOther, standing on
// cell 20/20 with neither an emote balloon nor speech.
class BalloonTalk : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // lines below would use a null game or floor.
    if (HasFatalFailure()) return;
    const std::string anim =
        zorvtest::BuildAnmdImage({{0, 0, {zorvtest::AnmdImagePart(0, 0, 0, 0, 8, 8, 0)}}}, {{3, {{3, {{0, 0}}}}}});
    folder.Write("data/resource/emotion.bnd", zorvtest::BuildBnkd({zorvtest::BnkdSolid("red", 8, 8, 0xFFFF0000)}));
    folder.Write("data/resource/emotionamd.pkd", zorvtest::BuildPkdf({{"idx.amd", anim}}));
    // The key 101000 holds set 10 and index 1000 of kEmote but not its group 20; it must lead to
    // the same "idx.amd" that was packed above. All three files are written before the banks, the
    // pack and the icon manager are initialised.
    folder.Write("data/resource/EmoteBalloonList.bin", zorvtest::BuildEmoteBalloonList({{101000, "idx.amd"}}));
    banks.Init(gi.m_pFileSys, nullptr);
    emotePkd.Create(gi.m_pFileSys, "brim tav");
    ASSERT_TRUE(game->m_pEmotionIcons->Init(gi.m_pFileSys, &emotePkd, &banks));
    other = MakeActor(kOther, 20, 20);
    ASSERT_NE(other, nullptr);
  }
  void TearDown() override {
    // The icons go while the game context still stands, as the base TearDown stops it. game is
    // null when SetUp failed before the context was made.
    if (game != nullptr) game->m_pEmotionIcons->Clear();
    DispatchFixture::TearDown();
  }
  static std::vector<uint8_t> Balloon(int32_t x, int32_t y, uint32_t dir) {
    // 12 header bytes, the 8-byte id and five 4-byte words make the 40 given as size.
    return WireBytes().Head(0, 76, 40).U64(kOther).U32(kFloor).U32(x).U32(y).U32(dir).U32(kEmote).bytes;
  }
  // Name at 24 in 32 units, the text from 88 with its terminator.
  static std::vector<uint8_t> Talk(uint64_t id, const std::u16string& name, const std::u16string& text) {
    WireBytes message;
    // The fixed part is 12 header bytes, id 8, floor 4 and name 64, which is 88; the terminator
    // makes it 90. A text of five characters thus gives a message of 100 bytes.
    message.Head(0, 209, static_cast<uint16_t>(90 + 2 * text.size())).U64(id).U32(kFloor);
    // A short name is padded with zeros; one of 32 or more characters fills the field and leaves
    // no terminator.
    for (size_t i = 0; i < 32; ++i) message.U16(i < name.size() ? name[i] : 0);
    for (const char16_t c : text) message.U16(c);
    message.U16(0);
    return message.bytes;
  }
  // Needs at least one line in the history, since back() of an empty one is undefined.
  const CGWChatWndManager::t_Line& LastLine() const {
    return game->m_pUIManager->GetChatManager()->GetHistory().back();
  }
  std::u16string BalloonText(uint64_t id) const {
    const CSpeechBalloonChara* holder = game->m_pSpeechBalloons->FindChara(id);
    // "-" stands for a character with no holder or no messages, so a missing balloon shows up as a
    // failed comparison and not as a null access.
    return holder != nullptr && !holder->GetMessages().empty() ? holder->GetMessages().back().strText : u"-";
  }
  // The icon manager is given pointers to these two, so they are fixture members and live until
  // after TearDown has cleared the icons.
  CImageBankMap banks;
  qvk::CNPkdFileMap emotePkd;
  CActorCl* other = nullptr;
};

TEST_F(BalloonTalk, AnEmoteBalloonSetsAStandingActorOnItsCellAndTakesItsSpeechAway) {
  // The speech is put up first, or the last check would find no speech balloon whatever the
  // message did.
  PutActorChatLine(kOther, 1, 3, 0, u"before");
  Receive(Balloon(22, 24, 3));
  EXPECT_EQ(other->GetCellPos().x, 22);
  EXPECT_EQ(other->GetCellPos().y, 24);
  EXPECT_EQ(other->GetDir(), 3);
  EXPECT_NE(game->m_pEmotionIcons->Find(kOther), nullptr);
  EXPECT_EQ(game->m_pSpeechBalloons->FindChara(kOther), nullptr);
}

TEST_F(BalloonTalk, AnEmoteBalloonLeavesAWalkingActorOnItsWay) {
  ASSERT_GE(other->MoveTo(POINT{30, 20}, false, false, false), 0);
  // The route search can need more than one step, so it is driven on up to five times until the
  // actor moves.
  for (int i = 0; i < 5 && !other->IsMoving(); ++i) other->ContinueMoveSearch();
  ASSERT_TRUE(other->IsMoving());
  // Only Receive runs between this copy and the comparison, so the coordinates can be compared
  // exactly.
  const qvk::CNVec2 at = other->GetWorldPos();
  Receive(Balloon(22, 24, 3));
  EXPECT_TRUE(other->IsMoving());
  EXPECT_EQ(other->GetWorldPos().x, at.x);
  EXPECT_EQ(other->GetWorldPos().y, at.y);
  EXPECT_NE(game->m_pEmotionIcons->Find(kOther), nullptr) << "the balloon shows all the same";
}

TEST_F(BalloonTalk, TalkShowsTheTextOverTheSpeakerAndItsLineInTheChat) {
  const struct {
    const char* what;
    bool partyNpc;
    // The expected line is name, colon, line break and text; with an empty name the text stands
    // alone, without the colon.
    std::u16string name, text, line;
    uint32_t chatType;
  } cases[] = {
      {"named", false, u"ガイド", u"こんにちは", u"ガイド:\nこんにちは", 1},
      {"nameless", false, u"", u"やあ", u"やあ", 1},
      {"a format is text", false, u"ガイド", u"%s%d", u"ガイド:\n%s%d", 1},
      {"party NPC", true, u"仲間", u"行こう", u"仲間:\n行こう", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A non-zero party id is all that sets the last case apart, and it turns chat type 1 into 4.
    other->m_dwPartyId = c.partyNpc ? 9 : 0;
    // The talk takes the icon away, so each round puts up a new one.
    ShowEmotionIcon(kOther, kEmote);
    ASSERT_NE(game->m_pEmotionIcons->Find(kOther), nullptr);
    Receive(Talk(kOther, c.name, c.text));
    EXPECT_EQ(BalloonText(kOther), c.text);
    EXPECT_EQ(LastLine().strText, c.line);
    EXPECT_EQ(LastLine().dwChatType, c.chatType);
    EXPECT_EQ(game->m_pEmotionIcons->Find(kOther), nullptr) << "the emote balloon goes";
  }
}

TEST_F(BalloonTalk, ALongTalkLineIsCutTo123Characters) {
  Receive(Talk(kOther, u"名前", std::u16string(200, u'あ')));
  // Name 2, colon and line break 2, text 119: together 123. The cut counts the prefix and applies
  // to the chat line alone, as the balloon keeps all 200 characters.
  EXPECT_EQ(LastLine().strText, u"名前:\n" + std::u16string(119, u'あ'));
  EXPECT_EQ(BalloonText(kOther), std::u16string(200, u'あ'));
}

TEST_F(BalloonTalk, TalkOfAnUnknownSpeakerIsAChatLineAlone) {
  Receive(Talk(0x999, u"誰か", u"聞こえる?"));
  // Unlike the line of a known speaker, this one drops the name that was sent and has type 14, the
  // type TakeLines expects of system lines.
  EXPECT_EQ(LastLine().strText, u"聞こえる?");
  EXPECT_EQ(LastLine().dwChatType, 14u);
  EXPECT_EQ(game->m_pSpeechBalloons->FindChara(0x999), nullptr);
}

}  // namespace
