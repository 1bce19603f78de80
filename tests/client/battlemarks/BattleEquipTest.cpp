// Battle fighters wear what their participant records give them, drawn as
// in the field: a part per layer over the body, and the look's dress kept
// in the layers no equipment fills. Expected pixels follow the drawing
// rules: the battle draw puts a point at (x + origin x, y + origin y) for a
// pixel scale of 1; the cell nests sprite layer 0 (part slot 1, the dress,
// palette slot 8 of its kind 3) and sprite layer 2 (part slot 3, the sword,
// palette slot 10 of its kind 5).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlView.h"
#include "CCharaDrawCl.h"
#include "CCharaResManager.h"
#include "CCharaSprAnim.h"
#include "CDispEquipCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CharaPartFiles.h"
#include "DataImageWriter.h"
#include "GameDataFiles.h"
#include "NgWordListWriter.h"
#include "SprAnimFixture.h"
#include "net/WireBytes.h"

namespace {

using namespace zorvtest;

// Job 3 of sex 1 is set 4.
constexpr uint32_t kJob = 3, kSex = 1, kSet = 4;
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
constexpr uint8_t kBodyIndex = 0, kSwordIndex = 1, kDressIndex = 3;
constexpr uint32_t kSwordPart = 60, kSwordLayer = 3, kDress = 200, kUnder = 250;
// The body 8 x 16 on the feet; the dress 8 x 4 nested 12 left and 6 up (beside
// the body, to be seen alone), the sword 10 right and 4 up.
constexpr int kDressX = -12, kDressY = -6, kSwordX = 10, kSwordY = -4;
// A fighter at battle (200, 100) is drawn at screen (300, 300).
constexpr float kX = 200.0f, kY = 100.0f;

class BattleEquip : public SprAnimFixture {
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
    view.fOriginX = 100.0f;
    view.fOriginY = 200.0f;
    view.fOriginDepth = 0.5f;
  }
  void ReleaseUsers() override {
    actors.Clear();
    SetGameInterface(nullptr);
    gi.m_pStaticData = nullptr;
    gi.m_pImageBankMap = nullptr;
    if (data != nullptr) data->Release();
    delete data;
  }
  void WriteSet() {
    const std::string dir = "data/chr/eq/";
    folder.Write(dir + "eq.atd", BuildAtdt({{"B_WAIT", "", 0, {{"D", "", "d.amd"}}}}));
    folder.Write(dir + "d.amd",
                 OneCellAnim({AnmdImagePart(0, 0, 0, 0, 8, 16, 0), AnmdNestPart(kDressX, kDressY, 0, 0, 0, 0, 0),
                       AnmdNestPart(kSwordX, kSwordY, 2, 0, 0, 0, 0)}));
    folder.Write(dir + "dress.amd", OneCellAnim({AnmdImagePart(0, 0, 0, 0, 8, 4, 1)}));
    folder.Write(dir + "sword.amd", OneCellAnim({AnmdImagePart(0, 0, 0, 0, 4, 8, 2)}));
    folder.Write(dir + "body.cl2", PartPalette({{kBodyIndex, kRed}}));
    folder.Write(dir + "dress.cl2", PartPalette({{kDressIndex, kBlue}}));
    folder.Write(dir + "sword.cl2", PartPalette({{kSwordIndex, kGreen}}));
    const std::vector<uint32_t> grey(256, 0xFF808080);
    folder.Write(dir + "eq.bnd", BuildBnkd({BnkdIndexed("body", 8, 16, kBodyIndex, grey),
                                            BnkdIndexed("dress", 8, 4, kDressIndex, grey),
                                            BnkdIndexed("sword", 4, 8, kSwordIndex, grey)}));
    CpdPart body{"BASE", "BODY", "", "", "body.cl2", "", ""};
    CpdPart dress{"DRESS", "DRESS", "", "", "dress.cl2", "dress.amd", ""};
    CpdPart under{"UNDER", "UNDER", "", "", "", "", ""};
    CpdPart sword{"SWORD", "SWORD", "", "", "sword.cl2", "sword.amd", ""};
    for (CpdPart* part : {&body, &dress, &sword}) part->bank0 = "eq.bnd";
    folder.Write(dir + "eq.cpd", BuildCpdt({body, dress, sword, under}));
    CCharaResManager& sets = *data->GetCharaResManager();
    sets.RegisterMotionName(CBtlActorCl::kMotionIdle, "B_WAIT");
    sets.RegisterDirName(0, "D");
    // Part kinds: the sub-kind in the high half, the kind in the low half.
    for (auto [code, name] : {std::pair{6 << 16 | 1, "BASE"},
                              {1 << 16 | 3, "DRESS"},
                              {1 << 16 | 4, "UNDER"},
                              {1 << 16 | 5, "SWORD"}})
      sets.RegisterPartKindName(code, name);
    for (auto [id, name] : {std::pair{1u, "BODY"}, {kDress, "DRESS"}, {kUnder, "UNDER"}, {kSwordPart, "SWORD"}})
      sets.RegisterPartIdName(static_cast<int>(id), name);
    ASSERT_TRUE(sets.CreateSet(static_cast<int>(kSet), "chr/eq/", "eq.atd", "eq.cpd", nullptr));
  }

