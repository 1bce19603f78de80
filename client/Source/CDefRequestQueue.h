// The ids of definitions (items, titles) the client has asked for or is
// about to ask for, and the per-frame pump that asks: unsent ids leave in
// requests of at most 8 ids, in id order, with the plain send; an entry goes
// once its answer came or 10,000 ms after its request left, so that an id
// required again later is asked again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Sends one request of the type with its ids: the header (compressed,
// numbered by the engine), the total size, the own word and id, the count
// and the ids. Nothing without a started network context and own player.
void NetSendDefinitionReq(uint16_t ushType, const std::vector<uint32_t>& ids);

// Answers carry their size at 12 and their records from kAnswerRunStart;
// an answer of that size alone carries none.
constexpr size_t kAnswerRunStart = 28;
bool AnswerHasRecords(const uint8_t* pMsg, size_t uSize);

class CDefRequestQueue {
 public:
  static constexpr size_t kBatch = 8;
  static constexpr uint32_t kGiveUpMs = 10000;
  typedef std::function<void(const std::vector<uint32_t>&)> SendFunc;

  // Requests go out with NetSendDefinitionReq of that type.
  explicit CDefRequestQueue(uint16_t ushType);

  // Adds the id unless it is pending already.
  void Add(uint32_t dwId);
  bool IsPending(uint32_t dwId) const { return m_Pending.count(dwId) != 0; }
  // The answer for a pending id came (at timeGetTime); others change nothing.
  void MarkAnswered(uint32_t dwId);
  // The pump, once a frame.
  void Update();
  void Clear() { m_Pending.clear(); }
  size_t PendingCount() const { return m_Pending.size(); }
  // Where the requests go instead of the network (tests).
  void SetSender(SendFunc send) { m_Send = std::move(send); }

 private:
  struct t_Entry {
    bool m_bSent = false;
    uint32_t m_dwSentTime = 0;
    bool m_bAnswered = false;
  };

  SendFunc m_Send;
  std::map<uint32_t, t_Entry> m_Pending;
};
