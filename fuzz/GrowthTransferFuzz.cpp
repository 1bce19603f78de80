// Fuzz target: the growth transfer's messages, read as the transfer window
// reads them: the question (413) with the giver's run of records 200 to 205
// and the offer (417) with its item lists. The input is a run of messages,
// each behind a 2-byte little-endian length; the message's type picks the
// reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CItemListCl.h"
#include "Growth/GrowthTransfer.h"
#include "Net_LeBytes.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    if (message.size() < 12) continue;
    const uint8_t* m = message.data();
    try {
      if (qvk::NGetLE16(m + 1) == 417) {
        uint32_t id = 0;
        CItemListCl offered;
        if (ReadGrowthOfferId(m, message.size(), id)) ReadGrowthOfferItems(m, message.size(), offered);
      } else {
        t_GrowthTransferAsk ask;
        std::vector<t_GrowthItem> items;
        if (ReadGrowthTransferAsk(m, message.size(), ask) && ask.m_bGiving)
          ReadGrowthTransferItems(m, message.size(), items);
      }
    } catch (const CNInfinityLoopException&) {
      // The receive callback catches a run without end the same way.
    }
  }
  return 0;
}
