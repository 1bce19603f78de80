/*
 * Runs a non-blocking TCP client that exchanges compressed, length-prefixed frames with a server.
 * Start only begins the connection; repeated calls to Update complete it, then send queued frames
 * and read incoming ones. A connection lives in m_mapSock under its handle until the peer's hello
 * names its id, and then moves to m_mapId. Frames wait in m_mapQueue under the socket handle, so
 * they survive that move. The pump methods report a broken connection by returning false, and
 * ForEachConn passes it to FailConnection.
 */
#include "Net_CNet2Tcp.h"

#include <cstring>

#include "Gam_NTimeStamp.h"
#include "Net_NNet2Wire.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {
constexpr int kSockBufSize = 60000;
// Limits the frames taken from one connection per Update, so a busy peer cannot hold up the rest;
// further frames stay in its receive buffer.
constexpr int kFramesPerUpdate = 10;
constexpr uint32_t kBuf = t_Net2TcpConn::kBufSize;

void CloseSocket(SOCKET hSock) {
  shutdown(hSock, SD_BOTH);
  closesocket(hSock);
}
}  // namespace

CNNet2Tcp::~CNNet2Tcp() {
  Close();
}

// Returns false and changes nothing if already initialized; Close makes a new Init possible.
bool CNNet2Tcp::Init(uint64_t qwOwnId) {
  if (m_bInitialized) return false;
  m_mapId.clear();
  m_mapSock.clear();
  m_mapQueue.clear();
  m_hMain = INVALID_SOCKET;
  m_qwOwnId = qwOwnId;
  m_bInitialized = true;
  return true;
}

// True means only that the connection attempt is under way; Update later finishes it or gives up.
bool CNNet2Tcp::Start(const char* pszAddr, int iPort, uint64_t qwOwnId) {
  m_dwError = ERR_NONE;
  if (CreateSocket()) {
    m_qwOwnId = qwOwnId;
    if (Connect(pszAddr, iPort)) return true;
  }
  m_dwError = ERR_CONNECT;
  CloseAll();
  return false;
}

bool CNNet2Tcp::CreateSocket() {
  if (HasMainSocket()) CloseAll();
  m_hMain = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const int size = kSockBufSize;
  ULONG nonBlocking = 1;
  if (m_hMain != INVALID_SOCKET &&
      setsockopt(m_hMain, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size) == 0 &&
      setsockopt(m_hMain, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size) == 0 &&
      ioctlsocket(m_hMain, FIONBIO, &nonBlocking) == 0)
    return true;
  // Logged before closesocket, which could replace the error code being reported.
  NLogPrintf(NGetGlobalLog(), "Net2Tcp: socket set-up failed (%d).", WSAGetLastError());
  if (m_hMain != INVALID_SOCKET) closesocket(m_hMain);
  m_hMain = INVALID_SOCKET;
  m_dwError = ERR_SOCKET;
  return false;
}

// Files the connection under its handle, since the peer's id is unknown until its hello arrives.
// WSAEWOULDBLOCK is the normal answer of a non-blocking connect and not a failure.
bool CNNet2Tcp::Connect(const char* pszAddr, int iPort) {
  t_Net2TcpConn conn;
  conn.m_Addr.sin_family = AF_INET;
  conn.m_Addr.sin_port = htons(static_cast<USHORT>(iPort));
  conn.m_Addr.sin_addr.s_addr = inet_addr(pszAddr);
  if (connect(m_hMain, reinterpret_cast<const sockaddr*>(&conn.m_Addr), sizeof conn.m_Addr) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK) {
    NLogPrintf(NGetGlobalLog(), "Net2Tcp: connect to %s:%d refused (%d).", pszAddr, iPort, WSAGetLastError());
    m_dwError = ERR_CONNECT;
    CloseAll();
    return false;
  }
  NGetTimeStamp(&m_dwConnectStart);
  conn.m_tLast = time(nullptr);
  conn.m_hSock = m_hMain;
  // emplace keeps an existing entry, so a stale record under a reused handle has to go first.
  m_mapSock.erase(m_hMain);
  m_mapSock.emplace(m_hMain, conn);
  return true;
}

