// Fuzz target: one input as an effect file, read into a source manager and
// every loaded effect started, run and drawn through the layers for a few
// frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CDataImage.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/LoadEffectData.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  std::vector<uint8_t> image(data, data + size);
  CEffectSrcManager sources;
  sources.m_nBankMode = 1;
  if (LoadEffectImage(sources, image.data(), static_cast<uint32_t>(image.size())) <= 0) return 0;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
  CEffectManagerCl manager;
  manager.Init(&system, &factory, 1, nullptr, nullptr, nullptr);
  factory.SetLinks(&system, &sources);
  factory.RegisterDrawHandlers();
  // The reader left the effect records chained in the image: start each.
  const CDataImage linked(image.data(), static_cast<uint32_t>(image.size()));
  for (uint32_t at = linked.Read32(12), n = 0; at != 0 && n < 64; at = linked.Read32(at + 16), ++n)
    manager.StartEffect(linked.Read32(at + 4), {}, {}, 1, n % 3 == 2 ? 5 : 0);
  const CEffectView view;
  for (int frame = 0; frame < 8; ++frame) {
    manager.Update();
    manager.DrawSorted(nullptr, &view);
  }
  return 0;
}
