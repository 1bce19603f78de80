// Fuzz target: a battle-background layout read from a file with an empty
// bank beside it, then every object loaded as the first draw does (the
// ground builds its quads from the layout's numbers).
#include <cstddef>
#include <cstdint>

#include "BtlBgLayout.h"
#include "CImageBankMap.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

namespace {

// A bank head with no images: "BNKD", version 1, count 0.
constexpr uint8_t kEmptyBank[12] = {'B', 'N', 'K', 'D', 1, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const std::string bank = fuzzsupport::WriteInputFile("BBg0001.bnd", kEmptyBank, sizeof kEmptyBank);
  CImageBankMap map;
  map.Init(nullptr, nullptr);
  t_BtlBgLayout layout;
  layout.Read(nullptr, fuzzsupport::WriteInputFile("BBg0001.inf", data, size).c_str(), bank.c_str(), &map,
              false);
  for (t_BtlBgLayer& layer : layout.Layers)
    for (auto& object : layer.Objects) object->Load();
  return 0;
}
