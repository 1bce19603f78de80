// Fuzz target: one file read as the motion table and as the part table of a
// character resource set, indexed with a few registered names, then looked up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CCharaResManager.h"
#include "DataImage.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

namespace {

// A palette loader that gives every key its colours, so that the palette
// path runs too.
bool Loader(const qvk::CNFileSys*, qvk::CNPkdFileMap*, const char*, const char*,
            std::vector<uint32_t>* colours, qvk::CNPkdFileHandle**) {
  colours->assign(256, 0xFF00FF00u);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  // Never started: the tables only take their paths from it.
  static qvk::CNFileSys* fileSys = new qvk::CNFileSys(0.6f, 0x100000, 1024, 4, 180);
  static qvk::CNPkdFileMap pkdMap;
  pkdMap.Create(fileSys, "brim tav");
  // Absolute, so that the set's empty folder leaves it as it stands.
  const std::string path =
      (fuzzsupport::RunFolder() / fuzzsupport::WriteInputFile("in.res", data, size)).string();
  CCharaResManager manager;
  manager.Init(fileSys, &pkdMap, Loader);
  manager.RegisterMotionName(1, "F_WAIT");
  manager.RegisterDirName(0, "D");
  manager.RegisterPartIdName(10, "BODY_01");
  manager.RegisterPartKindName(0x10003, "BODY");
  manager.CreateSet(1, "", path.c_str(), "", nullptr);
  manager.CreateSet(2, "", "", path.c_str(), nullptr);
  if (CCharaResSet* set = manager.FindSet(1)) {
    CDataImage image = set->m_MotionTable.GetImage();
    FindAtdRecordByCode(image, set->m_MotionTable.FindEntry(1), 0);
  }
  if (CCharaResSet* set = manager.FindSet(2)) set->m_PartTable.FindEntry(10);
  return 0;
}
