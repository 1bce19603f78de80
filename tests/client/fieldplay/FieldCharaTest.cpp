// The characters themselves in the field frame, drawn from the sample
// pictures (body by direction, head by look, around the feet): the colours
// their look carries, the alternate draw state, the title line under the
// name, and the silhouettes of the own party seen through what hides them.
// Expected pixels follow the drawing rules: the look's colour multiplies the
// images and its second colour adds to them; a silhouette is the character
// at half alpha (0x7F) over what covers it.
#include "FieldHudFixture.h"

#include "AnmdWriter.h"
#include "CActorCl.h"
#include "CCharaDrawCl.h"
#include "CCharaTitleDataCl.h"
#include "CCharaTitleStateCl.h"
#include "CFloorCl.h"
#include "CharaPictureFiles.h"
#include "DrawFieldScene.h"
#include "FramePicture.h"
#include "PlayerRecordRun.h"

#include <Gam_CNGameProperty.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNGameInterfaceX.h>

#include <algorithm>
#include <cstdlib>

namespace {

using P = zorvtest::CharaPictures;

constexpr int32_t kHideCharaDraw = 14;
// The body is drawn this far right of the feet, so that a mirrored
// character shows it on the other side.
constexpr int16_t kBodyShift = 4;
// A floor cell inside the house at (5, 6), whose walls and floor lie in
// front of whoever stands there.
constexpr int32_t kHouseCellX = 5, kHouseCellY = 5;

uint32_t Rgb(uint32_t argb) {
  return argb & 0xFFFFFF;
}

// Each channel: the source at alpha a over the destination.
uint32_t Over(uint32_t src, uint32_t dst, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = src >> shift & 255, d = dst >> shift & 255;
    out |= ((s * a + d * (255 - a)) / 255) << shift;
  }
  return out;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 2) return false;
  return true;
}

class FieldChara : public fieldtest::FieldHudFixture {
 protected:
  // The hero set's pictures, each direction's body moved right of the feet.
  void WriteExtraFiles() override {
    zorvtest::WriteCharaPictures(*folder_, "data");
    for (int d = 0; d < 8; ++d) {
      const RECT& b = P::kBody;
      const auto centre = [](LONG a, LONG z) { return int16_t((a + z) / 2); };
      folder_->Write("data/chr/hero/d" + std::to_string(d) + ".amd",
                     zorvtest::BuildAnmdImage(
                         {{0,
                           0,
                           {zorvtest::AnmdImagePart(int16_t(centre(b.left, b.right) + kBodyShift),
                                                    centre(b.top, b.bottom), 0, 0, uint16_t(b.right - b.left),
                                                    uint16_t(b.bottom - b.top), uint16_t(d)),
                            zorvtest::AnmdNestPart(centre(P::kHead.left, P::kHead.right),
                                                   centre(P::kHead.top, P::kHead.bottom), 4, 0, 0, 0, 0)}}},
                         {{60, {{60, {{0, 0}}}}}}));
    }
  }

  void EnterFieldWithPictures() {
    EnterField();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(UntilLoaded([&] { return own->m_fFade == 1.0f && Ready(*own); }));
    PointAt(40, 40);
  }
  // The pictures load on the file system's worker: waited for between frames.
  bool UntilLoaded(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      PumpFrame();
      g_pGameInterface->m_pFileSys->WaitAll(true);
    }
    return done();
  }
  static bool Ready(const CActorCl& actor) {
    return actor.GetLook() != nullptr && actor.GetLook()->IsReady();
  }

  // Stands the actor on a cell's centre, still.
  static void Place(CActorCl& actor, int32_t cellX, int32_t cellY) {
    actor.SetWorldPosSnap({float(cellX * 64 + 32), float(cellY * 32 + 16)});
    actor.StopAndResync();
  }
  // The colour at (dx, dy) from the actor's feet in the frame.
  static uint32_t At(const std::vector<uint32_t>& frame, const CActorCl& actor, int dx, int dy) {
    const t_FieldView& view = FindCurrentFloor()->m_DrawCtx.m_FieldView;
    const int x = int(view.ScreenX(actor.m_fWorldX)) + dx, y = int(view.ScreenY(actor.m_fWorldY)) + dy;
    return Rgb(frame[size_t(y) * 800 + size_t(x)]);
  }
  static uint32_t HeadColour(const CActorCl& actor) {
    return P::kHeadColour[actor.GetLook()->GetPartId(CCharaDrawCl::kHeadSlot) - 10];
  }
  static uint32_t BodyColour(const CActorCl& actor) { return P::kBodyColour[actor.GetLook()->GetDir()]; }
  static constexpr int kHeadY = (P::kHead.top + P::kHead.bottom) / 2;
  // Below the dress, right of the feet where the moved body stands.
  static constexpr int kBodyY = -3, kBodyX = P::kBody.right + kBodyShift - 2;

  void SetHideCharaDraw(bool on) { Context()->m_pPlayerOption->SetInt(kHideCharaDraw, on ? 1 : 0); }
};

