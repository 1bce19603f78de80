// Blocks per second and bytes per second through a loopback client and
// server of the network system, pumped once a frame as the game pumps them,
// beside the same bytes through a plain pair of non-blocking sockets.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Net_CNetSys.h"

using namespace qvk;

namespace {

constexpr int kBlocksPerFrameMax = 32;
// What one frame sends stays within a peer's send pool, so nothing is lost.
constexpr int kBytesPerFrame = 48000;

int BlocksPerFrame(size_t size) {
  int n = static_cast<int>(kBytesPerFrame / size);
  return n < 1 ? 1 : n > kBlocksPerFrameMax ? kBlocksPerFrameMax : n;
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

struct Link {
  Link() {
    NWSAStartup();
    for (CNNetSys* sys : {&server, &client}) {
      sys->Create(0, false, 0, 65534, 65536, sizeof(t_NNetUserBase), 4, 99999);
      sys->SetSendFuncCall(CopyMessage, nullptr);
    }
    server.SetReceiveFuncCall(CountDelivery, &received);
    client.SetReceiveFuncCall(CountDelivery, &ignored);
    server.SetPort(PORT_TYPE_TCP, 0);
    server.Connect(NET_SERVER1, "127.0.0.1", 0);
    server.GetConnectStatus();
    server.SetSendOkFlg(1, NETUSER_TO_ALL);
    client.SetPort(PORT_TYPE_TCP, server.GetPort(PORT_TYPE_TCP));
    client.Connect(NET_CLIENT, "127.0.0.1", 0);
    for (int i = 0; i < 100000 && client.GetNetType() != NET_CLIENT; ++i) {
      server.AcceptUsers(4);
      server.Update();
      client.GetConnectStatus();
    }
    client.SetSendOkFlg(1, NETUSER_TO_ALL);
  }
  ~Link() {
    client.Shutdown();
    server.Shutdown();
    WSACleanup();
  }
  void Frame() {
    client.Update();
    server.AcceptUsers(4);
    server.Update();
  }
  CNNetSys server;
  CNNetSys client;
  long long received = 0;
  long long ignored = 0;
};

void NetSysBlocks(benchmark::State& state) {
  Link link;
  std::vector<BYTE> msg(static_cast<size_t>(state.range(0)), 0x5A);
  long long sent = 0;
  int blocks = BlocksPerFrame(msg.size());
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i) link.client.SendData(NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, &msg);
    sent += blocks * static_cast<long long>(msg.size());
    link.Frame();
  }
  for (int i = 0; i < 100000 && link.received < sent; ++i) link.Frame();
  state.SetItemsProcessed(state.iterations() * blocks);
  state.SetBytesProcessed(link.received);
}
BENCHMARK(NetSysBlocks)->Arg(64)->Arg(1024)->Arg(8192)->Arg(32768)->UseRealTime();

// The limit: the same bytes through two plain non-blocking sockets.
void PlainSockets(benchmark::State& state) {
  NWSAStartup();
  SOCKET l = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(l, 1);
  int len = sizeof a;
  getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
  SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
  SOCKET s = accept(l, nullptr, nullptr);
  ULONG on = 1;
  ioctlsocket(c, FIONBIO, &on);
  ioctlsocket(s, FIONBIO, &on);
  std::vector<char> msg(static_cast<size_t>(state.range(0)), 0x5A);
  std::vector<char> sink(65536);
  long long sent = 0, received = 0;
  int blocks = BlocksPerFrame(msg.size());
  auto drain = [&] {
    int n;
    while ((n = recv(s, sink.data(), static_cast<int>(sink.size()), 0)) > 0) received += n;
  };
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i) {
      int off = 0;
      while (off < static_cast<int>(msg.size())) {
        int n = send(c, msg.data() + off, static_cast<int>(msg.size()) - off, 0);
        if (n > 0)
          off += n;
        else
          drain();
      }
      sent += static_cast<long long>(msg.size());
    }
    drain();
  }
  for (int i = 0; i < 100000 && received < sent; ++i) drain();
  state.SetItemsProcessed(state.iterations() * blocks);
  state.SetBytesProcessed(received);
  closesocket(c);
  closesocket(s);
  closesocket(l);
  WSACleanup();
}
BENCHMARK(PlainSockets)->Arg(64)->Arg(1024)->Arg(8192)->Arg(32768)->UseRealTime();

}  // namespace