// Returns 1 if the socket is readable, 0 if nothing has happened, and -1 on error. A failed
// non-blocking connect shows up in the exception set, which is why that set is watched too.
int CNNet2Tcp::Poll(SOCKET hSock) {
  fd_set readSet;
  fd_set exceptSet;
  FD_ZERO(&readSet);
  FD_ZERO(&exceptSet);
  FD_SET(hSock, &readSet);
  FD_SET(hSock, &exceptSet);
  const timeval zero{0, 0};
  // Winsock ignores the first argument; the zero timeout makes select return at once.
  const int n = select(0, &readSet, nullptr, &exceptSet, &zero);
  if (n == 0) return 0;
  if (n != SOCKET_ERROR && FD_ISSET(hSock, &readSet)) return 1;
  return -1;
}

bool CNNet2Tcp::IsUsable() {
  return HasMainSocket() && m_bConnected && Poll(m_hMain) != -1;
}

bool CNNet2Tcp::IsConnected() {
  return IsUsable();
}

// Returns false when there is no main socket. A connection lost during this call still gives true,
// and the next call reports it.
bool CNNet2Tcp::Update() {
  if (!HasMainSocket()) return false;
  if (!m_bConnected) return WaitConnect();
  ForEachConn([this](t_Net2TcpConn& conn) { return PumpSend(conn); });
  ForEachConn([this](t_Net2TcpConn& conn) { return PumpReceive(conn); });
  return true;
}

bool CNNet2Tcp::WaitConnect() {
  const int iPoll = Poll(m_hMain);
  if (iPoll == 0) {
    uint32_t dwNow = 0;
    NGetTimeStamp(&dwNow);
    // Still pending and within the time limit: try again at the next Update. Past the limit,
    // control falls through to the failure path below.
    if (NTimeStampElapsed(m_dwConnectStart, dwNow) <= kConnectTimeoutMs) return true;
  }
  // The server speaks first: readable means the connection stands.
  auto it = m_mapSock.find(m_hMain);
  if (iPoll == 1 && it != m_mapSock.end()) {
    // Has to be set before SendHello, because Send refuses to work until IsUsable sees a connected
    // socket.
    m_bConnected = true;
    SendHello(&it->second);
    return true;
  }
  NLogPrintf(NGetGlobalLog(), "Net2Tcp: connection attempt failed (%d).", iPoll);
  m_dwError = ERR_CONNECT;
  CloseAll();
  return false;
}

// Calls fn on the records of both tables and fails those for which it returns false. m_mapId goes
// first, so a record that a hello moves there from m_mapSock is not visited twice in one pass.
template <class Fn>
void CNNet2Tcp::ForEachConn(Fn fn) {
  // Keys first: a record may leave its table while it is processed.
  for (auto* pMap : {&m_mapId, &m_mapSock}) {
    std::vector<uint64_t> keys;
    for (const auto& entry : *pMap) keys.push_back(entry.first);
    for (uint64_t key : keys) {
      auto it = pMap->find(key);
      // The record is used again after fn returns false, so fn may do that only while the record
      // is still in its table.
      if (it != pMap->end() && !fn(it->second)) FailConnection(it->second);
    }
  }
}

// Sends as much of the current frame as the socket takes, loading the next queued frame only when
// the send buffer is free. If send accepts 120 of 300 bytes, m_uiSent becomes 120 and the next
// call offers the remaining 180.
bool CNNet2Tcp::PumpSend(t_Net2TcpConn& conn) {
  if (conn.m_uiQueued > 0 && conn.m_uiSendSize == 0) {
    auto it = m_mapQueue.lower_bound(conn.m_hSock);
    // lower_bound may land on a frame of the next higher handle, so the key is compared.
    if (it != m_mapQueue.end() && it->first == conn.m_hSock) {
      const std::vector<BYTE> frame = std::move(it->second.m_Frame);
      m_mapQueue.erase(it);
      --conn.m_uiQueued;
      if (frame.size() > kBuf) {
        NASSERT_FAIL(
            "\x91\x97\x90\x4D\x83\x66\x81\x5B\x83\x5E\x82\xAA\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xE9");
        return false;
      }
      std::memcpy(conn.m_abySend, frame.data(), frame.size());
      conn.m_uiSendSize = static_cast<uint32_t>(frame.size());
      conn.m_uiSent = 0;
    }
  }
  if (conn.m_uiSent >= conn.m_uiSendSize) return true;
  const int n = send(conn.m_hSock, reinterpret_cast<const char*>(conn.m_abySend + conn.m_uiSent),
                     static_cast<int>(conn.m_uiSendSize - conn.m_uiSent), 0);
  // A full socket buffer is no failure: m_uiSent is unchanged and the same bytes are offered next
  // time.
  if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK;
  conn.m_uiSent += static_cast<uint32_t>(n);
  if (conn.m_uiSent > conn.m_uiSendSize) {
    NASSERT_FAIL(
        "send"
        "\x82\xCC\x95\xD4\x82\xE8\x92\x6C\x82\xAA\x82\xA8\x82\xA9\x82\xB5\x82\xA2");
    return false;
  }
  return conn.m_uiSent < conn.m_uiSendSize || CompleteSend(conn);
}

