/*
 * Opens a synthesis window for a walk that ends on one of two spots, and carries out elemental
 * refinements on the crafting keeper's items and money. Answer finds the item by key and the stone
 * by element mask, and tests every cost before it changes anything. A refusal therefore sends the
 * outcome alone and leaves the CraftAnswers object as it was, while a success edits it in place
 * and sends the new item list ahead of the outcome.
 */
#include "loopback/SynthesisAnswers.h"

#include "loopback/CraftAnswers.h"
#include "loopback/LoopbackMasterServer.h"

#include <Net_LeBytes.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace loopback {

namespace {

constexpr size_t kMaskAt = 24, kKeyAt = 28, kElmRequestSize = 44;
constexpr size_t kOutcomeAt = 40;
// A level field is four bits wide and could hold 15, but raising stops at 10.
constexpr uint32_t kLevelLimit = 10;
constexpr char16_t kGlyphVial[] = u"グリフバイアル";

// The stone of each element's level field, as the client's stone table names them.
struct t_Stone {
  uint32_t m_dwMask;
  const char16_t* m_pszName;
};
constexpr t_Stone kStones[] = {{0x0000000F, u"すいしょうせき"}, {0x000F0000, u"せきしょうせき"},
                               {0x000000F0, u"りょくしょうせき"}, {0x00F00000, u"はくしょうせき"},
                               {0x00000F00, u"ししょうせき"},   {0x0F000000, u"せいしょうせき"},
                               {0x0000F000, u"きしょうせき"},   {0xF0000000, u"こくしょうせき"}};

// The level before the raise sets the price: 0 to 2 cost one vial, 3 to 5 two, 6 to 8 three and 9
// four.
int GlyphVialCost(uint32_t level) {
  return level < 3 ? 1 : level < 6 ? 2 : level < 9 ? 3 : 4;
}

using Items = std::vector<CraftAnswers::t_Item>;

// Finds the first stack of that name only; counts spread over several stacks are not added up.
Items::iterator Named(Items& items, const char16_t* name) {
  return std::find_if(items.begin(), items.end(), [&](const CraftAnswers::t_Item& i) { return i.m_Name == name; });
}

// Takes n of the named stack; false (nothing taken) when fewer are carried.
bool Take(Items& items, const char16_t* name, int n) {
  auto it = Named(items, name);
  if (it == items.end() || it->m_shCount < n) return false;
  it->m_shCount = static_cast<int16_t>(it->m_shCount - n);
  // Erasing an emptied stack invalidates iterators into the list, so callers must not use an older
  // one after Take.
  if (it->m_shCount == 0) items.erase(it);
  return true;
}

std::vector<uint8_t> Outcome(uint32_t dwOutcome) {
  std::vector<uint8_t> outcome = GameAnswer(368, 44, 0xFFFFFFFF);
  qvk::NPutLE32(&outcome[kOutcomeAt], dwOutcome);
  return outcome;
}

}  // namespace

std::vector<uint8_t> SynthesisAnswers::OpenAtSpot(const t_ClientMessage& move, const int16_t (&ashFirstCell)[2]) const {
  if (!m_bAnswer || move.m_ushType != 66) return {};
  const int dx = static_cast<int16_t>(move.U("goal_x")) - ashFirstCell[0];
  const int dy = static_cast<int16_t>(move.U("goal_y")) - ashFirstCell[1];
  if (std::abs(dx) > 1) return {};
  uint32_t dwWindow = 0;
  // The spots cover dy -5 to -3 and 3 to 5, so they never overlap, and a walk that ends around the
  // first cell itself opens nothing.
  if (std::abs(dy - kElmSpotDy) <= 1) dwWindow = kElmWindow;
  if (std::abs(dy - kItemSpotDy) <= 1) dwWindow = kItemWindow;
  if (dwWindow == 0) return {};
  std::vector<uint8_t> open = GameAnswer(325, 28, 0xFFFFFFFF);
  qvk::NPutLE32(&open[12], dwWindow);
  open[16] = 1;
  qvk::NPutLE32(&open[20], dwWindow);  // the selection the window answers when it closes
  qvk::NPutLE32(&open[24], 1);
  return open;
}

