// The appearance cache with the game's own links: a character the actor
// manager knows (an id with bit 63) gives its look at once, and nothing is
// asked of the server for it; an unknown one is asked for.
#include "OwnInputFixture.h"

#include "CActorCl.h"
#include "CCharaLookCache.h"
#include "CGameContextCl.h"

#include <Net_LeBytes.h>

namespace {

using GameLookCache = owninput::OwnInputFixture;

constexpr uint64_t kKnown = 0x8000000000000200ull;
constexpr uint64_t kUnknown = 0x8000000000000300ull;

TEST_F(GameLookCache, AKnownActorGivesItsLookAndAnUnknownOneIsAskedFor) {
  CActorCl* known = MakeActor(kKnown, 1, POINT{12, 16});
  ASSERT_NE(known, nullptr);
  const uint32_t words[6] = {2, 1, 0x30, 0x04030201, 0x00070605, 9};
  std::copy(std::begin(words), std::end(words), known->m_adwCharaKind);
  CCharaLookCache& cache = *game->m_pLookCache;
  cache.RequestLook(kKnown);
  cache.RequestLook(kUnknown);
  const t_CharaLookRecord* record = cache.Find(kKnown);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->qwId, kKnown);
  EXPECT_EQ(record->byLookValid, 1);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(record->look.adwWords[i], words[i]) << i;
  EXPECT_EQ(cache.Find(kUnknown), nullptr);
  cache.Update();
  const auto sent = Sent(241);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 40u) << "one id";
  EXPECT_EQ(qvk::NGetLE32(&sent[0][28]), 1u);
  EXPECT_EQ(qvk::NGetLE64(&sent[0][32]), kUnknown);
}

}  // namespace
