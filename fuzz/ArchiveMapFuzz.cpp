// Fuzz target: a packed archive loaded through the archive map from the file
// system (checked, deciphered with the key, its names and digests checked),
// then its members read by index and looked up by name. Every load must be
// given back: the map holds no record afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

namespace {

// The file system on the run folder's "data", with its loader thread.
struct Archives {
  Archives() : fs(0.6f, 0xC00000, 1024, 256, 180) {
    std::filesystem::create_directories(fuzzsupport::RunFolder() / "data");
    if (fs.Create({}, "data", nullptr) != 0) std::abort();
    map.Create(&fs, "brim tav");
  }
  ~Archives() {
    map.Destroy();
    fs.Destroy();
  }
  qvk::CNFileSys fs;
  qvk::CNPkdFileMap map;
};

void OnLoaded(qvk::CNPkdFileHandle*, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static Archives archives;
  fuzzsupport::WriteInputFile("data/in.pkd", data, size);
  qvk::CNPkdFileHandle* pPkd = nullptr;
  archives.map.LoadPkd(&pPkd, "in.pkd", false, OnLoaded, nullptr, true);
  if (pPkd == nullptr) return 0;  // refused before loading
  for (int i = -1; i < 64; ++i) {
    uint32_t dwSize = 0;
    pPkd->GetEntryData(i, &dwSize);
  }
  for (const char* name : {"list.txt", "se\\hit01.wav", "SE/HIT01.WAV", ""}) pPkd->GetFileData(name);
  pPkd->Release();
  if (archives.map.GetRecordNum() != 0) std::abort();
  return 0;
}
