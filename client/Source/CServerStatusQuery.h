// Asks the status service for the worlds and their loads, for the world
// list: one status address after the other, first the number of servers the
// address knows, then one work record per server. A small state machine
// stepped once per input step; lost answers are asked again after 3, 4, 5, 6
// and 7 seconds; when the last one finds no answer either, the address is
// asked once more over TCP, and one that still does not answer is given up. Main thread only; nothing blocks.
#pragma once

#include <Alv_CRequestClient.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where to ask: a host name and its two ports.
struct t_StatusAddress {
  std::string m_Host;
  uint32_t m_dwUdpPort = 0;
  uint32_t m_dwTcpPort = 0;
};

// The address of a text "host:udp,tcp" (a missing part gives 0 or an empty host).
t_StatusAddress ParseStatusAddress(const std::string& text);

class CServerStatusQuery {
 public:
  enum EState : int32_t {
    kIdle = 0,
    kConnect = 1,
    kSendCount = 2,
    kWaitCount = 3,
    kSendWork = 4,
    kWaitWork = 5,
    kFinished = 6,
  };
  static constexpr int32_t kMaxRetries = 5;

  CServerStatusQuery() = default;
  ~CServerStatusQuery();
  CServerStatusQuery(const CServerStatusQuery&) = delete;
  CServerStatusQuery& operator=(const CServerStatusQuery&) = delete;

  // Refused while a client exists; makes the client and an empty result list.
  bool Setup(const std::vector<t_StatusAddress>& addresses);
  // 1 when started (from idle or finished; the results of a run before are
  // dropped), 0 while busy.
  uint32_t Start();
  // One step; true when idle or finished.
  bool Poll();
  // Closes the client, frees the results and forgets the addresses.
  void Release();

  int32_t GetState() const { return m_nState; }
  // Some request is being asked again: the window says so.
  bool IsRetrying() const { return m_nRetries > 0 || m_byUseUdp == 0; }
  const std::vector<t_RqServerWork>& GetResults() const;
  const std::vector<t_StatusAddress>& GetAddresses() const { return m_Addresses; }

  // Set whenever the results changed or the query finished; the window clears it.
  uint8_t m_byUpdated = 0;

 private:
  void Connect();
  // The resend rule of a waiting state: back to the send state after the
  // growing wait, over TCP after the fifth, on to the next address after that.
  void WaitOrResend(int32_t nSendState);
  void NextAddress();

  std::vector<t_StatusAddress> m_Addresses;
  int32_t m_nCurrent = 0;
  uint8_t m_byUseUdp = 1;
  int32_t m_nState = kIdle;
  std::unique_ptr<CRequestClient> m_pClient;
  int32_t m_nRetries = 0;
  uint32_t m_dwSentAt = 0;
  int32_t m_nServersLeft = 0;
  std::unique_ptr<std::vector<t_RqServerWork>> m_pResults;
};
