// Reliable messages over the Net2 UDP socket: numbered data messages that
// stay tracked until acknowledged (resent every 3 s of age, given up at
// 21 s), duplicate suppression for 28 s, and the hello by which a client
// learns its server's id. Pumped by Update once a frame; never waits.
//
// Message: u32 magic 0x58B20DD3, u16 type (1 data, 2 acknowledgement,
// 3 hello), u32 sequence number, then the payload of a data message.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <utility>

#include "Net_CNet2Udp.h"
#include "Sys_CBuf.h"

namespace qvk {

class CNNet2UdpMsg : public CNNet2Udp {
 public:
  enum : uint16_t { TYPE_DATA = 1, TYPE_ACK = 2, TYPE_HELLO = 3 };
  static constexpr uint32_t kMsgMagic = 0x58B20DD3;
  static constexpr uint32_t kMsgHead = 10;

  CNNet2UdpMsg() = default;
  ~CNNet2UdpMsg() override;

  // A pool of uiPoolSize bytes for the tracked messages, then the socket's Init.
  bool Init(uint64_t qwOwnId, uint32_t uiPoolSize);
  // Opens on a free port and says hello to the server; false (state 3, reset)
  // when either fails.
  bool Start(const char* pszAddr, int iPort, uint64_t qwOwnId);
  // Registers the server's address under NET2_UNKNOWN_ID and greets it.
  bool SendHello();
  void SendHelloTo(uint64_t qwId);
  // 0 sent and tracked; 5 no socket; 2 too long; 6 pool full; else the code
  // of SendDatagram.
  int SendReliable(uint64_t qwId, const void* pData, uint32_t uiSize);
  // 5 no socket; 1 the server has not answered; else SendReliable.
  int SendToServer(const void* pData, uint32_t uiSize);
  // One untracked head-only message; true when it went out.
  bool SendControl(uint64_t qwId, uint16_t wType, uint32_t dwSeq);
  void Update();
  bool IsConnected() const { return IsOpen() && m_qwServerId != 0; }
  // Forgets the server, the tracked and received messages; closes the socket.
  void Reset();
  // Reset, then releases the pool.
  void Term();

  void SetApp(CNNet2App* pApp) { m_pApp = pApp; }
  uint64_t GetServerId() const { return m_qwServerId; }
  size_t GetTrackedCount() const { return m_mapTracked.size(); }

 private:
  using Key = std::pair<uint64_t, uint32_t>;  // peer id, sequence number
  struct Tracked {
    uint32_t m_dwAge;
    uint16_t m_wSize;
    BYTE* m_pMsg;
  };

  int SendTracked(uint64_t qwId, uint16_t wType, const void* pData, uint32_t uiSize);
  void HandleDatagram(uint64_t qwSender, uint64_t qwClaimed, const sockaddr_in& from, const BYTE* pMsg,
                      uint32_t uiSize);
  void OnData(uint64_t qwSender, uint32_t dwSeq, const BYTE* pMsg, uint32_t uiSize);
  void OnAck(uint64_t qwSender, uint32_t dwSeq);
  void OnServerAnswer(uint64_t qwClaimed, const sockaddr_in& from, uint32_t dwSeq);
  void OnHello(uint64_t qwClaimed, const sockaddr_in& from, uint32_t dwSeq);
  // Takes a tracked entry out of the table; false when there is none.
  bool TakeTracked(const Key& key, Tracked& out);
  void AgeTracked(uint32_t dwElapsed);
  void AgeReceived(uint32_t dwElapsed);
  void ReleaseTracked();

  std::map<Key, Tracked> m_mapTracked;
  CNBuf m_Pool;
  std::map<Key, uint32_t> m_mapReceived;
  uint32_t m_dwLastSeq = 0;
  uint32_t m_dwLastTick = 0;
  CNNet2App* m_pApp = nullptr;
  bool m_bAwaiting = false;
  uint64_t m_qwServerId = 0;
  ULONG m_ulServerAddr = 0;   // network order
  USHORT m_usServerPort = 0;  // network order
  time_t m_tRetry = 0;
};

}  // namespace qvk
