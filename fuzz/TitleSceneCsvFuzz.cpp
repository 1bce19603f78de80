// Fuzz target: the title scene's CSV tables, read into records and built into
// a scene (no game interface: paths stay as joined, nothing is loaded). The
// first byte picks which of the two tables the rest is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CTtlBgData.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 1) return 0;
  const std::string path = fuzzsupport::WriteInputFile("scene.csv", data + 1, size - 1);
  std::vector<t_TtlSceneRecord> records;
  if (CTtlBgData::ReadSceneCsv(path.c_str(), records)) {
    for (const t_TtlSceneRecord& record : records) {
      if (record.m_dwKind > t_TtlSceneRecord::kSprAnim || record.m_dwKind == t_TtlSceneRecord::kOverlayLayer)
        std::abort();
    }
  }
  // The scene built from the input as one of its two tables, the other one
  // a small sound table.
  const bool overlay = (data[0] & 1) != 0;
  static const char kOther[] =
      "$export,$objtype,$name,$ofsX,$ofsY,$amdpkdfile,$amdfile,$bndfile,$imagefile,$imageSrcX,$imageSrcY,"
      "$imageSrcW,$imageSrcH,$d3dformat,$scrollspeedscaleY,$comment\r\n-\r\n*,LAYER,L,0,0,,,,,0,0,0,0,UNKNOWN,1,\r\n";
  fuzzsupport::WriteInputFile(overlay ? "title/ttlimgdata.csv" : "title/ttlbgdata.csv", data + 1, size - 1);
  fuzzsupport::WriteInputFile(overlay ? "title/ttlbgdata.csv" : "title/ttlimgdata.csv",
                              reinterpret_cast<const uint8_t*>(kOther), sizeof(kOther) - 1);
  CTtlBgData scene;
  scene.SetFolder("resource");
  if (!scene.LoadCsv() || !scene.IsMarkedLoaded()) std::abort();
  scene.Clear();
  return 0;
}
