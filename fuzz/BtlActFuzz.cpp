// Fuzz target: the battle action data read from a file, then every action's
// parts looked up as the battle actions do.
#include <cstddef>
#include <cstdint>

#include "CBtlActDataTable.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CBtlActDataTable table;
  table.Init(nullptr);
  if (table.Load(fuzzsupport::WriteInputFile("btlact.dat", data, size).c_str(), false, false)) {
    for (int32_t id = 0; id < 64; ++id) {
      const t_BtlActDef* action = table.Find(id);
      if (action == nullptr) continue;
      for (const auto& [index, part] : action->Parts) {
        for (int32_t next : part.StartList) CBtlActDataTable::FindPart(action, next);
        for (int32_t next : part.EndList) CBtlActDataTable::FindPart(action, next);
      }
    }
  }
  return 0;
}
