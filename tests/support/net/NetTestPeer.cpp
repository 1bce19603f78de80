#include "net/NetTestPeer.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "Net_CBaseSock.h"

using namespace qvk;

namespace nettest {
namespace {

constexpr int kWaitSeconds = 5;

// Winsock ignores the first argument of select. A pending connection on a listening socket and a
// close by the peer count as readable too; a timeout (0) or an error (-1) gives false.
bool WaitReadable(SOCKET s, int seconds) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval t{seconds, 0};
  return select(0, &set, nullptr, nullptr, &t) == 1;
}

// Runs before the callers write their sender fields, so nothing Init puts in the head can replace
// those. endOfs is the byte offset of the end code within the block.
void FinishHead(std::vector<BYTE>& block, SHORT id, int endOfs) {
  auto* pHead = reinterpret_cast<t_NNetDataHead*>(block.data());
  pHead->Init(id);
  pHead->m_ushSize = static_cast<WORD>(block.size());
  pHead->SetEndCode(endOfs, static_cast<int>(block.size()));
}

// pMsg is the vector whose address Endpoint::Send or SendTo handed over. A message larger than the
// capacity writes nothing and returns 0.
int SendMessage(SHORT, BYTE* pDst, int iCapacity, const void* pMsg, void*) {
  const auto* msg = static_cast<const std::vector<BYTE>*>(pMsg);
  if (static_cast<int>(msg->size()) > iCapacity) return 0;
  if (!msg->empty()) std::memcpy(pDst, msg->data(), msg->size());
  return static_cast<int>(msg->size());
}

// The bytes are copied, so a delivery outlives pData. Skipping the own user keeps an echoing
// endpoint from answering its own broadcasts without end.
void Record(t_NNetUserBase* pSender, const BYTE* pData, int iSize, void* pContext) {
  auto* ep = static_cast<Endpoint*>(pContext);
  ep->received.push_back({pSender->GetNetUID(), std::vector<BYTE>(pData, pData + iSize)});
  if (ep->echoBack && pSender != ep->sys.GetMyUser()) ep->Send(NETUSER_TO_ALL, ep->received.back().data);
}

void CountClose(t_NNetUserBase*, void* pContext) {
  ++static_cast<Endpoint*>(pContext)->closeCalls;
}

}  // namespace

WinsockSession::WinsockSession() {
  NWSAStartup();
}
WinsockSession::~WinsockSession() {
  WSACleanup();
}

// Port 0 in the zeroed address lets the system pick a free port, which getsockname then reads
// back. The caller closes the socket.
SOCKET ListenLoopback(int& port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(s, 4);
  int len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return s;
}

RawServer::RawServer() {
  listen_ = ListenLoopback(port_);
}

RawServer::~RawServer() {
  CloseConnection();
  closesocket(listen_);
}

bool RawServer::Accept() {
  if (!WaitReadable(listen_, kWaitSeconds)) return false;
  conn_ = accept(listen_, nullptr, nullptr);
  return conn_ != INVALID_SOCKET;
}

