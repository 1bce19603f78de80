/*
 * Builds small static data files in memory and writes them under fixed names below a root folder.
 * One function writes the whole start-up set, calling the ID, icon and cursor writers here and the
 * sample writers of other headers. The files refer to each other by name, such as a part or a
 * motion, so a name changed in one table has to change in the others too.
 */
#include "GameDataFiles.h"

#include "AnmdWriter.h"
#include "ChunkWriter.h"
#include "DataImageWriter.h"
#include "FaceDataWriter.h"
#include "IcndWriter.h"
#include "NgWordListWriter.h"
#include "PkdfWriter.h"
#include "PlayOverlayFiles.h"
#include "ScratchFolder.h"
#include "TitleDataFiles.h"
#include "SampleBattleScene.h"
#include "SampleGuideFiles.h"
#include "SampleRefineSkin.h"
#include "SampleElmStatusSkin.h"
#include "SampleGrowthFiles.h"
#include "UiTextureSet.h"

namespace zorvtest {

void WriteIdDataFiles(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/cid0.idt", BuildIdtb({{1, "PC_A"}, {2, "PC_B"}, {5, "NPC_C"}, {6, ""}}, 9));
  folder.Write(root + "/resource/crsid.crs", BuildCrsd({{1, "hero", "chr/hero/", "hero.atd", "hero.cpd", 1},
                                                        {2, "mage", "chr/mage/", "mage.atd", "", 2}}));
  folder.Write(
      root + "/resource/cty2rs.nnt",
      BuildNntb(
          {{"PC_A", "hero"}, {"PC_B", "ghost"}, {"NOBODY", "mage"}, {"NPC_C", "mage"}, {"PC_A", "mage"}}));
  folder.Write(root + "/resource/cid1.idt", BuildIdtb({{10, "BODY_01"}, {11, "HAIR_01"}}, 11));
}

// The number becomes a single character counted from '0', so 3 gives u"ng3"; from 10 on the result
// would no longer be a digit.
std::u16string NgWordOfList(int list) {
  return u"ng" + std::u16string(1, static_cast<char16_t>(u'0' + list));
}

std::vector<Sms2Message> DefaultMessages() {
  return {{1300, u"戦士"},    {1301, u"%d"},     {1307, u"なし"},
          {3040, u"sixteen"}, {5104, u"(chat)"}, {5106, u"(items)"}};
}

std::string DefaultBtlActData() {
  ChunkWriter chunks;
  chunks.Open(0, u"Action").Int(1, u"ID", 1);
  chunks.Open(0, u"Part").Int(1, u"Index", 0).Int(2, u"Type", 1).Int(4, u"StartTrig", -1).Close();
  // This part stays open past the line so that AnimName still lands in it; the Close after that
  // ends the part, and the last one ends the action. Its StartTrig 0 is the Index of the first
  // part, whose own -1 refers to no part.
  chunks.Open(0, u"Part").Int(1, u"Index", 1).Int(2, u"Type", 2).Int(4, u"StartTrig", 0);
  chunks.Str(15, u"AnimName", "F_WAIT").Close();
  chunks.Close();
  return chunks.Binary(0x42414454, 2);
}

void WriteStaticDataFiles(const ScratchFolder& folder, const std::string& root,
                          const std::vector<Sms2Message>& messages) {
  WriteIdDataFiles(folder, root);
  // The motion and part tables of the two resource sets.
  for (const char* set : {"hero", "mage"}) {
    const std::string base = root + "/chr/" + set + "/" + set;
    // F_WAIT is the motion that the battle action data plays, and BODY_01 in the next table is a
    // part id from cid1.idt; both sets get the same rows.
    folder.Write(base + ".atd", BuildAtdt({{"F_WAIT", "", 1, {{"D", "", "w"}}}}));
    folder.Write(base + ".cpd", BuildCpdt({{"BODY", "BODY_01", "", "", "", "b0", ""}}));
  }
  folder.Write(root + "/resource/facedata.bcv", BuildFaceDataTable({}));
  folder.Write(root + "/resource/clutdata.bcv", BuildFaceClutTable({}));
  folder.Write(root + "/resource/btlact.dat", DefaultBtlActData());
  // The names have a fixed 0 before the number, so the loop suits one-digit lists only: 9 gives
  // dataf09.dat, while 10 would give dataf010.dat.
  for (int list = 1; list <= 9; ++list) {
    std::vector<std::u16string> words = {NgWordOfList(list)};
    if (list == 1) words.push_back(u"悪口");
    folder.Write(root + "/resource/dataf0" + std::to_string(list) + ".dat", BuildNgWordList(words));
  }
  folder.Write(root + "/resource/zorvmsg_jp.sms", BuildSms2(messages));
  // The second and third tables use the same id, 1000, with different texts, so a lookup shows
  // which table answered.
  folder.Write(root + "/resource/zorvmsg2_jp.sms", BuildSms2({{1000, u"second"}}));
  folder.Write(root + "/resource/zorvmsg3_jp.sms", BuildSms2({{1000, u"third"}}));
  WriteIconFile(folder, root);
  WriteStatusIconFiles(folder, root);
  // The title that follows the start-up: its scene, logos, terms and copyright strip, and the
  // UI's textures, which it loads again when it comes back.
  WriteTitleFiles(folder, root);
  WriteUiTextureSet(folder, root);
  WriteCursorFiles(folder, root);
  WriteScreenShotStripFiles(folder, root);
  WriteGuideFigure(folder, root);
  WriteBattleFontFiles(folder, root);
  // The play screen builds the synthesis window, whose skin must be there.
  WriteRefineSkin(folder, root);
  // The status window's elemental rows load theirs.
  WriteElmStatusSkin(folder, root);
  // And the growth information window its meter.
  WriteGrowthMeterImage(folder, root);
}

void WriteCursorFiles(const ScratchFolder& folder, const std::string& root) {
  WriteTargetMarkerFile(folder, root);
  // The animation holds no pixels, only a reference to a part of image 0, which is why the
  // marker's file is written along with it. Its single frame lasts the full length of 60.
  const std::string normal =
      BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 12, 112, 16, 16, 0)}}}, {{60, {{60, {{0, 0}}}}}});
  folder.Write(root + "/resource/cursor_amd.pkd", BuildPkdf({{"normal.amd", normal}}));
}

void WriteIconFile(const ScratchFolder& folder, const std::string& root) {
  constexpr uint32_t kSide = 24;
  // One side length goes to both the file and the pattern, so the icon's pixels fit the size the
  // file states.
  folder.Write(root + "/resource/icon_item.icd",
               BuildIcnd(kSide, {{"Weapon", 0, 1}}, {{IcndStore::Lz2, IcndPattern(kSide, 1)}}));
}

}  // namespace zorvtest
