// Chat lines per second through the chat client, over its reliable UDP link
// and over its TCP link, to a loopback server made of the engine's own parts
// that answers every line as delivered; beside them the same bytes through a
// plain pair of UDP sockets; and one idle frame of the client on either
// link. Every round tops the lines in flight up to a window, pumps each side
// once as a game frame would, and counts the lines whose answer came back.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Cht_CNetChatCl.h"
#include "Net_CBaseSock.h"
#include "Net_CBaseSockEx.h"
#include "Net_CNet2UdpMsg.h"
#include "Net_NNet2Wire.h"
#include "Sys_CNLzComp2.h"

using namespace qvk;

namespace {

constexpr uint64_t kClientId = 0x00000042000000A1ull;
constexpr uint64_t kServerId = 0x5001;
// The TCP link queues at most 32 frames, so more in flight would only fail.
constexpr size_t kWindow = 32;
constexpr int kSettleRounds = 200000;
constexpr uint32_t kResultSize = 10;
constexpr uint32_t kDelivered = 11;
constexpr uint32_t kUdpPool = 65536;
const std::u16string kSender = u"Wanderer";

// Printable units from a fixed generator: compresses like talk, not like
// one letter repeated.
std::u16string LineText(size_t units) {
  std::u16string text(units, u' ');
  uint32_t seed = 12345;
  for (char16_t& unit : text) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t pick = (seed >> 16) % 40;
    unit = pick < 26   ? static_cast<char16_t>(u'a' + pick)
           : pick < 34 ? u' '
                       : static_cast<char16_t>(0x3042 + pick);
  }
  return text;
}

// A line on the wire: a 31-byte head, then sender, target and text, each
// ended by a 0 unit.
size_t LineSize(size_t textUnits) {
  return 31 + 2 * (kSender.size() + 1 + 1 + textUnits + 1);
}

// The server's answer to a chat line: delivered, the target name kept.
bool AnswerTo(const BYTE* pLine, uint32_t uiSize, BYTE (&answer)[kResultSize]) {
  if (uiSize < 13 || pLine[0] != CNNetChatCL::MSG_CHAT) return false;
  answer[0] = CNNetChatCL::MSG_RESULT;
  std::memcpy(answer + 1, pLine + 9, 4);
  NPutLE32(answer + 5, kDelivered);
  answer[9] = 0;
  return true;
}

struct WinsockScope {
  WinsockScope() { NWSAStartup(); }
  ~WinsockScope() { WSACleanup(); }
};

// What a server took in.
struct LineCount {
  long long m_llLines = 0;
  long long m_llBytes = 0;
};

// The reliable UDP transport in its server role, on an ephemeral port.
class UdpTransport : public CNNet2UdpMsg {
 public:
  int Port() const {
    sockaddr_in addr{};
    int len = sizeof addr;
    return getsockname(m_hSock, reinterpret_cast<sockaddr*>(&addr), &len) == 0 ? ntohs(addr.sin_port) : 0;
  }
};

class UdpChatServer : public CNNet2App {
 public:
  UdpChatServer() {
    if (!m_Udp.Init(kServerId, kUdpPool)) return;
    m_Udp.SetApp(this);
    try {
      m_Udp.Open(0);
    } catch (int) {
    }
  }
  bool IsOpen() const { return m_Udp.IsOpen(); }
  t_NetChatServer Entry() const { return t_NetChatServer{{127, 0, 0, 1}, m_Udp.Port(), 0}; }
  bool HasClient() const { return m_bClient; }
  void Pump() { m_Udp.Update(); }
  const LineCount& Count() const { return m_Count; }

