// The character elements (25 and 26) against pictures worked out by hand.
// The linked character is the hero set of the test pictures: around its
// feet a body in its direction's colour, a dress over the body's middle and
// a head on top, each a solid block. The elements draw their copy of it in
// screen pixels, each piece scaled about the feet and tinted (its colour
// times the first colour, plus the third):
// - in the field, through a view whose origin (400, 300) shows the field
//   point (0, 0), the feet at the element's offset T over its base L as
//   (T.x + L.x, -(T.y + L.z));
// - in battle, with the battle origin at (400, 300), at (T.x, H / 2 - T.y)
//   for T = T + L, H being the linked source's height.
// Afterimages (26) repeat the character as it stood in earlier steps, the
// newest first, each one colour band further from the first colour.
#include "../effect/EffectDrawFixture.h"

#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CImageBankMap.h"
#include "CharaPictureFiles.h"
#include "Effect/CEffectParam_System.h"
#include "Effect/CEffectSrcParam_System.h"
#include "FxPixelProbe.h"
#include "t_FieldView.h"

#include <Gam_CNPkdFileMap.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using fxpixels::Box;
using fxpixels::Rect;
using P = zorvtest::CharaPictures;

constexpr int32_t kSet = 1, kWait = 1;
constexpr int32_t kLook = 1;  // head part 11, the yellow head
constexpr int32_t kDir = 2;
constexpr float kSourceHeight = 80.0f;

// Each channel: the picture's times the first colour's, plus the third colour's.
uint32_t Tint(uint32_t picture, uint32_t colour0, uint32_t colour2) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (picture >> shift & 255) * (colour0 >> shift & 255) / 255 + (colour2 >> shift & 255);
    out |= std::min(c, 255u) << shift;
  }
  return out;
}

// A piece's rectangle around the feet at (x, y), scaled about them.
Rect Piece(const RECT& r, int x, int y, float sx = 1.0f, float sy = 1.0f) {
  return {x + int(r.left * sx), y + int(r.top * sy), x + int(r.right * sx), y + int(r.bottom * sy)};
}

// The character seen at the feet (x, y): head, dress and body where they
// belong, and nothing else of theirs.
struct Figure {
  int x, y;
  float sx = 1.0f, sy = 1.0f;
  int dir = kDir;
  uint32_t colour0 = 0xFFFFFFFF, colour2 = 0;
};

void ExpectFigure(const std::vector<uint32_t>& frame, const Figure& f) {
  const uint32_t head = Tint(P::kHeadColour[kLook], f.colour0, f.colour2);
  const uint32_t dress = Tint(P::kPlainDressColour, f.colour0, f.colour2);
  const uint32_t body = Tint(P::kBodyColour[f.dir], f.colour0, f.colour2);
  EXPECT_EQ(Piece(P::kHead, f.x, f.y, f.sx, f.sy), Box(frame, head)) << "head";
  EXPECT_EQ(Piece(P::kDress, f.x, f.y, f.sx, f.sy), Box(frame, dress)) << "dress";
  // The body shows above and below the dress.
  EXPECT_EQ(Piece(P::kBody, f.x, f.y, f.sx, f.sy), Box(frame, body)) << "body";
}

int FigureArea(const Figure& f) {
  return Piece(P::kBody, f.x, f.y, f.sx, f.sy).Area() + Piece(P::kHead, f.x, f.y, f.sx, f.sy).Area();
}

