/*
 * Builds a small character set as files in a scratch folder and then loads it through the resource
 * manager. WriteWalkerChara ties the tables, animations, bank and palette together by name and by
 * image number, so a change to one file usually needs the same change in another. BindWalkerChara
 * registers the same names and opens the set, so the files must be written first.
 */
#include "WalkerCharaFiles.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "CCharaResManager.h"
#include "DataImageWriter.h"
#include "ScratchFolder.h"
#include "TimWriter.h"

#include <vector>

namespace zorvtest {

namespace {

// Follows the sixteen body images: 0-7 standing, 8-15 walking.
constexpr int kHeadImage = 16;
constexpr int kBodyPart = 1, kHeadPart = 10;

// Body image dir (walking: dir + 8), the head layer nested above it.
std::string Body(int dir, bool walking) {
  std::vector<AnmdCell> cells;
  // Direction 3 uses image 3 when standing and 3 + 8 = 11 when walking.
  const auto image = static_cast<uint16_t>(dir + (walking ? 8 : 0));
  for (int16_t step = 0; step < 4; ++step)
    cells.push_back({0,
                     static_cast<int16_t>(walking ? -(step & 1) : 0),
                     {AnmdImagePart(0, -32, 0, 0, 32, 64, image), AnmdNestPart(0, -72, 4, 0, 0, 0, 0)}});
  // Standing gets the same four cells without the offset, so both kinds share this timeline with
  // keys at 0, 10, 20 and 30.
  return BuildAnmdImage(cells, {{40, {{40, {{0, 0}, {10, 1}, {20, 2}, {30, 3}}}}}});
}

std::string Head() {
  return BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 32, 32, kHeadImage)}}}, {{40, {{40, {{0, 0}}}}}});
}

// Entries 0-15 the bodies, 16 the head, the rest transparent; bytes red,
// green, blue, alpha.
std::string Palette() {
  Clt2File file;
  for (int i = 0; i < 256; ++i) {
    // The largest value, red of entry 16, is 0x20 + 160 = 192, so no channel overflows a byte.
    const bool used = i <= kHeadImage;
    file.colours += std::string{char(used ? 0x20 + 10 * i : 0), char(used ? 0x40 + 6 * i : 0),
                                char(used ? 0x60 + 4 * i : 0), char(used ? 0xFF : 0)};
  }
  return WriteClt2(file);
}

}  // namespace

void WriteWalkerChara(const ScratchFolder& folder, const std::string& root) {
  const std::string dir = root + "/" + kWalkerFolder;
  std::vector<AtdDirection> wait, walk;
  for (int d = 0; d < 8; ++d) {
    const std::string n = std::to_string(d);
    wait.push_back({kAtdDirNames[d], "", "w" + n + ".amd"});
    walk.push_back({kAtdDirNames[d], "", "k" + n + ".amd"});
    folder.Write(dir + "w" + n + ".amd", Body(d, false));
    folder.Write(dir + "k" + n + ".amd", Body(d, true));
  }
  // F_RUN reuses the walk list, so running needs no files of its own.
  folder.Write(dir + "hero.atd", BuildAtdt({{"F_WAIT", "", 0xFFFFFFFF, wait},
                                              {"F_WALK", "", 0xFFFFFFFF, walk},
                                              {"F_RUN", "", 0xFFFFFFFF, walk}}));
  CpdPart body{"BASE", "BODY", "", "", "pal.cl2", "", ""};
  body.bank0 = "chara.bnd";
  CpdPart head{"HEAD", "HEAD", "", "", "pal.cl2", "head.amd", ""};
  head.bank0 = "chara.bnd";
  folder.Write(dir + "hero.cpd", BuildCpdt({body, head}));
  folder.Write(dir + "head.amd", Head());
  folder.Write(dir + "pal.cl2", Palette());
  const std::vector<uint32_t> grey(256, 0xFF808080);
  std::vector<BnkdImage> images;
  // The push order sets each image's position in the bank, which must match the number Body
  // computes; the head therefore comes last, at 16.
  for (uint8_t i = 0; i < 16; ++i) images.push_back(BnkdIndexed("body" + std::to_string(i), 32, 64, i, grey));
  images.push_back(BnkdIndexed("head", 32, 32, kHeadImage, grey));
  folder.Write(dir + "chara.bnd", BuildBnkd(images));
}

void WriteWalkerPartIds(const ScratchFolder& folder, const std::string& root) {
  folder.Write(root + "/resource/cid1.idt", BuildIdtb({{kBodyPart, "BODY"}, {kHeadPart, "HEAD"}}, kHeadPart));
}

bool BindWalkerChara(CCharaResManager& manager, int nSetId) {
  // These strings must equal the ones written into hero.atd and hero.cpd.
  manager.RegisterMotionName(kWalkerWait, "F_WAIT");
  manager.RegisterMotionName(kWalkerWalk, "F_WALK");
  manager.RegisterMotionName(kWalkerRun, "F_RUN");
  for (int d = 0; d < 8; ++d) manager.RegisterDirName(d, kAtdDirNames[d]);
  manager.RegisterPartKindName(6 << 16 | 1, "BASE");
  manager.RegisterPartKindName(5 << 16 | 7, "HEAD");
  manager.RegisterPartIdName(kBodyPart, "BODY");
  manager.RegisterPartIdName(kHeadPart, "HEAD");
  return manager.CreateSet(nSetId, kWalkerFolder, "hero.atd", "hero.cpd", nullptr);
}

}  // namespace zorvtest
