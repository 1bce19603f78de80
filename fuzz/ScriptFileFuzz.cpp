// Fuzz target: one input as a compiled script file, read, linked against a
// library of none and run for a few frames with a native object that reads
// its arguments as numbers and texts and yields on every fourth index.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Event/CExFunc.h"
#include "Event/CExScript.h"
#include "Event/CIntpret.h"
#include "Event/CScriptInfo.h"
#include "Sys_CustomAssert.h"

namespace {

class FuzzExFunc : public CExFunc {
 public:
  bool Start() override { return true; }
  bool CallNative(uint32_t dwIndex) override {
    m_nResult = GetArg(2, 0) + static_cast<int32_t>(GetStringArg(2, 1).size());
    if (dwIndex % 8 == 1) m_pIntpret->SetWait(static_cast<uint32_t>(GetArg(1, 0)) & 0xFF);
    return dwIndex % 4 == 0;
  }
  bool IsBusy() override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CScriptInfo script;
  if (!script.LoadBytes("fuzz.ysb", std::vector<uint8_t>(data, data + size))) return 0;
  CExScript library;
  CExScript::ErrorList errors;
  FuzzExFunc natives;
  CIntpret in;
  if (in.Start(&script, &natives, &library, &errors, 1) != CIntpret::START_OK) {
    // An unlinked script still runs: its external operands end it.
    if (in.Start(&script, &natives, nullptr, nullptr, 1) != CIntpret::START_OK) return 0;
  }
  for (int frame = 0; frame < 4 && in.Run(); ++frame) {
  }
  return 0;
}
