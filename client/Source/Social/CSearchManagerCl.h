// "/who": sends one player search at a time and prints its answers, a few a
// frame, as system lines of the chat windows. Owned by the game context.
#pragma once

#include "SearchMessages.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CSearchManagerCl {
 public:
  static constexpr size_t kMaxQueued = 100;
  static constexpr size_t kPerFrame = 4;

  CSearchManagerCl() = default;
  virtual ~CSearchManagerCl() = default;
  CSearchManagerCl(const CSearchManagerCl&) = delete;
  CSearchManagerCl& operator=(const CSearchManagerCl&) = delete;

  // False (with the refusal line) while a search is outstanding; with bTest
  // nothing else happens.
  bool RequestSearch(const std::u16string& args, bool bTest);
  // Message 248: false (the answer lost) when too many wait.
  bool OnSearchRes(const uint8_t* pMsg, size_t uSize);
  void Update();
  // The floor of a hit as printed: empty when not known.
  std::u16string GetLocationText(uint32_t dwFloorId, uint32_t dwHitFlags) const;

  bool IsReady() const { return m_bReady; }
  bool HasResults() const { return m_bResults; }
  size_t QueuedCount() const { return m_Queue.size(); }

 private:
  // False when the frame's printing stops after this answer.
  bool PrintAnswer(const t_SearchRes& answer);
  void PrintHit(const t_SearchHit& hit) const;

  bool m_bResults = false;
  bool m_bReady = true;
  uint32_t m_dwSearchId = 0;
  std::deque<std::vector<uint8_t>> m_Queue;
  std::vector<t_SearchFloor> m_Floors;
};
