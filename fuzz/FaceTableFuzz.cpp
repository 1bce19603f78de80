// Fuzz target: one file read as the face part table and as the face palette
// table, the parts registered by key.
#include <cstddef>
#include <cstdint>

#include "CFaceClutData.h"
#include "CFaceDataManager.h"
#include "CImageBankMap.h"
#include "FaceKeys.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

// Writes one input under two table names, loads it as palettes and then as parts, and looks up one
// key in each. The palette table is handed to the part table before the parts load, and the file
// system is kept from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static qvk::CNFileSys* fileSys = [] {
    auto* fs = new qvk::CNFileSys(0.6f, 0x100000, 1024, 4, 180);
    fs->Create({}, fuzzsupport::RunFolder().string().c_str(), nullptr);
    return fs;
  }();
  static qvk::CNPkdFileMap pkdMap;
  pkdMap.Create(fileSys, "brim tav");
  fuzzsupport::WriteInputFile("resource/facedata.bcv", data, size);
  fuzzsupport::WriteInputFile("resource/clutdata.bcv", data, size);
  CImageBankMap banks;
  // Declared before the part table, which receives its address, so it is destroyed after it.
  CFaceClutData cluts;
  cluts.Load(fileSys, &pkdMap);
  CFaceDataManager faces;
  faces.SetClutData(&cluts);
  faces.Load(fileSys, &pkdMap, &banks);
  faces.FindPart(MakePartKey(1, 2, 0, FACEPART_FACE, 0, 0, 0, 0, 0));
  cluts.FindPalette(MakeClutKey(1, 2, 1, FACEPART_FACE, 0));
  return 0;
}