// Empty input succeeds without touching the socket; a partial send counts as failure.
bool RawServer::Send(const std::vector<BYTE>& bytes) {
  return bytes.empty() || send(conn_, reinterpret_cast<const char*>(bytes.data()),
                               static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
}

// Ends after one second of silence, a close or an error, so a call on a connection left open takes
// at least that second.
std::vector<BYTE> RawServer::Receive() {
  std::vector<BYTE> got;
  char buf[4096];
  while (WaitReadable(conn_, 1)) {
    int n = recv(conn_, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.insert(got.end(), buf, buf + n);
  }
  return got;
}

void RawServer::CloseConnection() {
  if (conn_ != INVALID_SOCKET) closesocket(conn_);
  conn_ = INVALID_SOCKET;
}

t_NNetDataAddUserOne Entry(DWORD sock, DWORD uid, BYTE kind, BYTE sendOk) {
  t_NNetDataAddUserOne one{};
  one.m_Sock = sock;
  one.m_tyNetUID = uid;
  one.m_ulAddr = inet_addr("127.0.0.1");
  one.m_ushTcpPort = 40000;
  one.m_tySysType = kind;
  one.m_bySendOkFlg = sendOk;
  return one;
}

// The end code follows the entries: with two of them it lies at 40 + 20 * 2 = 80.
std::vector<BYTE> PeerList(DWORD sockTo, const std::vector<t_NNetDataAddUserOne>& entries) {
  int n = static_cast<int>(entries.size());
  std::vector<BYTE> block(static_cast<size_t>(t_NNetDataAddUserList::SizeFor(n)), 0);
  auto* pList = reinterpret_cast<t_NNetDataAddUserList*>(block.data());
  pList->m_dwNum = static_cast<DWORD>(n);
  pList->m_SockTo = sockTo;
  if (n > 0) std::memcpy(pList->GetEntries(), entries.data(), entries.size() * sizeof(t_NNetDataAddUserOne));
  FinishHead(block, DATA_ID_ADD_USER_LIST, 40 + 20 * n);
  return block;
}

// The 4 extra bytes hold the end code: 10 data bytes put it 10 past the header. Sizes are stored
// as WORD, so the whole block must stay below 65536 bytes.
std::vector<BYTE> UserOne(SHORT senderNo, DWORD senderUid, SHORT addressed, const std::vector<BYTE>& data) {
  std::vector<BYTE> block(sizeof(t_NNetDataUserOne) + data.size() + 4, 0);
  auto* pOne = reinterpret_cast<t_NNetDataUserOne*>(block.data());
  if (!data.empty()) std::memcpy(block.data() + sizeof(t_NNetDataUserOne), data.data(), data.size());
  FinishHead(block, DATA_ID_USER_ONE, static_cast<int>(sizeof(t_NNetDataUserOne) + data.size()));
  pOne->m_Head.m_tySendNetUserNo = senderNo;
  pOne->m_Head.m_tySendNetUID = senderUid;
  pOne->m_tySendFlg = SEND_FLG_DIRECT_LOOSE;
  pOne->m_tySendNetUserNo = addressed;
  pOne->m_tyToUserNo = -1;
  pOne->m_Cont.m_tySendNetUserNo = senderNo;
  pOne->m_Cont.m_tySendNetUID = senderUid;
  pOne->m_Cont.m_ushUserBufSize = static_cast<WORD>(data.size());
  return block;
}

std::vector<BYTE> SendOkFlg(SHORT no, DWORD uid, BYTE flag) {
  std::vector<BYTE> block(sizeof(t_NNetDataSendOkFlg), 0);
  FinishHead(block, DATA_ID_SET_SENDOKFLG, offsetof(t_NNetDataSendOkFlg, m_abyEndCode));
  auto* pFlg = reinterpret_cast<t_NNetDataSendOkFlg*>(block.data());
  pFlg->m_Head.m_tySendNetUserNo = no;
  pFlg->m_Head.m_tySendNetUID = uid;
  pFlg->m_tyNetUID = uid;
  pFlg->m_tyNetUserNo = no;
  pFlg->m_byFlg = flag;
  return block;
}

// The system keeps this object's address as callback context, so an endpoint must stay where it
// was built.
Endpoint::Endpoint(int userNumMax, int userBufSize, int recvSize) {
  sys.Create(0, false, 0, userBufSize, recvSize, sizeof(t_NNetUserBase), userNumMax, 65535);
  sys.SetSendFuncCall(SendMessage, nullptr);
  sys.SetReceiveFuncCall(Record, this);
  sys.SetNetCloseFuncCall(CountClose, this);
}

Endpoint::~Endpoint() {
  sys.Shutdown();
}

void Endpoint::Send(SHORT to, const std::vector<BYTE>& data, BYTE flags) {
  sys.SendData(to, flags, &data);
}

void Endpoint::SendTo(const std::vector<t_NNetUserBase*>& users, const std::vector<BYTE>& data) {
  sys.SendDataAll(users.data(), static_cast<int>(users.size()), SEND_FLG_DIRECT_LOOSE, &data);
}

// True means the attempt began; it may still be in progress, and Pump then brings lastStatus up to
// date.
bool Endpoint::StartClient(int port, DWORD options) {
  sys.SetPort(PORT_TYPE_TCP, port);
  return sys.Connect(NET_CLIENT, "127.0.0.1", options) == 1;
}

bool Endpoint::StartServer(int type) {
  sys.SetPort(PORT_TYPE_TCP, 0);
  if (sys.Connect(type, "127.0.0.1", 0) != 1) return false;
  lastStatus = sys.GetConnectStatus();
  return lastStatus == NET_RESULT_DONE;
}

// A frame spent connecting just polls the status; accepting and receiving start on a later one.
void Endpoint::Pump() {
  if (sys.IsNetConnectting()) {
    lastStatus = sys.GetConnectStatus();
    return;
  }
  if (sys.IsServer()) sys.AcceptUsers(4);
  sys.Update();
}

bool PumpUntil(std::initializer_list<Endpoint*> endpoints, const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    for (Endpoint* ep : endpoints) ep->Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

}  // namespace nettest
