// Fuzz target: the record runs of the shop contents (214), the bank contents
// (218) and the trade contents (257), read as the shop, bank and trade
// windows read them. The input is a run of messages, each behind a 2-byte
// little-endian length; the message's type picks the reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CChunkRun.h"
#include "CItemListCl.h"
#include "GetItemListFromChunkCl.h"
#include "Net_LeBytes.h"
#include "ShopTradeMessages.h"
#include "Sys_CNInfinityLoopException.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  for (const std::vector<uint8_t>& message : fuzzsupport::SplitMessages(data, size)) {
    if (message.size() < 12) continue;
    const uint16_t type = qvk::NGetLE16(message.data() + 1);
    CItemListCl a, b;
    try {
      if (type == 214) {
        ReadShopMerchandise(message.data(), message.size(), a);
      } else if (type == 257) {
        ReadTradeOffers(message.data(), message.size(), a, b);
      } else if (message.size() > 44) {
        CChunkRun run(message.data(), message.size(), 44, "ShopTradeFuzz", __LINE__);
        GetItemListFromChunkCl(run, run.Next(), &a, nullptr, false);
      }
    } catch (const CNInfinityLoopException&) {
      // The receive callback catches a run without end the same way.
    }
  }
  return 0;
}