class CharaElementPixels : public EffectDrawFixture {
 protected:
  void SetUp() override {
    EffectDrawFixture::SetUp();
    if (HasFatalFailure()) return;
    zorvtest::WriteCharaPictures(m_Folder, "data");
    m_Pkd.Create(m_Interface->m_pFileSys, "brim tav");
    m_Sets.Init(m_Interface->m_pFileSys, &m_Pkd, nullptr);
    // The names of the set's tables; the part ids as the hero set's id table gives them.
    ASSERT_TRUE(RegisterCharaResources(m_Sets, false));
    m_Sets.RegisterPartIdName(1, "BODY");
    m_Sets.RegisterPartIdName(10 + kLook, ("HEAD" + std::to_string(kLook)).c_str());
    m_Sets.RegisterPartIdName(static_cast<int>(P::kPlainDress), "DRESS");
    ASSERT_TRUE(m_Sets.CreateSet(kSet, "chr/hero/", "hero.atd", "hero.cpd", nullptr));
    m_Banks.Init(m_Interface->m_pFileSys, &graphics_);

    m_Source = Standing(kDir);
    ASSERT_TRUE(Until([&] { return m_Source->IsReady(); })) << "the source's pictures";
    m_Link = new qvk::TNsync_ref_object<CCharaDrawCl>(m_Source.get());

    m_System.Term();
    ASSERT_TRUE(m_System.Init(1, &m_Factory, &m_Map, &m_Banks, nullptr, LoadElementResources,
                              StepElementResources));
    m_Factory.SetLinks(&m_System, &m_Sources);

    // The field: cells 64 x 32, all of them in sight, the field point (0, 0) at the origin.
    m_Field.m_nCellWidth = 64;
    m_Field.m_nCellHeight = 32;
    m_Field.m_nVisibleLeft = m_Field.m_nVisibleTop = -50;
    m_Field.m_nVisibleRight = m_Field.m_nVisibleBottom = 50;
    m_Field.m_nOriginX = 400;
    m_Field.m_nOriginY = 300;
    m_Field.m_fDepthBase = 0.5f;
    // The battle: one pixel a unit from the same origin.
    m_Battle.fOriginX = 400.0f;
    m_Battle.fOriginY = 300.0f;
    m_Battle.fOriginDepth = 0.5f;
    m_View.m_pFieldView = &m_Field;
    m_View.m_pBtlViewParam = &m_Battle;
  }
  void TearDown() override {
    m_Objects.clear();
    m_System.Term();
    if (m_Link != nullptr) m_Link->Release();
    m_Source.reset();
    m_Others.clear();
    m_Sets.Clear();
    EffectDrawFixture::TearDown();
  }

  // The character, in the look of the tests, standing and facing `dir`.
  std::unique_ptr<CCharaDrawCl> Standing(int32_t dir) {
    auto chara = std::make_unique<CCharaDrawCl>();
    EXPECT_TRUE(chara->Setup(&m_Sets, &m_Banks, kSet, kLook, -1, -1, -1, 0, kWait));
    chara->SetPart(1, P::kPlainDress, 0, 1);
    chara->SetMotionDir(kWait, dir, true);
    return chara;
  }
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 50 && !done(); ++i) FinishLoads();
    return done();
  }

  // A character element of the type running in the system, its first
  // source at `base` with the source's height, linked to the character
  // unless `linked` is false.
  CEffectObjRef Run(int32_t type, qvk::CNVec3 base, const std::function<void(CEffectSrcParam_System&)>& set,
                    bool linked = true) {
    CEffectSrcParam_System src;
    src.m_nType = type;
    src.m_dwFlags = 0x1;
    set(src);
    CEffectObjRef obj = m_Factory.CreateElement(&src);
    if (!obj) return obj;
    obj->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed(base, {}, 6));
    obj->m_refPos->SetHeight(kSourceHeight);
    if (linked) obj->m_refPos->SetLink(m_Link);
    m_System.AddEffect(obj);
    m_Objects.push_back(obj);
    return obj;
  }
  static CEffectParam_System& Param(const CEffectObjRef& obj) {
    return dynamic_cast<CEffectParam_System&>(*obj->m_refParam);
  }
  // One step, and the copy's pictures loaded.
  void Step() {
    m_System.Update(1.0f);
    FinishLoads();
  }
  // Drawn until two frames agree (the copy loads the pictures of a pose the first time it takes it).
  std::vector<uint32_t> Drawn(const CEffectObjRef& obj) {
    std::vector<uint32_t> frame = Draw({obj});
    for (int i = 0; i < 5; ++i) {
      FinishLoads();
      std::vector<uint32_t> again = Draw({obj});
      if (again == frame) break;
      frame = std::move(again);
    }
    return frame;
  }

  qvk::CNPkdFileMap m_Pkd;
  CCharaResManager m_Sets;
  CImageBankMap m_Banks;
  std::unique_ptr<CCharaDrawCl> m_Source;
  std::vector<std::unique_ptr<CCharaDrawCl>> m_Others;
  qvk::TNsync_ref_object<CCharaDrawCl>* m_Link = nullptr;
  t_FieldView m_Field;
  t_BtlViewParam m_Battle;
  std::vector<CEffectObjRef> m_Objects;
};

