// The TCP half of the Net2 transport: one non-blocking connection to a chat
// server, LZ2-compressed frames with a queue of 32 per connection, partial
// writes and reads every frame, and hellos that tell each side the other's
// 64-bit id. Pumped by Update once a frame; never waits.
//
// Frame: u32 magic 0xE01B74F2, u16 content length, u16 compressed length,
// then the compressed content {u16 type (1 data, 3 hello), u16 payload
// length, payload}; a hello's payload is the sender's u64 id.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

#include "Net_CNet2App.h"
#include "Sys_CNLzComp2.h"

namespace qvk {

// One TCP connection and its two buffers.
struct t_Net2TcpConn {
  static constexpr uint32_t kBufSize = 8192;
  sockaddr_in m_Addr{};
  time_t m_tLast = 0;
  SOCKET m_hSock = INVALID_SOCKET;
  uint64_t m_qwPeerId = 0;
  BYTE m_abySend[kBufSize];
  uint32_t m_uiSendSize = 0;  // bytes of the frame in the send buffer
  uint32_t m_uiSent = 0;      // of them already written
  uint32_t m_uiQueued = 0;    // frames waiting in the queue table
  BYTE m_abyRecv[kBufSize];
  uint32_t m_uiRecvSize = 0;
};

class CNNet2Tcp {
 public:
  enum : uint32_t { ERR_NONE = 0, ERR_SOCKET = 1, ERR_CONNECT = 3 };
  enum : uint16_t { TYPE_DATA = 1, TYPE_HELLO = 3 };
  static constexpr uint32_t kFrameHead = 8;
  static constexpr uint32_t kContentHead = 4;
  static constexpr uint32_t kMaxQueued = 32;
  static constexpr uint32_t kConnectTimeoutMs = 5000;

  CNNet2Tcp() = default;
  ~CNNet2Tcp();
  CNNet2Tcp(const CNNet2Tcp&) = delete;
  CNNet2Tcp& operator=(const CNNet2Tcp&) = delete;

  // False when already initialised.
  bool Init(uint64_t qwOwnId);
  // Opens a socket and starts connecting; false (error 3, all closed) on any
  // failure.
  bool Start(const char* pszAddr, int iPort, uint64_t qwOwnId);
  bool CreateSocket();
  bool Connect(const char* pszAddr, int iPort);
  // Waits for the connection (at most 5,000 ms), then writes and reads.
  bool Update();
  bool IsConnected();
  // 1 the server's hello has not come; else SendTo the server.
  int SendToServer(const void* pData, uint32_t uiSize);
  // 5 not usable; 1 no such peer; else Send.
  int SendTo(uint64_t qwId, uint16_t wType, const void* pData, uint32_t uiSize);
  // 5 not usable; 1 no record; 2 too long; else SendFrame of the content.
  int Send(t_Net2TcpConn* pConn, uint16_t wType, const void* pData, uint32_t uiSize);
  // 5 not usable; 2 too long; 3 compression failed; else QueueFrame.
  int SendFrame(t_Net2TcpConn* pConn, const BYTE* pContent, uint32_t uiSize);
  // 7 the queue is full; 0 queued.
  int QueueFrame(t_Net2TcpConn* pConn, const BYTE* pFrame, uint32_t uiSize);
  void SendHello(t_Net2TcpConn* pConn);
  bool AddUser(uint64_t qwId, const t_Net2TcpConn& conn);
  bool RemoveUser(uint64_t qwId);
  // Closes every connection; back to the state after Init.
  void CloseAll();
  // CloseAll, then Init is needed again.
  void Close();

  void SetApp(CNNet2App* pApp) { m_pApp = pApp; }
  void SetOwnId(uint64_t qwOwnId) { m_qwOwnId = qwOwnId; }
  bool IsInitialized() const { return m_bInitialized; }
  uint32_t GetError() const { return m_dwError; }
  uint64_t GetServerId() const { return m_qwServerId; }

 private:
  struct QueuedFrame {
    time_t m_tQueued;
    std::vector<BYTE> m_Frame;
  };
  using ConnMap = std::map<uint64_t, t_Net2TcpConn>;

  // Zero-time select: 0 nothing, 1 readable, -1 error or only an exception.
  static int Poll(SOCKET hSock);
  bool IsUsable();
  bool HasMainSocket() const { return m_bInitialized && m_hMain != INVALID_SOCKET; }
  bool WaitConnect();
  // Runs fn on every record of the id table, then of the socket table; a
  // record for which it returns false is failed.
  template <class Fn>
  void ForEachConn(Fn fn);
  bool PumpSend(t_Net2TcpConn& conn);
  bool CompleteSend(t_Net2TcpConn& conn);
  bool PumpReceive(t_Net2TcpConn& conn);
  // One frame off the receive buffer: 1 taken, 0 none yet, -1 broken.
  int ExtractFrame(t_Net2TcpConn& conn, BYTE* pContent, uint32_t& uiSize);
  // False when the record must not be processed further in this pass.
  bool HandleContent(t_Net2TcpConn& conn, const BYTE* pContent, uint32_t uiSize, bool& bFailed);
  bool OnHello(t_Net2TcpConn& conn, const BYTE* pContent, uint32_t uiSize);
  void FailConnection(const t_Net2TcpConn& conn);
  void DropQueue(SOCKET hSock);
  // Decodes one frame held in pFrame (at least kFrameHead bytes, the rest of
  // its compressed bytes behind); false when the magic or the content is bad.
  bool DecodeFrame(const BYTE* pFrame, BYTE* pContent, uint32_t& uiSize);

  ConnMap m_mapId;
  std::map<SOCKET, t_Net2TcpConn> m_mapSock;
  std::multimap<SOCKET, QueuedFrame> m_mapQueue;
  bool m_bInitialized = false;
  SOCKET m_hMain = INVALID_SOCKET;
  uint64_t m_qwOwnId = 0;
  CNLzComp2 m_Lz;
  CNNet2App* m_pApp = nullptr;
  uint32_t m_dwError = ERR_NONE;
  uint32_t m_dwConnectStart = 0;
  bool m_bConnected = false;
  uint64_t m_qwServerId = 0;
};

}  // namespace qvk
