// The receiving side of the packet round-trip harness: the packets expected
// from the other side, each given up with a trace after 60,000 ms. The
// client expects none, so its per-frame step does nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CPacketTestReceiver {
 public:
  static constexpr uint32_t kTimeoutMs = 60000;

  struct t_Expected {
    uint32_t m_dwTestNo = 0;
    uint32_t m_dwStart = 0;  // timeGetTime
    bool m_bDone = false;
  };

  // Expects the packet of that number from now on.
  void Expect(uint32_t dwNumber, uint32_t dwTestNo);
  void MarkDone(uint32_t dwNumber);
  // Deletes the packets that are done; marks those waited for too long done.
  void FrameStep();

  size_t GetExpectedCount() const { return m_Expected.size(); }
  const std::string& GetLastTrace() const { return m_LastTrace; }

 private:
  std::map<uint32_t, t_Expected> m_Expected;
  std::string m_LastTrace;
};