// Decodes the sent frame again to show the application its plain payload, so no uncompressed copy
// has to be kept while sending. The buffer is released only after that.
bool CNNet2Tcp::CompleteSend(t_Net2TcpConn& conn) {
  if (m_pApp) {
    BYTE abyContent[kBuf];
    uint32_t uiSize = 0;
    if (!DecodeFrame(conn.m_abySend, abyContent, uiSize) || uiSize < kContentHead) return false;
    m_pApp->OnSent(conn.m_qwPeerId, abyContent + kContentHead, uiSize - kContentHead);
  }
  conn.m_uiSendSize = 0;
  conn.m_uiSent = 0;
  return true;
}

// Checks the magic, unpacks the data behind the head and requires the unpacked size to equal the
// one in the head. The caller must hold the whole frame and supply kBuf bytes for the content.
bool CNNet2Tcp::DecodeFrame(const BYTE* pFrame, BYTE* pContent, uint32_t& uiSize) {
  uiSize = 0;
  if (NGetLE32(pFrame) != NET2_PACKET_MAGIC) return false;
  const uint32_t uiPlain = NGetLE16(pFrame + 4);
  const uint32_t uiPacked = NGetLE16(pFrame + 6);
  return m_Lz.Decompress(pContent, kBuf - 1, uiSize, pFrame + kFrameHead, uiPacked) && uiSize == uiPlain;
}

bool CNNet2Tcp::PumpReceive(t_Net2TcpConn& conn) {
  // With a full buffer the read is skipped: a recv of zero bytes returning 0 would look like a
  // closed connection.
  if (conn.m_uiRecvSize < kBuf) {
    const int n = recv(conn.m_hSock, reinterpret_cast<char*>(conn.m_abyRecv + conn.m_uiRecvSize),
                       static_cast<int>(kBuf - conn.m_uiRecvSize), 0);
    // Zero means the peer closed the connection; WSAEWOULDBLOCK only means that no data is
    // waiting.
    if (n == 0 || (n == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK)) return false;
    if (n > 0) conn.m_uiRecvSize += static_cast<uint32_t>(n);
  }
  BYTE abyContent[kBuf];
  for (int i = 0; i < kFramesPerUpdate; ++i) {
    uint32_t uiSize = 0;
    const int iFrame = ExtractFrame(conn, abyContent, uiSize);
    // 0 means the rest of the frame has yet to arrive, a negative value means the connection has
    // to be dropped.
    if (iFrame <= 0) return iFrame == 0;
    NASSERT(uiSize > 0 && uiSize <= kBuf);
    if (uiSize < kContentHead) {
      NLogPrintf(NGetGlobalLog(), "Net2Tcp: frame content of %u bytes.", uiSize);
      return false;
    }
    const uint16_t wType = NGetLE16(abyContent);
    // Frames behind the hello travel in the copied receive buffer and are handled at the next
    // Update.
    if (wType == TYPE_HELLO) return OnHello(conn, abyContent, uiSize);  // conn has moved
    if (wType == TYPE_DATA && m_pApp)
      m_pApp->OnReceive(conn.m_qwPeerId, abyContent + kContentHead, uiSize - kContentHead);
  }
  return true;
}

