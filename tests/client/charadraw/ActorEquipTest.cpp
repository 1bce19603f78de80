// What an actor looks like: the set of its job and sex, the head and the
// palettes its look words choose, and the displayed equipment it wears (a
// part per layer, bare layers 1-4 when nothing is worn there). Expected
// pixels follow the drawing rules: the body's layer palette is palette slot
// 0 (the body part's) overlaid whole by palette slot 1 (a part of kind 2),
// the head is part head base + 10, a part worn in layer 3 is drawn as sprite
// layer 2 where the body's cell nests it, in palette slot 10 (its kind 5).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CCharaSprAnim.h"
#include "CDispEquipCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CharaDrawView.h"
#include "CharaPartFiles.h"
#include "DataImageWriter.h"
#include "GameDataFiles.h"
#include "LatticeMaps.h"
#include "NgWordListWriter.h"
#include "SprAnimFixture.h"
#include "t_ActorCreateInfo.h"

namespace {

using namespace zorvtest;

// Job 3 of sex 1 is set 4.
constexpr uint32_t kJob = 3, kSex = 1, kSet = 4;
constexpr int kWait = 1;
// Palette colours that survive the 5-bit channels of palette textures.
constexpr uint32_t kRed = 0xFFFF0000, kCyan = 0xFF00FFFF, kWhite = 0xFFFFFFFF, kYellow = 0xFFFF8400,
                   kGreen = 0xFF00FF00;
// Palette indices (the first eight, which every palette layout keeps in
// place): the body 0, the sword 1, heads 2 and 3.
constexpr uint8_t kBodyIndex = 0, kSwordIndex = 1, kHead10Index = 2, kHead11Index = 3;
constexpr uint32_t kTintPart = 3;  // kind 2: selector A 1 (kind word 2) registers part A + 2
constexpr uint32_t kSwordPart = 60, kSwordLayer = 3;
// The body 8 x 16 on the feet, the head 12 above them, the sword's nest 10
// right and 4 up.
constexpr int kHeadY = -12, kSwordX = 10, kSwordY = -4;

class ActorEquip : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    WriteStaticDataFiles(folder, "data");
    data = new CStaticGameDataCl;
    ASSERT_TRUE(data->Load(*fileSys, &pkdMap, NgWordListKey().c_str()));
    gi.m_pStaticData = data;
    gi.m_pImageBankMap = &banks;
    SetGameInterface(&gi);
    WriteSet();
    map = fieldtest::MakeLattice(std::vector<std::string>(60, std::string(40, '.')));
    list.Init(7, map.get(), &actors);
  }
  void ReleaseUsers() override {
    actors.DeleteAll();
    list.Clear();
    SetGameInterface(nullptr);
    gi.m_pStaticData = nullptr;
    gi.m_pImageBankMap = nullptr;
    if (data != nullptr) data->Release();
    delete data;
  }
  void WriteSet() {
    const std::string dir = "data/chr/eq/";
    folder.Write(dir + "eq.atd", BuildAtdt({{"F_WAIT", "", 0, {{"D", "", "d.amd"}}}}));
    folder.Write(dir + "d.amd",
                 OneCellAnim({AnmdImagePart(0, 0, 0, 0, 8, 16, 0), AnmdNestPart(kSwordX, kSwordY, 2, 0, 0, 0, 0),
                       AnmdNestPart(0, kHeadY, 4, 0, 0, 0, 0)}));
    folder.Write(dir + "head10.amd", OneCellAnim({AnmdImagePart(0, 0, 0, 0, 4, 4, 1)}));
    folder.Write(dir + "head11.amd", OneCellAnim({AnmdImagePart(0, 0, 0, 0, 4, 4, 2)}));
    folder.Write(dir + "sword.amd", OneCellAnim({AnmdImagePart(0, 0, 0, 0, 4, 8, 3)}));
    folder.Write(dir + "body.cl2",
                 PartPalette({{kBodyIndex, kRed}, {kHead10Index, kWhite}, {kHead11Index, kYellow}}));
    folder.Write(dir + "tint.cl2", PartPalette({{kBodyIndex, kCyan}}));
    folder.Write(dir + "sword.cl2", PartPalette({{kSwordIndex, kGreen}}));
    const std::vector<uint32_t> grey(256, 0xFF808080);
    folder.Write(dir + "eq.bnd", BuildBnkd({BnkdIndexed("body", 8, 16, kBodyIndex, grey),
                                            BnkdIndexed("head10", 4, 4, kHead10Index, grey),
                                            BnkdIndexed("head11", 4, 4, kHead11Index, grey),
                                            BnkdIndexed("sword", 4, 8, kSwordIndex, grey)}));
    CpdPart body{"BASE", "BODY", "", "", "body.cl2", "", ""};
    CpdPart head10{"HEAD", "HEAD10", "", "", "body.cl2", "head10.amd", ""};
    CpdPart head11{"HEAD", "HEAD11", "", "", "body.cl2", "head11.amd", ""};
    CpdPart tint{"TINT", "TINT", "", "", "tint.cl2", "", ""};
    CpdPart sword{"SWORD", "SWORD", "", "", "sword.cl2", "sword.amd", ""};
    for (CpdPart* part : {&body, &head10, &head11, &sword}) part->bank0 = "eq.bnd";
    folder.Write(dir + "eq.cpd", BuildCpdt({body, head10, head11, tint, sword}));
    CCharaResManager& sets = *data->GetCharaResManager();
    sets.RegisterMotionName(kWait, "F_WAIT");
    sets.RegisterDirName(0, "D");
    // Part kinds: the sub-kind in the high half, the kind in the low half.
    for (auto [code, name] : {std::pair{6 << 16 | 1, "BASE"},
                              {5 << 16 | 7, "HEAD"},
                              {1 << 16 | 2, "TINT"},
                              {1 << 16 | 5, "SWORD"}})
      sets.RegisterPartKindName(code, name);
    for (auto [id, name] : {std::pair{1u, "BODY"},
                            {10u, "HEAD10"},
                            {11u, "HEAD11"},
                            {kTintPart, "TINT"},
                            {kSwordPart, "SWORD"}})
      sets.RegisterPartIdName(static_cast<int>(id), name);
    ASSERT_TRUE(sets.CreateSet(static_cast<int>(kSet), "chr/eq/", "eq.atd", "eq.cpd", nullptr));
  }

  // A player character at world (400, 300) (screen (300, 260)) of the
  // job's set with the kind word and look A, its look built as the
  // animation step builds it.
  CActorCl* Player(uint64_t uid, uint32_t kindWord, uint8_t lookA) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = CActorCl::KIND_PC;
    info.m_nMotion = kWait;
    info.m_adwCharaKind[0] = kindWord;
    info.m_adwCharaKind[1] = kSex;
    info.m_adwCharaKind[3] = lookA;
    info.m_adwCharaKind[5] = kJob;
    CActorCl* actor = list.Create(info);
    if (actor == nullptr) return nullptr;
    actor->SetWorldPosSnap({400.0f, 300.0f});
    actor->LoadLookIfWanted();
    return actor;
  }
  std::vector<uint32_t> Draw(CActorCl& actor) {
    fileSys->WaitAll(true);
    if (actor.GetLook() != nullptr) actor.GetLook()->StepMotion(false);
    return Drawn([&] { actor.DrawLook(device_, view); });
  }
  static CDispEquipCl Sword(uint32_t layer) {
    CDispEquipCl equip;
    equip.SetPart(2, {{}, layer, kSwordPart, 0});
    return equip;
  }

  CStaticGameDataCl* data = nullptr;
  CGameInterfaceCl gi;
  std::unique_ptr<CFieldMapData> map;
  CActorManagerCl actors;
  CActorListCl list;
  t_FieldView view = charadrawtest::TestFieldView();
};