  t_BtlActorCreateInfo Info(uint64_t uid) const {
    t_BtlActorCreateInfo info;
    info.qwUid = uid;
    info.dwKind = 2;
    info.anPos[0] = static_cast<int32_t>(kX);
    info.anPos[1] = static_cast<int32_t>(kY);
    return info;
  }
  std::vector<uint32_t> Draw(CBtlActorCl& actor) {
    fileSys->WaitAll(true);
    actor.m_pModel->StepMotion(false);
    return Drawn([&] { actor.m_pModel->DrawBattle(device_, view, {actor.m_fX, actor.m_fY}, 0xFFFFFFFF, 0); });
  }
  static CDispEquipCl Sword() {
    CDispEquipCl equip;
    equip.SetPart(2, {{{7, 0, 0, 0}}, kSwordLayer, kSwordPart, 0});
    return equip;
  }

  CStaticGameDataCl* data = nullptr;
  CGameInterfaceCl gi;
  CBtlActorManagerCl actors;
  t_BtlViewParam view;
};

// A monster drawn from its resource id wears the look's default dress and
// under-dress; a sword given to it is drawn where the cell nests it, and the
// body and the dress stay.
TEST_F(BattleEquip, ADefaultLookKeepsItsDressUnderTheEquipment) {
  t_BtlActorCreateInfo info = Info(1);
  info.dwResourceId = kSet;
  CBtlActorCl* actor = actors.Create(info);
  ASSERT_NE(nullptr, actor);
  ASSERT_NE(nullptr, actor->m_pModel);
  ASSERT_NE(nullptr, actor->m_pSprite);
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(*actor), kGreen))) << "nothing worn yet";

  ASSERT_TRUE(actor->SetEquipment(Sword(), 1));
  for (uint32_t slot : {1u, 2u, kSwordLayer}) {
    const uint32_t expected = slot == 1 ? kDress : slot == 2 ? kUnder : kSwordPart;
    EXPECT_EQ(expected, actor->m_pModel->GetPartId(slot)) << "model slot " << slot;
    EXPECT_EQ(expected, actor->m_pSprite->GetPartId(slot)) << "sprite slot " << slot;
  }
  const std::vector<uint32_t> frame = Draw(*actor);
  EXPECT_EQ(Centred(300 + kSwordX, 300 + kSwordY, 4, 8), Str(Box(frame, kGreen))) << "the sword";
  EXPECT_EQ(Centred(300 + kDressX, 300 + kDressY, 8, 4), Str(Box(frame, kBlue))) << "the dress stays";
  EXPECT_EQ(Centred(300, 300, 8, 16), Str(Box(frame, kRed))) << "the body under both";

  ASSERT_TRUE(actor->SetEquipment(CDispEquipCl{}, 0));
  EXPECT_EQ(0u, actor->m_pModel->GetPartId(kSwordLayer)) << "taken off: the bare layer";
  EXPECT_EQ(kUnder, actor->m_pModel->GetPartId(2));
  EXPECT_EQ("0,0,0,0", Str(Box(Draw(*actor), kGreen)));
}

// A player's look comes from its kind record (job 3, sex 1: set 4), with no
// resource id; its participant record's equipment entries dress it, an
// entry without an item is left out, and layer 2 stays bare (no default
// under-dress for a kind-record look).
TEST_F(BattleEquip, AParticipantRecordDressesAPlayerOfItsJob) {
  // The equipment flag at 212, then four 32-byte entries from 216: part id,
  // item key (four words), looks A, B and C.
  nettest::WireBytes r;
  r.Zeros(212).U8(1).Zeros(3);
  r.At(216).U32(2).U32(7).U32(0).U32(0).U32(0).U32(kSwordLayer).U32(kSwordPart).U32(0);
  r.At(248).U32(5).Zeros(16).U32(1).U32(kDress + 1).U32(0);  // looks but no item
  r.Zeros(kBtlMemberRecordSize - r.bytes.size());
  CDispEquipCl equip;
  EXPECT_EQ(1, ReadBtlMemberEquip(r.bytes.data(), equip));
  EXPECT_EQ(1u, equip.Count());
  ASSERT_NE(nullptr, equip.FindPart(2));
  EXPECT_EQ(7u, equip.FindPart(2)->m_Key.m_adwWords[0]);
  EXPECT_EQ(kSwordPart, equip.FindPart(2)->m_dwLookB);

  t_BtlActorCreateInfo info = Info(2);
  info.dwKind = 1;
  info.adwKindRecord[0] = 1;
  info.adwKindRecord[1] = kSex;
  info.adwKindRecord[5] = kJob;
  CBtlActorCl* actor = actors.Create(info);
  ASSERT_NE(nullptr, actor);
  ASSERT_NE(nullptr, actor->m_pModel) << "the set of the job";
  EXPECT_EQ(kSet, actor->m_pModel->GetSetId());
  actor->SetEquipment(equip, 1);
  EXPECT_EQ(kDress, actor->m_pModel->GetPartId(1));
  EXPECT_EQ(0u, actor->m_pModel->GetPartId(2));
  const std::vector<uint32_t> frame = Draw(*actor);
  EXPECT_EQ(Centred(300 + kSwordX, 300 + kSwordY, 4, 8), Str(Box(frame, kGreen)));
  EXPECT_EQ(Centred(300 + kDressX, 300 + kDressY, 8, 4), Str(Box(frame, kBlue)));
}

}  // namespace