std::vector<std::vector<uint8_t>> SynthesisAnswers::Answer(const std::vector<uint8_t>& request, CraftAnswers& craft,
                                                           uint32_t dwFloorId) const {
  if (!m_bAnswer || request.size() < kElmRequestSize) return {};
  const uint32_t dwMask = qvk::NGetLE32(&request[kMaskAt]);
  const uint32_t dwKey = qvk::NGetLE32(&request[kKeyAt]);
  auto item = std::find_if(craft.m_Items.begin(), craft.m_Items.end(),
                           [&](const CraftAnswers::t_Item& i) { return i.m_dwKey == dwKey; });
  const t_Stone* stone = std::find_if(std::begin(kStones), std::end(kStones),
                                      [&](const t_Stone& s) { return s.m_dwMask == dwMask; });
  if (item == craft.m_Items.end() || stone == std::end(kStones)) return {Outcome(5)};
  // The mask has matched a table entry, so it is not zero. For 0x000F0000 the shift is 16, and
  // levels of 0x00030000 give level 3, for a fee of 40000 and two vials.
  const int shift = std::countr_zero(dwMask);
  const uint32_t level = (item->m_dwElementLevels & dwMask) >> shift;
  const uint32_t fee = (level + 1) * 10000;
  const bool covered = level < kLevelLimit && fee <= craft.m_dwMoney && Named(craft.m_Items, stone->m_pszName) !=
                       craft.m_Items.end() && Named(craft.m_Items, kGlyphVial) != craft.m_Items.end() &&
                       Named(craft.m_Items, kGlyphVial)->m_shCount >= GlyphVialCost(level);
  if (!covered) return {Outcome(5)};
  // Write the level before the Take calls, since these may erase a stack and leave `item` pointing
  // at the wrong place. The new level is at most 10, so it cannot spill into the neighbouring
  // element's bits.
  item->m_dwElementLevels = (item->m_dwElementLevels & ~dwMask) | ((level + 1) << shift);
  craft.m_dwMoney -= fee;
  Take(craft.m_Items, stone->m_pszName, 1);
  Take(craft.m_Items, kGlyphVial, GlyphVialCost(level));
  return {craft.ItemListMessage(craft.m_qwOwnId, dwFloorId), Outcome(1)};
}

void AddSynthesisSamples(CraftAnswers& craft) {
  CraftAnswers::t_Item ring{0x201, 7001, 0x100002, 1, 3, 2, u"シルバーリング"};
  ring.m_dwFlags = 0x2000;
  ring.m_dwElementLevels = 0x00000003;  // water at 3
  CraftAnswers::t_Item stoneA{0x202, 8001, 8, 3, 8, 45, u"すいしょうせき"};
  CraftAnswers::t_Item stoneB{0x203, 8002, 8, 1, 8, 48, u"せきしょうせき"};
  CraftAnswers::t_Item vials{0x204, 8010, 8, 12, 8, 26, kGlyphVial};
  CraftAnswers::t_Item blade{0x205, 6101, 0x100001, 1, 3, 1, u"ルーンブレード"};
  blade.m_dwFlags = 0;
  blade.m_Effects = {{101, 1, u"攻撃力上昇"}};
  CraftAnswers::t_Item carrier{0x206, 6102, 0x100001, 1, 3, 2, u"ルーンの欠片"};
  carrier.m_dwFlags = 0x4000;
  carrier.m_Effects = {{102, 1, u"命中上昇"}};
  for (const CraftAnswers::t_Item& item : {ring, stoneA, stoneB, vials, blade, carrier}) craft.m_Items.push_back(item);
  // Replaces the money held before. It is exactly the fees for raising the ring from 3 to 8: 40000
  // + 50000 + 60000 + 70000 + 80000.
  craft.m_dwMoney = 300000;
}

}  // namespace loopback
