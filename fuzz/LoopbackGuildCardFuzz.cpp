// Fuzz target: the loopback game server's circle founding and card issuing
// (379, 384, 386) and its growth creator's check answer (198) reading a
// client request. A circle is founded first, so that issuing and its data
// are reached; the first byte picks the reader, the rest is the request.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loopback/CraftAnswers.h"
#include "loopback/GrowthCreatorVisit.h"
#include "loopback/GuildCardAnswers.h"
#include "loopback/ItemAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> request(data + 1, data + size);
  if (data[0] & 1) {
    loopback::GrowthCreatorVisit visit;
    visit.m_bAnswer = true;
    visit.OpenFor(request, 7);
    return 0;
  }
  loopback::ItemAnswers items;
  loopback::CraftAnswers craft;
  loopback::GuildCardAnswers cards;
  cards.m_bAnswer = true;
  items.m_Items[4].m_dwCircle = loopback::GuildCardAnswers::kFirstCircleId;
  cards.m_Founded[loopback::GuildCardAnswers::kFirstCircleId] = u"輪";
  cards.Answer(request, items, craft, u"アリス", 2, u"ボブ");
  return 0;
}