TEST_F(CharaElementPixels, TheCopyStandsAtItsOffsetOverTheBaseInFieldAndBattle) {
  struct Case {
    const char* what;
    bool field;
    qvk::CNVec3 offset, base, scale;
    uint32_t flags;
    Figure seen;
  };
  const qvk::CNVec3 one{1.0f, 1.0f, 1.0f};
  const Case cases[] = {
      {"field: offset plus base, the base's z north", true, {30, 10, 0}, {50, 0, -40}, one, 0, {480, 330}},
      {"field: scaled about the feet", true, {}, {}, {2.0f, 1.5f, 1.0f}, 0, {400, 300, 2.0f, 1.5f}},
      {"battle: half the source's height from the base", false, {}, {}, one, 0, {400, 340}},
      {"battle: the base's height counts", false, {10, 0, 0}, {20, 25, 7}, one, 0, {430, 315}},
      {"battle, flag 0x10: the base's height does not", false, {10, 0, 0}, {20, 25, 7}, one, 0x10, {430, 340}},
      {"battle: scaled about the feet", false, {}, {}, {0.5f, 2.0f, 1.0f}, 0, {400, 340, 0.5f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_View.m_bClip = c.field ? 1 : 0;
    const CEffectObjRef obj = Run(25, c.base, [&](CEffectSrcParam_System& s) {
      s.m_vPos = c.offset;
      s.m_vScale = c.scale;
      s.m_dwFlags |= c.flags;
      s.m_dwColor0 = 0xFFFFFFFF;
    });
    ASSERT_TRUE(obj);
    Step();
    const std::vector<uint32_t> frame = Drawn(obj);
    ExpectFigure(frame, c.seen);
    EXPECT_EQ(FigureArea(c.seen), fxpixels::CountNot(frame, 0x000000)) << "nothing else drawn";
    obj->Finish();
  }
}

TEST_F(CharaElementPixels, TheCopyIsTintedByTheFirstAndThirdColours) {
  m_View.m_bClip = 1;
  const uint32_t colour0 = 0xFF80C0FF, colour2 = 0x00201008;
  const CEffectObjRef obj = Run(25, {}, [&](CEffectSrcParam_System& s) {
    s.m_dwColor0 = colour0;
    s.m_dwColor2 = colour2;
  });
  ASSERT_TRUE(obj);
  Step();
  Figure seen{400, 300};
  seen.colour0 = colour0;
  seen.colour2 = colour2;
  ExpectFigure(Drawn(obj), seen);
}

TEST_F(CharaElementPixels, NothingWithoutALinkOrWithAClearFirstColour) {
  m_View.m_bClip = 1;
  const CEffectObjRef unlinked =
      Run(25, {}, [](CEffectSrcParam_System& s) { s.m_dwColor0 = 0xFFFFFFFF; }, false);
  const CEffectObjRef clear = Run(25, {}, [](CEffectSrcParam_System& s) { s.m_dwColor0 = 0x00FFFFFF; });
  ASSERT_TRUE(unlinked && clear);
  Step();
  EXPECT_EQ(0, fxpixels::CountNot(Drawn(unlinked), 0x000000)) << "no character linked";
  EXPECT_EQ(0, fxpixels::CountNot(Drawn(clear), 0x000000)) << "first colour's alpha 0";
}

class AfterimagePixels : public CharaElementPixels {
 protected:
  // Each afterimage takes its pose anew, which reads the pose's pictures
  // from the set's cache: as in a town where others face every way, a
  // figure in each direction keeps them there.
  void SetUp() override {
    CharaElementPixels::SetUp();
    if (HasFatalFailure()) return;
    for (int32_t dir = 0; dir < 8; ++dir) m_Others.push_back(Standing(dir));
    ASSERT_TRUE(Until([&] {
      return std::all_of(m_Others.begin(), m_Others.end(), [](const auto& other) { return other->IsReady(); });
    }));
  }

  static constexpr uint32_t kFirst = 0xFFFFFFFF, kSecond = 0xFF404040;
  static constexpr int kApart = 40;

  // An afterimage element of `images` images `every` steps apart, stepped
  // `steps` times; before the step at age a the character faces a % 8 and
  // the base stands kApart * a east.
  CEffectObjRef RunSteps(int32_t images, int32_t every, int steps) {
    m_View.m_bClip = 1;
    const CEffectObjRef obj = Run(26, {}, [&](CEffectSrcParam_System& s) {
      s.m_nAfterImages = images;
      s.m_nAfterImageStep = every;
      s.m_dwColor0 = kFirst;
      s.m_dwColor1 = kSecond;
    });
    if (!obj) return obj;
    for (int a = 0; a < steps; ++a) {
      m_Source->SetMotionDir(kWait, a % 8, false);
      obj->m_refPos->SetPos({float(kApart * a), 0.0f, 0.0f});
      Step();
    }
    return obj;
  }
  // The record of step s holds the element's base of that step and the
  // character's pose read in the step before; it is the j-th image drawn.
  static Figure Image(int s, int j, int images) {
    Figure f{400 + kApart * s, 300};
    f.dir = (s - 1) % 8;
    // Per channel: first + j * ((second - first) / images), truncated.
    const int step = (0x40 - 0xFF) / images;
    const uint32_t grey = uint32_t(0xFF + j * step);
    f.colour0 = 0xFF000000 | grey << 16 | grey << 8 | grey;
    return f;
  }
};

TEST_F(AfterimagePixels, NewestFirstEveryStepApartEachOneBandOn) {
  // Three images two steps apart after eight steps (e = 8): the records of steps 7, 5 and 3.
  const CEffectObjRef obj = RunSteps(3, 2, 8);
  ASSERT_TRUE(obj);
  const std::vector<uint32_t> frame = Drawn(obj);
  int area = 0;
  for (const auto& [s, j] : {std::pair{7, 0}, {5, 1}, {3, 2}}) {
    SCOPED_TRACE(testing::Message() << "step " << s);
    const Figure f = Image(s, j, 3);
    ExpectFigure(frame, f);
    area += FigureArea(f);
  }
  EXPECT_EQ(area, fxpixels::CountNot(frame, 0x000000)) << "no other image";
}

TEST_F(AfterimagePixels, NeverTheRecordOfStepZeroNorPastAPoselessRecord) {
  {
    SCOPED_TRACE("four images one step apart after three steps: steps 2 and 1 only");
    const CEffectObjRef obj = RunSteps(4, 1, 3);
    ASSERT_TRUE(obj);
    const std::vector<uint32_t> frame = Drawn(obj);
    ExpectFigure(frame, Image(2, 0, 4));
    ExpectFigure(frame, Image(1, 1, 4));
    EXPECT_EQ(FigureArea(Image(2, 0, 4)) + FigureArea(Image(1, 1, 4)), fxpixels::CountNot(frame, 0x000000));
    obj->Finish();
  }
  {
    SCOPED_TRACE("the record of step 5 without a motion ends the walk after step 7");
    const CEffectObjRef obj = RunSteps(3, 2, 8);
    ASSERT_TRUE(obj);
    Param(obj).RingRecord(5)->m_nMotion = 0;
    const std::vector<uint32_t> frame = Drawn(obj);
    ExpectFigure(frame, Image(7, 0, 3));
    EXPECT_EQ(FigureArea(Image(7, 0, 3)), fxpixels::CountNot(frame, 0x000000));
  }
}

}  // namespace
