// Fuzz target: one input as an image-bank file, opened directly (no file
// system, no device) in each mode; every image is fetched and looked up, so
// that the head, the table, the names and every image block are read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const std::string path = "/tmp/imagebankfuzz-" + std::to_string(getpid()) + ".bnd";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  CImageBankMap map;
  map.Init(nullptr, nullptr);
  for (int mode = 0; mode < 3; ++mode) {
    CImageBankHandle* bank = nullptr;
    map.Open(&bank, path.c_str(), mode != 0, mode == 2, true, false);
    if (!bank) continue;
    bank->IsReady();
    bank->FindImage("a");
    for (int32_t i = 0; i < bank->GetImageCount() && i < 64; ++i) {
      bank->GetTexture(i, 0, true);
      bank->GetPalettedTexture(i, nullptr, 25);
    }
    bank->PurgeUnused(0);
    bank->Release();
  }
  std::remove(path.c_str());
  return 0;
}