  int OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize) override {
    BYTE answer[kResultSize];
    if (!AnswerTo(static_cast<const BYTE*>(pData), uiSize, answer)) return 1;
    // Not taken when the answer cannot go out: the client sends the line again.
    if (m_Udp.SendReliable(qwPeerId, answer, kResultSize) != 0) return 0;
    ++m_Count.m_llLines;
    m_Count.m_llBytes += uiSize;
    return 1;
  }
  int OnUserAdded(uint64_t, uint32_t) override {
    m_bClient = true;
    return 1;
  }

 private:
  UdpTransport m_Udp;
  bool m_bClient = false;
  LineCount m_Count;
};

// A TCP chat server: an engine listening socket, one connection, and the
// Net2 frames written and read here.
class TcpChatServer {
 public:
  TcpChatServer() {
    constexpr DWORD kFlags = CNBaseSockEx::SOCKTYPE_SERVER | CNBaseSockEx::SOCKTYPE_TCP |
                             CNBaseSockEx::SOCKTYPE_LISTEN | CNBaseSockEx::SOCKTYPE_NONBLOCK;
    if (m_Listen.Create(kFlags, "127.0.0.1", &m_iPort, 4) != 1) m_iPort = 0;
  }
  ~TcpChatServer() {
    if (m_hConn != INVALID_SOCKET) m_Listen.CloseClient(m_hConn);
    m_Listen.Close();
  }
  TcpChatServer(const TcpChatServer&) = delete;
  TcpChatServer& operator=(const TcpChatServer&) = delete;

  bool IsOpen() const { return m_iPort != 0; }
  t_NetChatServer Entry() const { return t_NetChatServer{{127, 0, 0, 1}, 0, m_iPort}; }
  bool HasClient() const { return m_bClient; }
  void Pump() {
    Accept();
    Read();
    Write();
  }
  const LineCount& Count() const { return m_Count; }

 private:
  void Accept() {
    if (m_hConn != INVALID_SOCKET || m_Listen.Accept(&m_hConn, nullptr) != 1) return;
    ULONG nonBlocking = 1;
    ioctlsocket(m_hConn, FIONBIO, &nonBlocking);
    BYTE id[8];
    NPutLE64(id, kServerId);
    Queue(CNNet2Tcp::TYPE_HELLO, id, sizeof id);
  }
  void Queue(uint16_t wType, const BYTE* pPayload, uint32_t uiSize) {
    BYTE content[t_Net2TcpConn::kBufSize];
    NPutLE16(content, wType);
    NPutLE16(content + 2, static_cast<uint16_t>(uiSize));
    std::memcpy(content + CNNet2Tcp::kContentHead, pPayload, uiSize);
    BYTE frame[CNNet2Tcp::kFrameHead + t_Net2TcpConn::kBufSize];
    uint32_t uiPacked = 0;
    if (!m_Lz.Compress(frame + CNNet2Tcp::kFrameHead, t_Net2TcpConn::kBufSize, uiPacked, content,
                       uiSize + CNNet2Tcp::kContentHead))
      return;
    NPutLE32(frame, NET2_PACKET_MAGIC);
    NPutLE16(frame + 4, static_cast<uint16_t>(uiSize + CNNet2Tcp::kContentHead));
    NPutLE16(frame + 6, static_cast<uint16_t>(uiPacked));
    m_Out.insert(m_Out.end(), frame, frame + CNNet2Tcp::kFrameHead + uiPacked);
  }
  void Read() {
    if (m_hConn == INVALID_SOCKET) return;
    BYTE buf[16384];
    const int n = m_Listen.RecvFrom(m_hConn, buf, sizeof buf);
    if (n > 0) m_In.insert(m_In.end(), buf, buf + n);
    size_t off = 0;
    while (m_In.size() - off >= CNNet2Tcp::kFrameHead) {
      const BYTE* pFrame = m_In.data() + off;
      const uint32_t uiPacked = NGetLE16(pFrame + 6);
      if (m_In.size() - off < CNNet2Tcp::kFrameHead + uiPacked) break;
      Handle(pFrame, uiPacked);
      off += CNNet2Tcp::kFrameHead + uiPacked;
    }
    m_In.erase(m_In.begin(), m_In.begin() + static_cast<std::ptrdiff_t>(off));
  }
  void Handle(const BYTE* pFrame, uint32_t uiPacked) {
    BYTE content[t_Net2TcpConn::kBufSize];
    uint32_t uiSize = 0;
    if (NGetLE32(pFrame) != NET2_PACKET_MAGIC ||
        !m_Lz.Decompress(content, sizeof content, uiSize, pFrame + CNNet2Tcp::kFrameHead, uiPacked) ||
        uiSize < CNNet2Tcp::kContentHead)
      return;
    const uint16_t wType = NGetLE16(content);
    const uint32_t uiPayload = uiSize - CNNet2Tcp::kContentHead;
    BYTE answer[kResultSize];
    if (wType == CNNet2Tcp::TYPE_HELLO) m_bClient = true;
    if (wType != CNNet2Tcp::TYPE_DATA || !AnswerTo(content + CNNet2Tcp::kContentHead, uiPayload, answer))
      return;
    Queue(CNNet2Tcp::TYPE_DATA, answer, kResultSize);
    ++m_Count.m_llLines;
    m_Count.m_llBytes += uiPayload;
  }
  void Write() {
    if (m_hConn == INVALID_SOCKET || m_Out.empty()) return;
    const int n =
        send(m_hConn, reinterpret_cast<const char*>(m_Out.data()), static_cast<int>(m_Out.size()), 0);
    if (n > 0) m_Out.erase(m_Out.begin(), m_Out.begin() + n);
  }

