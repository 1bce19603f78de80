// The sending side of the game-server link's packet round-trip harness:
// numbered test series of packets of growing size, each carrying the CRC-32
// and the SHA-1 of its (zero) data, sent 3,000 ms apart and waited for up to
// 30,000 ms each. The client starts no series: its table stays empty and
// the per-frame step does nothing. Trace lines are formatted and kept as the
// last one only.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Sends one test packet; false when it could not be sent.
typedef bool (*PacketTestSendFunc)(void* pContext, const uint8_t* pMessage);

class CPacketTestSender {
 public:
  static constexpr size_t kHeadSize = 56;
  static constexpr uint32_t kSendIntervalMs = 3000;
  static constexpr uint32_t kAnswerTimeoutMs = 30000;
  // Packet sizes: each the maximum, 2^k bytes, or (k + 1) x 1,000 bytes.
  enum : uint32_t { SIZE_MAX_ONLY = 0, SIZE_POW2 = 1, SIZE_THOUSANDS = 2 };

  struct t_Packet {
    uint32_t m_dwTestNo = 0;
    uint32_t m_dwIndex = 0;
    uint32_t m_dwCount = 0;
    uint32_t m_dwDataSize = 0;
    uint32_t m_dwCrc = 0;
    uint8_t m_abySha1[20] = {};
    std::vector<uint8_t> m_Data;
    uint32_t m_dwSendTime = 0;
    time_t m_tSendClock = 0;
    bool m_bAnswered = false;
    bool m_bOk = false;
    bool m_bTimedOut = false;
  };

  struct t_Test {
    void* m_pContext = nullptr;
    PacketTestSendFunc m_pfnSend = nullptr;
    uint32_t m_dwSizeMode = SIZE_MAX_ONLY;
    uint32_t m_dwTestNo = 0;
    uint32_t m_dwMaxSize = 0;
    uint32_t m_dwSent = 0;
    uint32_t m_dwCount = 0;
    uint32_t m_dwLastSend = 0;
    bool m_bFinished = false;
    bool m_bAborted = false;
    std::vector<std::unique_ptr<t_Packet>> m_Packets;
  };

  CPacketTestSender(void* pContext, PacketTestSendFunc pfnSend) : m_pContext(pContext), m_pfnSend(pfnSend) {}

  // Opens a series of dwCount packets; its test number.
  uint32_t StartSeries(uint32_t dwSizeMode, uint32_t dwMaxSize, uint32_t dwCount);
  // Marks a packet of a running series answered.
  void MarkAnswered(uint32_t dwTestNo, uint32_t dwIndex, bool bOk);
  // One step of every series; finished or aborted ones are removed.
  void FrameStep();

  const t_Test* Find(uint32_t dwTestNo) const;
  size_t GetTestCount() const { return m_Tests.size(); }
  const std::string& GetLastTrace() const { return m_LastTrace; }
  // The size of packet k of a series.
  static uint32_t PacketSize(uint32_t dwSizeMode, uint32_t dwMaxSize, uint32_t dwIndex);

 private:
  void Step(t_Test& test);
  void SendNext(t_Test& test, uint32_t dwNow);
  void Trace(const char* pszFormat, ...);

  void* m_pContext;
  PacketTestSendFunc m_pfnSend;
  std::map<uint32_t, std::unique_ptr<t_Test>> m_Tests;
  uint32_t m_dwNextTestNo = 1;
  std::string m_LastTrace;
};
