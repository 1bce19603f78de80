// Fuzz target: the loopback game server's macro keeper and skill deck
// reading a client request (macro save 90, macro onto the bar 91, technique
// onto the deck 87, deck requests 99 to 101), then writing their floor
// connect records. The first byte picks the keeper, the rest is the request.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loopback/MacroStore.h"
#include "loopback/SkillDeckAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> request(data + 1, data + size);
  loopback::ShortcutAnswers bar;
  if (data[0] & 1) {
    loopback::SkillDeckAnswers deck;
    deck.m_Widths[2] = 3;
    deck.m_Deck[0] = 2;
    deck.Answer(request, 1, bar);
    deck.Records();
  } else {
    loopback::MacroStore store;
    store.Answer(request, 1, bar);
    store.Records();
  }
  bar.Records();
  return 0;
}