  CNBaseSockEx m_Listen;
  int m_iPort = 0;
  SOCKET m_hConn = INVALID_SOCKET;
  std::vector<BYTE> m_In;
  std::vector<BYTE> m_Out;
  CNLzComp2 m_Lz;
  bool m_bClient = false;
  LineCount m_Count;
};

// Takes every record waiting; counts the delivered lines and the others.
void PopAll(CNNetChatCL& client, long long& delivered, long long& other) {
  for (int r; (r = client.PopMessage(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr)) != 0;)
    ++(r == 1 ? delivered : other);
}

void Report(benchmark::State& state, long long delivered, size_t lineSize) {
  state.SetItemsProcessed(delivered);
  state.SetBytesProcessed(delivered * static_cast<long long>(lineSize));
  state.counters["lines_per_round"] =
      benchmark::Counter(static_cast<double>(delivered) / static_cast<double>(state.iterations()));
}

// A loopback server of one kind and a chat client.
template <class Server>
struct ChatSession {
  // Connects the client; false (the benchmark skipped) when it does not come up.
  bool Connect(benchmark::State& state, uint32_t dwMode) {
    if (!server.IsOpen() || !client.Initialize(t_NetChatInit{nullptr, 1})) {
      state.SkipWithError("loopback chat server or client did not open");
      return false;
    }
    const t_NetChatServer entry = server.Entry();
    const bool bStarted = client.Connect(&entry, 1, kClientId, dwMode);
    auto ready = [&] { return client.GetState() == CNNetChatCL::STATE_CONNECTED && server.HasClient(); };
    for (int i = 0; bStarted && i < kSettleRounds && !ready(); ++i) {
      server.Pump();
      client.Update();
    }
    if (ready()) return true;
    client.Terminate();
    state.SkipWithError("the chat client did not connect");
    return false;
  }
  WinsockScope winsock;
  Server server;
  CNNetChatCL client;
};