// The kind word chooses palette selector A: kind 2 registers the kind-2
// part 3, whose palette overlays the body's; kind 1 finds no part 2 and
// keeps the body's own. Look A moves the head from part 10 to part 11.
TEST_F(ActorEquip, TheLookWordsChooseThePalettesAndTheHead) {
  const struct {
    uint32_t kindWord;
    uint8_t lookA;
    uint32_t body, head;
  } cases[] = {{1, 0, kRed, kWhite}, {2, 0, kCyan, kWhite}, {1, 1, kRed, kYellow}};
  uint64_t uid = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind word " << c.kindWord << ", look A " << int(c.lookA));
    CActorCl* actor = Player(uid++, c.kindWord, c.lookA);
    ASSERT_NE(nullptr, actor);
    ASSERT_NE(nullptr, actor->GetLook());
    EXPECT_EQ(kSet, actor->GetLook()->GetSetId()) << "the set of job 3, sex 1";
    const std::vector<uint32_t> frame = Draw(*actor);
    EXPECT_EQ(Centred(300, 260, 8, 16), Str(Box(frame, c.body)));
    EXPECT_EQ(Centred(300, 260 + kHeadY, 4, 4), Str(Box(frame, c.head)));
  }
}

// Record 67's equipment worn in layer 3 draws the sword where the body's
// cell nests layer 2, in its own palette; the sprite wears it too. Taking
// the equipment away leaves layer 3 bare; a part for a layer the cell does
// not nest is worn but not seen.
TEST_F(ActorEquip, TheDisplayedEquipmentIsWornAndTakenOff) {
  CActorCl* actor = Player(1, 1, 0);
  ASSERT_NE(nullptr, actor);
  ASSERT_NE(nullptr, actor->GetSprite());
  const std::string sword = Centred(300 + kSwordX, 260 + kSwordY, 4, 8);
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(*actor), kGreen))) << "nothing worn";
  EXPECT_EQ(0u, actor->GetLook()->GetPartId(kSwordLayer));

  const CDispEquipCl worn = Sword(kSwordLayer);
  actor->SetDispEquip(&worn, 1);
  EXPECT_EQ(kSwordPart, actor->GetLook()->GetPartId(kSwordLayer));
  EXPECT_EQ(kSwordPart, actor->GetSprite()->GetPartId(kSwordLayer));
  std::vector<uint32_t> frame = Draw(*actor);
  EXPECT_EQ(sword, Str(Box(frame, kGreen)));
  EXPECT_EQ(Centred(300, 260, 8, 16), Str(Box(frame, kRed))) << "the body under it as before";

  actor->SetDispEquip(nullptr, 0);
  EXPECT_EQ(0u, actor->GetLook()->GetPartId(kSwordLayer));
  EXPECT_EQ(0u, actor->GetSprite()->GetPartId(kSwordLayer));
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(*actor), kGreen)));

  const CDispEquipCl elsewhere = Sword(2);
  actor->SetDispEquip(&elsewhere, 1);
  EXPECT_EQ(kSwordPart, actor->GetLook()->GetPartId(2));
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(*actor), kGreen))) << "layer 2 is not nested by the cell";
}

// An actor that builds its look later (another player) wears what it was
// given before: the animation step dresses look and sprite as it builds them.
TEST_F(ActorEquip, ALookBuiltLaterWearsTheEquipmentGivenBefore) {
  t_ActorCreateInfo info;
  info.m_qwUid = 5;
  info.m_dwKind = CActorCl::KIND_PC;
  info.m_nMotion = kWait;
  info.m_adwCharaKind[0] = 1;
  info.m_adwCharaKind[1] = kSex;
  info.m_adwCharaKind[5] = kJob;
  CActorCl* actor = list.Create(info);
  ASSERT_NE(nullptr, actor);
  actor->SetWorldPosSnap({400.0f, 300.0f});
  const CDispEquipCl worn = Sword(kSwordLayer);
  actor->SetDispEquip(&worn, 1);
  EXPECT_EQ(nullptr, actor->GetLook());
  actor->LoadLookIfWanted();
  ASSERT_NE(nullptr, actor->GetLook());
  EXPECT_EQ(kSwordPart, actor->GetSprite()->GetPartId(kSwordLayer));
  EXPECT_EQ(Centred(300 + kSwordX, 260 + kSwordY, 4, 8), Str(Box(Draw(*actor), kGreen)));
}

}  // namespace
