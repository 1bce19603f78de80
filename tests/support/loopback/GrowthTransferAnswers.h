// The loopback game server's growth transfer: the player action of kind 6
// on another character (the player menu's command 20007) opens a transfer
// to it with the own character giving: the question (413) carries the own
// growth items, a master and a copy of the sample staff. A give of the
// copy (416, answer 1) is answered with the command answer that frees the
// client's request (103) and the completed transfer (415, state 6, one
// record 207); an end (answer 0) with 103 and the cancelled state (415,
// state 3).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class GrowthTransferAnswers {
 public:
  static constexpr uint16_t kPlayerAction = 200;
  static constexpr uint16_t kTransfer = 416;
  static constexpr uint32_t kTransferAction = 6;
  // The player menu's bit of command 20007, which sends that action.
  static constexpr uint32_t kMenuBit = 0x80;
  static constexpr uint32_t kTransferId = 0x5150;

  static bool IsTransferRequest(uint16_t ushType) { return ushType == kPlayerAction || ushType == kTransfer; }
  // The answers to the request; none for a short one, another action or a
  // transfer answer without an open transfer.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwFloorId,
                                           const std::u16string& otherName);
  // 413 for the own character; giving: with the own growth items.
  static std::vector<uint8_t> AskMessage(uint64_t qwOwnId, uint32_t dwFloorId, uint64_t qwOtherId,
                                         const std::u16string& otherName, bool bGiving);

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;

 private:
  uint64_t m_qwOtherId = 0;
  std::u16string m_OtherName;
};

}  // namespace loopback
