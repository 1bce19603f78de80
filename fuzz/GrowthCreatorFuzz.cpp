// Fuzz target: the growth creator's messages (398 open with its record run,
// 403 result, 408 state line) and the growth information answer (410), read
// as the growth windows read them. The
// input is a run of messages, each behind a 2-byte little-endian length; the
// message's type picks the reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CItemRecordCl.h"
#include "Growth/GrowthInfo.h"
#include "Growth/GrowthMessages.h"
#include "Net_LeBytes.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    if (message.size() < 12) continue;
    const uint8_t* m = message.data();
    const uint16_t type = qvk::NGetLE16(m + 1);
    if (type == 403) {
      bool success = false;
      ReadGrowthResult(m, message.size(), success);
    } else if (type == 410) {
      t_GrowthInfo info;
      if (ReadGrowthInfo(m, message.size(), info)) {
        GrowthLevel(info.m_fPoints);
        GrowthTableValues(info, CItemRecordCl());
      }
    } else if (type == 408) {
      t_GrowthState state;
      if (ReadGrowthState(m, message.size(), state)) ItemKeyToText(state.m_Key);
    } else {
      t_GrowthOpenHead head;
      std::vector<t_GrowthItem> items;
      if (ReadGrowthOpenHead(m, message.size(), head)) ReadGrowthItems(m, message.size(), items);
      for (const t_GrowthItem& item : items)
        for (int mode = kGrowthMenu; mode <= kGrowthExplain; ++mode)
          if (GrowthModeAccepts(mode, item)) GrowthModePrice(mode, item);
    }
  }
  return 0;
}