// The look's colour multiplies each channel of the pictures and its second
// colour adds to them, also for the default (white, none) that leaves them
// as drawn.
TEST_F(FieldChara, TheLookColoursTintTheCharacter) {
  EnterFieldWithPictures();
  CCharaDrawCl& look = *own->GetLook();
  const struct {
    uint32_t colour, colour2;
  } cases[] = {{0xFFFFFFFF, 0}, {0xFF00FFFF, 0}, {0xFFFFFF00, 0x00000040}, {0xFFFFFFFF, 0x00300000}};
  for (const auto& c : cases) {
    look.m_dwColour = c.colour;
    look.m_dwColour2 = c.colour2;
    const std::vector<uint32_t> frame = Shown();
    for (const auto& [x, y, picture] :
         {std::tuple{0, kHeadY, HeadColour(*own)}, {kBodyX, kBodyY, BodyColour(*own)}}) {
      uint32_t expected = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel =
            (picture >> shift & 255) * (c.colour >> shift & 255) / 255 + (c.colour2 >> shift & 255);
        expected |= std::min(channel, 255u) << shift;
      }
      EXPECT_EQ(At(frame, *own, x, y), expected) << std::hex << c.colour << " " << c.colour2 << " at " << y;
    }
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

// The alternate draw state (0x100) draws the character mirrored about its
// feet: the body moved right of them shows on their left.
TEST_F(FieldChara, TheAlternateStateMirrorsTheCharacter) {
  EnterFieldWithPictures();
  const std::vector<uint32_t> plain = Shown();
  EXPECT_EQ(At(plain, *own, kBodyX, kBodyY), Rgb(BodyColour(*own)));
  EXPECT_NE(At(plain, *own, -kBodyX, kBodyY), Rgb(BodyColour(*own)));
  own->m_dwDispFlags |= 0x100;
  const std::vector<uint32_t> mirrored = Shown();
  EXPECT_EQ(At(mirrored, *own, -kBodyX, kBodyY), Rgb(BodyColour(*own)));
  EXPECT_NE(At(mirrored, *own, kBodyX, kBodyY), Rgb(BodyColour(*own)));
  EXPECT_EQ(At(mirrored, *own, 0, kHeadY), Rgb(HeadColour(*own)));
  EXPECT_EQ(CloseWithServers(), 0);
}

class FieldTitleLine : public FieldChara {
 protected:
  // The pixels of the colour in the line below the name line (font 2's
  // height lower; the name's bottom at the label height, 20 lower for the
  // own character's two gauges).
  int InTitleLine(const std::vector<uint32_t>& frame, uint32_t colour, int line = 1) const {
    const t_FieldView& view = FindCurrentFloor()->m_DrawCtx.m_FieldView;
    const LONG x = LONG(view.ScreenX(own->m_fWorldX)), feet = LONG(view.ScreenY(own->m_fWorldY));
    const LONG h = qvk::g_pNGameInterface->m_pFontMan->GetFont(2)->GetPixelHeight();
    const LONG bottom = feet + 20 - 64 + h * line;
    return FramePicture::Count(frame, {x - 80, bottom - h, x + 80, bottom}, colour);
  }
};

// The own title (id 1, the one the player named) shows in light blue under
// the name while the second status word has 0x80; a worn title of the
// game's shows its name in white once its definition came, asked for by
// the frame that wanted it.
TEST_F(FieldTitleLine, TheWornTitleStandsUnderTheName) {
  EnterFieldWithPictures();
  own->m_dwDispFlags |= 0x4;
  ASSERT_TRUE(own->CreateTitleData());
  CCharaTitleStateCl& titles = *own->m_pTitles;
  ASSERT_TRUE(titles.SetPersonal(7, 0, u"", u"旅人の星", 0, 0));
  ASSERT_TRUE(titles.Select(1));
  constexpr uint32_t kLightBlue = 0xFF00C0FF, kWhite = 0xFFFFFFFF;

  EXPECT_EQ(InTitleLine(Shown(), kLightBlue), 0) << "not without the status bit";
  own->GetStatus().m_dwFlags2 |= 0x80;
  std::vector<uint32_t> frame = Shown();
  EXPECT_GT(InTitleLine(frame, kLightBlue), 10);
  EXPECT_EQ(InTitleLine(frame, kLightBlue, 0), 0) << "the name line keeps its colour";

  ASSERT_TRUE(titles.AddTitle(5, 0, 0));
  ASSERT_TRUE(titles.Select(5));
  frame = Shown();
  EXPECT_EQ(InTitleLine(frame, kLightBlue) + InTitleLine(frame, kWhite), 0) << "no definition yet";
  // The request's first id at 32.
  const auto asked = [&] {
    for (const loopback::t_ClientMessage& m : GameMessages(239))
      if (m.m_Bytes.size() >= 36 && m.m_Bytes[32] == 5 && m.m_Bytes[33] == 0) return true;
    return false;
  };
  ASSERT_TRUE(Until(asked, 200));
  zorvtest::PlayerRecordRun r;
  r.Rec(225).At(4).U32(5).At(16).U32(3).At(20).U32(1).At(28).Text(u"勇者").Text(u"").Text(u"");
  servers.m_Game.SendTo(0, zorvtest::DefinitionAnswer(240, r.Bytes()));
  ASSERT_TRUE(Until([&] { return Context()->m_pCharaTitles->Find(5) != nullptr; }, 200));
  frame = Shown();
  EXPECT_GT(InTitleLine(frame, kWhite), 10);
  EXPECT_EQ(InTitleLine(frame, kLightBlue), 0);
  EXPECT_EQ(CloseWithServers(), 0);
}

// With the player option on, the own character inside a house, hidden by
// its floor, shows at half alpha over it; a character of the own party or
// the one it carries too, another one not. Where nothing hides it the own
// character looks the same with the option as without.
TEST_F(FieldChara, SilhouettesShowTheOwnPartyThroughWhatHidesIt) {
  EnterFieldWithPictures();
  const std::vector<uint32_t> open = Shown();
  SetHideCharaDraw(true);
  const std::vector<uint32_t> openOn = Shown();
  for (const int y : {kHeadY, kBodyY}) EXPECT_EQ(At(openOn, *own, 0, y), At(open, *own, 0, y)) << y;

  CActorCl* other = AppearOther(kHouseCellX + 1, kHouseCellY);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(UntilLoaded([&] { return other->m_fFade == 1.0f && Ready(*other); }));
  // The other one: of another party, of the own party, carried by the own character.
  const struct {
    uint32_t party;
    bool carried;
    bool seen;
  } cases[] = {{0, false, false}, {9, false, true}, {0, true, true}};
  for (const auto& c : cases) {
    SetHideCharaDraw(false);
    Place(*own, kHouseCellX - 1, kHouseCellY);
    Place(*other, kHouseCellX + 1, kHouseCellY);
    own->m_dwPartyId = 9;
    other->m_dwPartyId = c.party;
    own->m_qwCarrier = c.carried ? own->m_qwUid : 0;
    own->m_qwCarried = c.carried ? other->m_qwUid : 0;
    const std::vector<uint32_t> hidden = Shown();
    for (const CActorCl* actor : {own, other})
      ASSERT_NE(At(hidden, *actor, 0, kHeadY), Rgb(HeadColour(*actor))) << "the house hides it";
    SetHideCharaDraw(true);
    const std::vector<uint32_t> seen = Shown();
    for (const CActorCl* actor : {own, other}) {
      const bool expectSeen = actor == own || c.seen;
      for (const auto& [x, y, picture] :
           {std::tuple{0, kHeadY, HeadColour(*actor)}, {kBodyX, kBodyY, BodyColour(*actor)}}) {
        const uint32_t under = At(hidden, *actor, x, y);
        const uint32_t expected = expectSeen ? Over(Rgb(picture), under, 0x7F) : under;
        EXPECT_TRUE(Near(At(seen, *actor, x, y), expected))
            << (actor == own ? "own" : "other") << " party " << c.party << " carried " << c.carried << " at "
            << x << "," << y << ": " << std::hex << At(seen, *actor, x, y) << " not " << expected;
      }
    }
  }
  EXPECT_EQ(CloseWithServers(), 0);
}

}  // namespace
