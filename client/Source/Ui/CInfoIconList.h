// The pending notices of the play screen (a level up, a party invitation, an
// open loot lottery, a friend notice, a broken item): each kind at most once,
// in the order they came. The notice strips show this one list; a notice
// whose window is open goes by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CInfoIconList {
 public:
  enum : uint32_t { kLevelUp = 1, kWhisper = 2, kParty = 3, kLottery = 4, kFriend = 5, kBroken = 6 };
  // The strip shows kinds 0 to 6.
  static constexpr uint32_t kKindCount = 7;

  void Init() { m_Kinds.clear(); }
  void Clear() { m_Kinds.clear(); }
  // false when the kind is listed already.
  bool Add(uint32_t dwKind);
  void Remove(uint32_t dwKind);
  bool Has(uint32_t dwKind) const;
  bool IsEmpty() const { return m_Kinds.empty(); }
  const std::vector<uint32_t>& Kinds() const { return m_Kinds; }
  // Every kind whose window the test says is visible is removed.
  void Update(const std::function<bool(uint32_t dwWindowId)>& isVisible);

  // The window a click on the kind opens and whose visibility removes it; 0 for none.
  static uint32_t WindowOf(uint32_t dwKind);
  // The kind's animation file.
  static const char* AnimationOf(uint32_t dwKind);

 private:
  std::vector<uint32_t> m_Kinds;
};

using CGWInfoIconMan = CInfoIconList;
