/*
 * Feeds fixed lists of resource names and numbers to the managers passed in, one function for each
 * list. Image sources are described by a bank, an image and a rectangle, which for the lettering
 * strips is computed from the id. Each function stops at the first refusal and undoes nothing, so
 * a false result can leave a list partly registered.
 */
#include "StartupRegistration.h"

#include "BattleBg.h"
#include "CAnimCursorManager.h"
#include "CCharaResManager.h"
#include "CImageSrcRegistry.h"
#include "CSprAnimTable.h"

#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kHazeGroup = 2;
constexpr uint32_t kSkillNameGroup = 3;
constexpr uint32_t kFirstStrip = 10;
constexpr uint32_t kLastStrip = 59;
constexpr const char* kHazeBank = "resource/moya.bnd";
constexpr const char* kSkillNameBank = "resource/skillfont.bnd";

struct t_Haze {
  LONG width;
  LONG height;
};
// Entry i gives the size for id i + 1 and image "moya_0" followed by i + 1, so the order matters.
constexpr t_Haze kHazes[8] = {{48, 48}, {88, 48}, {48, 48}, {48, 88}, {48, 88}, {48, 48}, {88, 48}, {48, 48}};

struct t_AnimRow {
  int32_t id;
  const char* anim;
  uint32_t flag;
};

// Each image holds 32 strips of 256 by 32, in two columns of 16 filled downwards. Id 45 gives m =
// 35, so the second image with m = 3: column 0, row 3, rectangle (0, 96, 256, 128). Ids must start
// at kFirstStrip, or the unsigned subtraction wraps.
bool RegisterSkillNameStrip(CImageSrcRegistry& registry, CImageBankMap* pBankMap, uint32_t id) {
  uint32_t m = id - kFirstStrip;
  const char* image = "skillfont_00.tga";
  if (m >= 32) {
    image = "skillfont_01.tga";
    m -= 32;
  }
  const auto column = static_cast<LONG>(m / 16);
  const auto row = static_cast<LONG>(m % 16);
  const RECT rect{256 * column, 32 * row, 256 * column + 256, 32 * row + 32};
  return registry.Register(kSkillNameGroup, id, "", pBankMap, kSkillNameBank, image, &rect, nullptr);
}

}  // namespace

bool RegisterCommonImageSources(CImageSrcRegistry& registry, CImageBankMap* pBankMap) {
  for (uint32_t i = 0; i < 8; ++i) {
    const std::string image = "moya_0" + std::to_string(i + 1) + ".tga";
    const RECT rect{0, 0, kHazes[i].width, kHazes[i].height};
    if (!registry.Register(kHazeGroup, i + 1, "", pBankMap, kHazeBank, image.c_str(), &rect, nullptr))
      return false;
  }
  // Id 9 takes column 1, row 15 of the second image, a cell the strip ids do not reach: the last
  // one, 59, ends at column 1, row 1.
  const RECT last{256, 480, 512, 512};
  if (!registry.Register(kSkillNameGroup, 9, "", pBankMap, kSkillNameBank, "skillfont_01.tga", &last,
                         nullptr))
    return false;
  for (uint32_t id = kFirstStrip; id <= kLastStrip; ++id)
    if (!RegisterSkillNameStrip(registry, pBankMap, id)) return false;
  return true;
}

bool InitSpriteResources(CCharaResManager& manager) {
  if (!RegisterCharaResources(manager, false)) return false;
  for (int kind : {2, 4, 3})
    if (!RegisterCharaResSetsOfKind(manager, kind, false)) return false;
  SetBattleBgFolder("resource/");
  return true;
}

bool RegisterCursorAnims(CAnimCursorManager& cursors) {
  // Ids 6 and 7 share one animation and differ only in the flag.
  static constexpr t_AnimRow rows[] = {
      {1, "normal.amd", 0},   {2, "no.amd", 0},      {3, "wait.amd", 0},       {4, "yoko.amd", 0},
      {5, "tate.amd", 0},     {6, "naname.amd", 0},  {7, "naname.amd", 1},     {8, "swordna.amd", 0},
      {9, "entrance.amd", 0}, {10, "handna.amd", 0}, {11, "handna_ac.amd", 0}, {12, "battle.amd", 0},
  };
  for (const t_AnimRow& row : rows)
    if (!cursors.Register(row.id, "resource/cursor_amd.pkd", row.anim, "resource/icom.bnd", row.flag))
      return false;
  return true;
}

bool RegisterTargetMarkAnims(CSprAnimTable& table) {
  for (int32_t id = 1; id <= 6; ++id) {
    // The file numbers run five ahead of the ids: id 1 uses target6.amd and id 6 uses
    // target11.amd.
    const std::string anim = "target" + std::to_string(id + 5) + ".amd";
    if (!table.Register(id, "resource/targetmark_amd.pkd", anim.c_str(), "resource/target_a.bnd"))
      return false;
  }
  return true;
}