template <class Server>
void ChatLines(benchmark::State& state, uint32_t dwMode) {
  ChatSession<Server> session;
  if (!session.Connect(state, dwMode)) return;
  Server& server = session.server;
  CNNetChatCL& client = session.client;
  const std::u16string text = LineText(static_cast<size_t>(state.range(0)));
  long long delivered = 0, other = 0, ignored = 0;
  auto round = [&] {
    server.Pump();
    client.Update();
  };
  for (auto _ : state) {
    while (client.GetPendingCount() < kWindow &&
           client.SendChat(1, text.c_str(), kSender.c_str(), nullptr, 0, 0)) {
    }
    round();
    PopAll(client, delivered, other);
  }
  for (int i = 0; i < kSettleRounds && client.GetPendingCount() > 0; ++i) {
    round();
    PopAll(client, ignored, ignored);
  }
  const LineCount& count = server.Count();
  Report(state, delivered, count.m_llLines ? static_cast<size_t>(count.m_llBytes / count.m_llLines) : 0);
  if (other) state.counters["not_delivered"] = benchmark::Counter(static_cast<double>(other));
  client.Terminate();
}

void ChatLinesUdp(benchmark::State& state) {
  ChatLines<UdpChatServer>(state, CNNetChatCL::MODE_UDP);
}
BENCHMARK(ChatLinesUdp)->Arg(16)->Arg(64)->Arg(200)->UseRealTime();

void ChatLinesTcp(benchmark::State& state) {
  ChatLines<TcpChatServer>(state, CNNetChatCL::MODE_TCP);
}
BENCHMARK(ChatLinesTcp)->Arg(16)->Arg(64)->Arg(200)->UseRealTime();

// One frame of a connected chat client with nothing to send or receive.
template <class Server>
void ChatIdleFrame(benchmark::State& state, uint32_t dwMode) {
  ChatSession<Server> session;
  if (!session.Connect(state, dwMode)) return;
  for (auto _ : state) session.client.Update();
  session.client.Terminate();
}

void ChatIdleFrameUdp(benchmark::State& state) {
  ChatIdleFrame<UdpChatServer>(state, CNNetChatCL::MODE_UDP);
}
BENCHMARK(ChatIdleFrameUdp);

void ChatIdleFrameTcp(benchmark::State& state) {
  ChatIdleFrame<TcpChatServer>(state, CNNetChatCL::MODE_TCP);
}
BENCHMARK(ChatIdleFrameTcp);

SOCKET OpenLoopbackUdp(sockaddr_in& addr) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  addr = sockaddr_in{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = inet_addr("127.0.0.1");
  int len = sizeof addr;
  ULONG nonBlocking = 1;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  ioctlsocket(s, FIONBIO, &nonBlocking);
  return s;
}

// The limit: a line-sized datagram out and an answer-sized one back, the same
// window, each side drained once a round.
void PlainUdpPair(benchmark::State& state) {
  WinsockScope winsock;
  sockaddr_in clientAddr, serverAddr;
  SOCKET client = OpenLoopbackUdp(clientAddr);
  SOCKET server = OpenLoopbackUdp(serverAddr);
  const size_t lineSize = LineSize(static_cast<size_t>(state.range(0)));
  std::vector<char> line(lineSize, 0x5A);
  char answer[kResultSize] = {};
  char buf[2048];
  size_t inFlight = 0;
  long long delivered = 0;
  auto drainServer = [&] {
    sockaddr_in from{};
    int len = sizeof from;
    while (recvfrom(server, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len) > 0)
      sendto(server, answer, kResultSize, 0, reinterpret_cast<sockaddr*>(&from), len);
  };
  auto drainClient = [&] {
    for (; recv(client, buf, sizeof buf, 0) > 0; --inFlight) ++delivered;
  };
  for (auto _ : state) {
    for (; inFlight < kWindow; ++inFlight)
      if (sendto(client, line.data(), static_cast<int>(lineSize), 0, reinterpret_cast<sockaddr*>(&serverAddr),
                 sizeof serverAddr) <= 0)
        break;
    drainServer();
    drainClient();
  }
  Report(state, delivered, lineSize);
  closesocket(client);
  closesocket(server);
}
BENCHMARK(PlainUdpPair)->Arg(16)->Arg(64)->Arg(200)->UseRealTime();

}  // namespace