// Takes one complete frame off the front of the receive buffer. Returns 1 with its content, 0 if
// more bytes are needed, and -1 if the stream cannot be used any further.
int CNNet2Tcp::ExtractFrame(t_Net2TcpConn& conn, BYTE* pContent, uint32_t& uiSize) {
  if (!IsUsable()) return -1;
  if (conn.m_uiRecvSize < kFrameHead) return 0;
  const uint32_t uiFrame = NGetLE16(conn.m_abyRecv + 6) + kFrameHead;
  // A frame longer than the buffer could never be held whole.
  if (NGetLE32(conn.m_abyRecv) != NET2_PACKET_MAGIC || uiFrame > kBuf) {
    NLogPrintf(NGetGlobalLog(), "Net2Tcp: bad frame head.");
    return -1;
  }
  if (conn.m_uiRecvSize < uiFrame) return 0;
  if (!DecodeFrame(conn.m_abyRecv, pContent, uiSize)) {
    NLogPrintf(NGetGlobalLog(), "Net2Tcp: frame does not decode.");
    return -1;
  }
  conn.m_tLast = time(nullptr);
  conn.m_uiRecvSize -= uiFrame;
  // Closes the gap so the next frame starts at offset 0. With 500 bytes held and a frame of 200,
  // the last 300 move to the front and the 200 bytes after them are zeroed. The ranges may
  // overlap, hence memmove.
  std::memmove(conn.m_abyRecv, conn.m_abyRecv + uiFrame, conn.m_uiRecvSize);
  std::memset(conn.m_abyRecv + conn.m_uiRecvSize, 0, uiFrame);
  return 1;
}

// Moves the connection to m_mapId under the id the peer sent, and takes that peer as the server.
// False is returned only before the move, while the caller's record is still valid.
bool CNNet2Tcp::OnHello(t_Net2TcpConn& conn, const BYTE* pContent, uint32_t uiSize) {
  if (uiSize < kContentHead + 8) {
    NLogPrintf(NGetGlobalLog(), "Net2Tcp: hello of %u bytes.", uiSize);
    return false;
  }
  const uint64_t qwPeerId = NGetLE64(pContent + kContentHead);
  // Copied now because AddUser or the erase below may destroy the record behind conn, which must
  // not be touched after that.
  const SOCKET hSock = conn.m_hSock;
  conn.m_qwPeerId = qwPeerId;
  conn.m_tLast = time(nullptr);
  if (!AddUser(qwPeerId, conn)) NASSERT_FAIL("AddUser Error");
  m_qwServerId = qwPeerId;
  m_mapSock.erase(hSock);
  if (m_pApp) m_pApp->OnUserAdded(qwPeerId, 0);
  return true;
}

void CNNet2Tcp::FailConnection(const t_Net2TcpConn& conn) {
  // conn refers to a record that is erased below, so the handle is saved first.
  const SOCKET hSock = conn.m_hSock;
  NLogPrintf(NGetGlobalLog(), "Net2Tcp: connection lost.");
  CloseSocket(hSock);
  // RemoveUser needs m_hMain to be still set, so it runs before the main handle is cleared. A
  // connection without a peer id is found in m_mapSock instead.
  if (conn.m_qwPeerId == 0 || !RemoveUser(conn.m_qwPeerId)) {
    DropQueue(hSock);
    m_mapSock.erase(hSock);
  }
  // The handle is closed and may be reused by the system: forget it.
  if (hSock == m_hMain) {
    m_hMain = INVALID_SOCKET;
    m_bConnected = false;
    m_qwServerId = 0;
  }
}

void CNNet2Tcp::DropQueue(SOCKET hSock) {
  m_mapQueue.erase(hSock);
}

int CNNet2Tcp::SendToServer(const void* pData, uint32_t uiSize) {
  // The server id is 0 until its hello has arrived, so earlier sends are answered with 1.
  if (m_qwServerId == 0) return 1;
  return SendTo(m_qwServerId, TYPE_DATA, pData, uiSize);
}

