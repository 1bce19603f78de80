/*
 * Keeps the deck as a map from slot to technique and turns each accepted request into one command
 * answer with the slot changes appended to it. Answer checks type and size, then lets Place or
 * Remove change the map and write a record for each slot they touch, so map and client stay in
 * step. A wide technique has one entry for each slot it fills, which is why removal goes by
 * technique id and not by slot.
 */
#include "loopback/SkillDeckAnswers.h"

#include "loopback/CommandAnswer.h"

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NPutLE32;

namespace loopback {

namespace {

constexpr uint32_t kToDeck = 0x20000, kToBar = 0x200, kTechKind = 3;
constexpr size_t kTechValueAt = 36;
constexpr uint16_t kDeckClear = 83, kDeckSet = 84;

size_t RequestSize(uint16_t ushType) {
  switch (ushType) {
    case SkillDeckAnswers::kTechSet: return 48;
    case SkillDeckAnswers::kToShortcut: return 52;
    case SkillDeckAnswers::kUse: return 48;
    default: return 36;
  }
}

void AppendSlot(std::vector<uint8_t>& out, uint16_t ushId, uint32_t dwSlot, uint32_t dwTech) {
  uint8_t* r = AppendRecord(out, ushId, ushId == kDeckSet ? 16 : 12);
  NPutLE32(r + 4, 0);
  NPutLE32(r + 8, dwSlot);
  if (ushId == kDeckSet) NPutLE32(r + 12, dwTech);
}

}  // namespace

bool SkillDeckAnswers::IsDeckRequest(const std::vector<uint8_t>& request) {
  if (request.size() < 3) return false;
  const uint16_t ushType = NGetLE16(&request[1]);
  if (ushType == kTechSet) return request.size() >= 48 && NGetLE32(&request[40]) == kToDeck;
  return ushType == kToShortcut || ushType == kUse || ushType == kClear;
}

void SkillDeckAnswers::Remove(uint32_t dwTech, std::vector<uint8_t>& answer) {
  for (auto it = m_Deck.begin(); it != m_Deck.end();) {
    if (it->second != dwTech) {
      ++it;
      continue;
    }
    AppendSlot(answer, kDeckClear, it->first, 0);
    it = m_Deck.erase(it);
  }
}

void SkillDeckAnswers::Place(uint32_t dwTech, uint32_t dwSlot, std::vector<uint8_t>& answer) {
  const auto width = m_Widths.find(dwTech);
  const uint32_t dwWidth = width != m_Widths.end() ? width->second : 1;
  // With 6 open slots, a technique 2 wide fits at slot 4 (2 > 6 - 4 is false) but not at 5. The
  // slot test has to come before the subtraction, which would otherwise wrap below zero. A refused
  // drop returns before any record is appended.
  if (dwTech == 0 || dwWidth == 0 || dwSlot >= m_dwOpenSlots || dwWidth > m_dwOpenSlots - dwSlot) return;
  // Taking the technique out of its old slots first keeps it in one place only, and puts the
  // clears ahead of the sets when old and new slots overlap.
  Remove(dwTech, answer);
  // A technique under the new one leaves the deck whole.
  for (uint32_t i = dwSlot; i < dwSlot + dwWidth; ++i)
    if (auto it = m_Deck.find(i); it != m_Deck.end()) Remove(it->second, answer);
  for (uint32_t i = dwSlot; i < dwSlot + dwWidth; ++i) {
    m_Deck[i] = dwTech;
    AppendSlot(answer, kDeckSet, i, dwTech);
  }
}

std::vector<uint8_t> SkillDeckAnswers::Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                              ShortcutAnswers& bar) {
  if (!IsDeckRequest(request)) return {};
  const uint16_t ushType = NGetLE16(&request[1]);
  // IsDeckRequest looks only at the type for 99 to 101, so this test is what keeps the fixed
  // offsets below inside the request.
  if (request.size() < RequestSize(ushType)) return {};
  std::vector<uint8_t> answer = BeginCommandAnswer(request, dwMsgNo);
  const auto at = [&](size_t uAt) { return NGetLE32(&request[uAt]); };
  if (ushType == kTechSet) Place(at(28), at(44) & 0xFFFF, answer);
  if (ushType == kClear && at(28) == 0)
    if (auto it = m_Deck.find(at(32)); it != m_Deck.end()) Remove(it->second, answer);
  if (ushType == kToShortcut && at(28) == kToDeck && at(40) == kToBar) {
    const auto it = m_Deck.find(at(36));
    if (at(32) == 0 && it != m_Deck.end()) {
      // The bar key holds the low 16 bits of the word at 44 in its upper half and those of the
      // word at 48 in its lower: 1 and 3 give 0x10003.
      const uint32_t dwKey = (at(44) & 0xFFFF) << 16 | (at(48) & 0xFFFF);
      bar.m_Slots[dwKey] = ShortcutAnswers::t_Slot{kTechKind, {}, it->second};
      bar.m_bChanged = true;
      AppendShortcutSet(answer, dwKey, kTechKind, kTechValueAt, it->second);
    }
  }
  return EndCommandAnswer(std::move(answer));
}

std::vector<uint8_t> SkillDeckAnswers::Records() const {
  std::vector<uint8_t> out;
  NPutLE32(AppendRecord(out, 73, 12) + 8, m_dwOpenSlots);
  for (const auto& [dwSlot, dwTech] : m_Deck) {
    uint8_t* r = AppendRecord(out, 74, 16);
    NPutLE32(r + 4, 0);
    NPutLE32(r + 8, dwSlot);
    NPutLE32(r + 12, dwTech);
  }
  AppendRecord(out, 75, 4);
  return out;
}

}  // namespace loopback
