// The network system on loopback, pumped once a frame as the game pumps it:
// - blocks per second and payload bytes per second from a client to its
//   server, beside the same wire bytes through a plain socket pair sent the
//   way the engine sends them (the like-for-like limit) and beside the
//   payload alone through an unconstrained pair (the physical limit);
//   and the engine and the like-for-like pair frame by frame in turn, for
//   a ratio of the two taken under the same load on a shared machine;
// - one idle frame of a client and of a server with 8 members, each beside
//   its one system call alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "Net_CNetSys.h"
#include "Net_CNetSysData.h"

using namespace qvk;

namespace {

constexpr int kBlocksPerFrameMax = 32;
// What one frame sends stays within a peer's send pool, so nothing is lost.
constexpr int kBytesPerFrame = 48000;
// The engine's socket set-up: sends go out in steps of this many bytes, and
// the buffers are fixed at these sizes on both sides.
constexpr int kSendStep = 1400;
constexpr int kClientBuffer = 40000;
constexpr int kServerBuffer = 60000;
constexpr int kSettleFrames = 100000;

int BlocksPerFrame(size_t size) {
  int n = static_cast<int>(kBytesPerFrame / size);
  return n < 1 ? 1 : n > kBlocksPerFrameMax ? kBlocksPerFrameMax : n;
}

// A user block for the server on the wire: its head, the payload and the end code.
size_t WireBlockSize(size_t payload) {
  return sizeof(t_NNetDataUserOne) + payload + sizeof(NNETDATA_CODE);
}

int CopyMessage(SHORT, BYTE* pDst, int iCapacity, const void* pMsg, void*) {
  const auto* msg = static_cast<const std::vector<BYTE>*>(pMsg);
  if (static_cast<int>(msg->size()) > iCapacity) return 0;
  std::memcpy(pDst, msg->data(), msg->size());
  return static_cast<int>(msg->size());
}

void CountDelivery(t_NNetUserBase*, const BYTE*, int iSize, void* pContext) {
  *static_cast<long long*>(pContext) += iSize;
}

struct WinsockScope {
  WinsockScope() { NWSAStartup(); }
  ~WinsockScope() { WSACleanup(); }
};

// A network system with the bench's sizes, counting what it is handed.
struct Endpoint {
  explicit Endpoint(int iCapacity) {
    sys.Create(0, false, 0, 65534, 65536, sizeof(t_NNetUserBase), iCapacity, 99999);
    sys.SetSendFuncCall(CopyMessage, nullptr);
    sys.SetReceiveFuncCall(CountDelivery, &received);
  }
  ~Endpoint() { sys.Shutdown(); }
  CNNetSys sys;
  long long received = 0;
};

void ServerFrame(CNNetSys& server) {
  server.AcceptUsers(4);
  server.Update();
}

// A loopback server and its clients, every one connected and ready to send.
struct Net {
  explicit Net(int iClients) : server(iClients + 1) {
    server.sys.SetPort(PORT_TYPE_TCP, 0);
    server.sys.Connect(NET_SERVER1, "127.0.0.1", 0);
    server.sys.GetConnectStatus();
    server.sys.SetSendOkFlg(1, NETUSER_TO_ALL);
    for (int i = 0; i < iClients; ++i) {
      clients.push_back(std::make_unique<Endpoint>(iClients + 1));
      CNNetSys& client = clients.back()->sys;
      client.SetPort(PORT_TYPE_TCP, server.sys.GetPort(PORT_TYPE_TCP));
      client.Connect(NET_CLIENT, "127.0.0.1", 0);
      for (int f = 0; f < kSettleFrames && client.GetNetType() != NET_CLIENT; ++f) {
        ServerFrame(server.sys);
        client.GetConnectStatus();
      }
      client.SetSendOkFlg(1, NETUSER_TO_ALL);
    }
    // Lets the announcements and send-ok flags settle on every side.
    for (int f = 0; f < 100; ++f) Frame();
  }
  // True when every client is connected; otherwise the benchmark is skipped.
  bool Ready(benchmark::State& state) const {
    bool ready = server.sys.GetUserNum() == static_cast<int>(clients.size()) + 1;
    for (const auto& c : clients) ready = ready && c->sys.GetNetType() == NET_CLIENT;
    if (!ready) state.SkipWithError("the clients did not connect");
    return ready;
  }
  void Frame() {
    for (auto& c : clients) c->sys.Update();
    ServerFrame(server.sys);
  }
  WinsockScope winsock;
  Endpoint server;
  std::vector<std::unique_ptr<Endpoint>> clients;
};

void SetPayloadFigures(benchmark::State& state, int blocks, long long payloadBytes) {
  state.SetItemsProcessed(state.iterations() * blocks);
  state.SetBytesProcessed(payloadBytes);
}

// One client sending blocks of the benchmark's size to its server.
struct EngineSender {
  explicit EngineSender(size_t payload) : msg(payload, 0x5A), blocks(BlocksPerFrame(payload)) {}
  bool Ready(benchmark::State& state) const { return net.Ready(state); }
  // The frame's blocks, then one frame of every side.
  void Frame() {
    CNNetSys& client = net.clients[0]->sys;
    for (int i = 0; i < blocks; ++i) client.SendData(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, &msg);
    net.Frame();
  }
  long long Delivered() const { return net.server.received; }
  Net net{1};
  std::vector<BYTE> msg;
  int blocks;
};

void NetSysBlocks(benchmark::State& state) {
  EngineSender engine(static_cast<size_t>(state.range(0)));
  if (!engine.Ready(state)) return;
  for (auto _ : state) engine.Frame();
  SetPayloadFigures(state, engine.blocks, engine.Delivered());
}
BENCHMARK(NetSysBlocks)->Arg(64)->Arg(1024)->Arg(8192)->Arg(32768)->UseRealTime();

// A connected pair of non-blocking loopback sockets; with buffer sizes given,
// the engine's options are set on the client before it connects and on the
// listener before it listens, from which the accepted socket takes them.
struct PlainPair {
  PlainPair(int iClientBuffer, int iServerBuffer) {
    SOCKET l = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (iClientBuffer) SetBuffers(c, iClientBuffer);
    if (iServerBuffer) SetBuffers(l, iServerBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(l, 1);
    int len = sizeof a;
    getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
    connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    s = accept(l, nullptr, nullptr);
    closesocket(l);
    ULONG on = 1;
    ioctlsocket(c, FIONBIO, &on);
    ioctlsocket(s, FIONBIO, &on);
  }
  ~PlainPair() {
    closesocket(c);
    closesocket(s);
  }
  // The engine's socket options: fixed buffer sizes and Nagle off.
  static void SetBuffers(SOCKET sock, int size) {
    setsockopt(sock, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
    const DWORD noDelay = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
  }
  // Takes whatever has arrived.
  void Drain() {
    int n;
    while ((n = recv(s, sink.data(), static_cast<int>(sink.size()), 0)) > 0) received += n;
  }
  // Sends all of the bytes, at most `step` a call, draining the other side
  // whenever the socket takes nothing.
  void SendAll(const char* p, int size, int step) {
    for (int off = 0; off < size;) {
      const int n = send(c, p + off, size - off < step ? size - off : step, 0);
      if (n > 0)
        off += n;
      else
        Drain();
    }
  }
  WinsockScope winsock;
  SOCKET c;
  SOCKET s;
  std::vector<char> sink = std::vector<char>(65536);
  long long received = 0;
};

// The limit for the engine: its wire bytes for each block (head, payload,
// end code), sent a block at a time in its steps, with its socket options.
struct LikeForLikeSender {
  explicit LikeForLikeSender(size_t iPayload)
      : payload(iPayload), block(WireBlockSize(iPayload), 0x5A), blocks(BlocksPerFrame(iPayload)) {}
  void Frame() {
    for (int i = 0; i < blocks; ++i) pair.SendAll(block.data(), static_cast<int>(block.size()), kSendStep);
    pair.Drain();
  }
  // Whole blocks delivered, counted as their payload.
  long long Delivered() const {
    return pair.received / static_cast<long long>(block.size()) * static_cast<long long>(payload);
  }
  PlainPair pair{kClientBuffer, kServerBuffer};
  size_t payload;
  std::vector<char> block;
  int blocks;
};

void PlainSocketsLikeEngine(benchmark::State& state) {
  LikeForLikeSender plain(static_cast<size_t>(state.range(0)));
  for (auto _ : state) plain.Frame();
  SetPayloadFigures(state, plain.blocks, plain.Delivered());
}
BENCHMARK(PlainSocketsLikeEngine)->Arg(64)->Arg(1024)->Arg(8192)->Arg(32768)->UseRealTime();

// The two above frame by frame in turn, each timed on its own: the load of a
// shared machine changes over seconds and would otherwise fall on one of
// them only. Reports each one's payload throughput and the engine's share
// of the pair's ("ratio").
void NetSysVersusLikeForLike(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  EngineSender engine(static_cast<size_t>(state.range(0)));
  if (!engine.Ready(state)) return;
  LikeForLikeSender plain(static_cast<size_t>(state.range(0)));
  Clock::duration engineTime{};
  Clock::duration plainTime{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    engine.Frame();
    const Clock::time_point t1 = Clock::now();
    plain.Frame();
    engineTime += t1 - t0;
    plainTime += Clock::now() - t1;
  }
  const double engineRate = engine.Delivered() / std::chrono::duration<double>(engineTime).count();
  const double plainRate = plain.Delivered() / std::chrono::duration<double>(plainTime).count();
  state.counters["engine_B/s"] = engineRate;
  state.counters["plain_B/s"] = plainRate;
  state.counters["ratio"] = engineRate / plainRate;
}
BENCHMARK(NetSysVersusLikeForLike)->Arg(64)->Arg(1024)->Arg(8192)->Arg(32768)->UseRealTime();

// The physical limit: the payload alone through a pair with the system's
// default buffers, each block in one call.
void PlainSockets(benchmark::State& state) {
  PlainPair pair(0, 0);
  std::vector<char> msg(static_cast<size_t>(state.range(0)), 0x5A);
  const int blocks = BlocksPerFrame(msg.size());
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i)
      pair.SendAll(msg.data(), static_cast<int>(msg.size()), static_cast<int>(msg.size()));
    pair.Drain();
  }
  SetPayloadFigures(state, blocks, pair.received);
}
BENCHMARK(PlainSockets)->Arg(64)->Arg(1024)->Arg(8192)->Arg(32768)->UseRealTime();

// The floor of an idle client frame: its one call, a receive on a connected
// socket with nothing waiting, alone.
void PlainIdleReceive(benchmark::State& state) {
  PlainPair pair(kClientBuffer, kServerBuffer);
  char buf[1024];
  for (auto _ : state) benchmark::DoNotOptimize(recv(pair.c, buf, sizeof buf, 0));
}
BENCHMARK(PlainIdleReceive);

// The floor of an idle server frame with 8 members: its one call, a
// zero-time select of nine idle sockets (there: the listening socket and the
// members), alone.
void PlainIdleSelect9(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainPair>> pairs;
  for (int i = 0; i < 5; ++i) pairs.push_back(std::make_unique<PlainPair>(kClientBuffer, kServerBuffer));
  const timeval now{0, 0};
  for (auto _ : state) {
    fd_set ready;
    FD_ZERO(&ready);
    for (const auto& p : pairs) {
      FD_SET(p->s, &ready);
      FD_SET(p->c, &ready);
    }
    FD_CLR(pairs[0]->c, &ready);
    benchmark::DoNotOptimize(select(0, &ready, nullptr, nullptr, &now));
  }
}
BENCHMARK(PlainIdleSelect9);

// One frame of a connected client with nothing to send or receive.
void NetSysIdleClientFrame(benchmark::State& state) {
  Net net(1);
  if (!net.Ready(state)) return;
  CNNetSys& client = net.clients[0]->sys;
  for (auto _ : state) client.Update();
}
BENCHMARK(NetSysIdleClientFrame);

// One frame of a server with 8 connected members and no traffic: the
// look for new connections and the update.
void NetSysIdleServerFrame8(benchmark::State& state) {
  Net net(8);
  if (!net.Ready(state)) return;
  for (auto _ : state) ServerFrame(net.server.sys);
}
BENCHMARK(NetSysIdleServerFrame8);

}  // namespace