// Returns 0 once the frame is queued, 1 for an unknown id, 2 if the data is too large, 3 if
// compression fails, 5 without a usable connection and 7 if the queue is full.
int CNNet2Tcp::SendTo(uint64_t qwId, uint16_t wType, const void* pData, uint32_t uiSize) {
  if (!IsUsable()) return 5;
  auto it = m_mapId.find(qwId);
  if (it == m_mapId.end()) return 1;
  return Send(&it->second, wType, pData, uiSize);
}

int CNNet2Tcp::Send(t_Net2TcpConn* pConn, uint16_t wType, const void* pData, uint32_t uiSize) {
  if (!IsUsable()) return 5;
  if (!pConn) return 1;
  if (uiSize + kContentHead > kBuf) return 2;
  BYTE abyContent[kBuf];
  NPutLE16(abyContent, wType);
  NPutLE16(abyContent + 2, static_cast<uint16_t>(uiSize));
  if (uiSize) std::memcpy(abyContent + kContentHead, pData, uiSize);
  return SendFrame(pConn, abyContent, uiSize + kContentHead);
}

int CNNet2Tcp::SendFrame(t_Net2TcpConn* pConn, const BYTE* pContent, uint32_t uiSize) {
  if (!IsUsable()) return 5;
  if (uiSize + kFrameHead > kBuf) return 2;
  // The head comes on top of kBuf, so Compress can be given a full kBuf bytes.
  BYTE abyFrame[kFrameHead + kBuf];
  uint32_t uiPacked = 0;
  if (!m_Lz.Compress(abyFrame + kFrameHead, kBuf, uiPacked, pContent, uiSize)) return 3;
  NPutLE32(abyFrame, NET2_PACKET_MAGIC);
  NPutLE16(abyFrame + 4, static_cast<uint16_t>(uiSize));
  NPutLE16(abyFrame + 6, static_cast<uint16_t>(uiPacked));
  return QueueFrame(pConn, abyFrame, uiPacked + kFrameHead);
}

// Copies the frame, so the caller's buffer may go. m_uiQueued has to match the entries in
// m_mapQueue: it rises here and falls when PumpSend takes a frame out.
int CNNet2Tcp::QueueFrame(t_Net2TcpConn* pConn, const BYTE* pFrame, uint32_t uiSize) {
  if (pConn->m_uiQueued >= kMaxQueued) return 7;
  m_mapQueue.emplace(pConn->m_hSock, QueuedFrame{time(nullptr), std::vector<BYTE>(pFrame, pFrame + uiSize)});
  ++pConn->m_uiQueued;
  return 0;
}

void CNNet2Tcp::SendHello(t_Net2TcpConn* pConn) {
  BYTE abyId[8];
  NPutLE64(abyId, m_qwOwnId);
  // Uses the record directly, because it has no id yet and SendTo could not find it in m_mapId.
  Send(pConn, TYPE_HELLO, abyId, sizeof abyId);
}

bool CNNet2Tcp::AddUser(uint64_t qwId, const t_Net2TcpConn& conn) {
  if (!HasMainSocket()) return false;
  t_Net2TcpConn copy = conn;  // conn may be the record being replaced
  copy.m_qwPeerId = qwId;
  m_mapId.erase(qwId);
  m_mapId.emplace(qwId, copy);
  return true;
}

// Forgets the user and its queued frames but leaves the socket open; closing it is the caller's
// task.
bool CNNet2Tcp::RemoveUser(uint64_t qwId) {
  if (!HasMainSocket()) return false;
  auto it = m_mapId.find(qwId);
  if (it == m_mapId.end()) return false;
  DropQueue(it->second.m_hSock);
  m_mapId.erase(it);
  return true;
}

void CNNet2Tcp::CloseAll() {
  for (auto* pMap : {&m_mapId, &m_mapSock})
    for (const auto& entry : *pMap)
      if (entry.second.m_hSock != m_hMain) CloseSocket(entry.second.m_hSock);
  if (m_hMain != INVALID_SOCKET) CloseSocket(m_hMain);
  m_hMain = INVALID_SOCKET;
  m_mapId.clear();
  m_mapSock.clear();
  m_mapQueue.clear();
  m_bConnected = false;
  m_qwServerId = 0;
}

void CNNet2Tcp::Close() {
  CloseAll();
  m_bInitialized = false;
}

}  // namespace qvk
