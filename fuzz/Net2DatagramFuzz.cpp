// Fuzz target: datagrams from a Net2 chat server (compressed messages: data,
// acknowledgements, hellos) read by the client's reliable-UDP transport. The
// input is a run of datagrams, each behind a 2-byte little-endian length,
// sent by a loopback peer to the port the client greeted it from.
#include <winsock2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Net_CNet2UdpMsg.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"
#include "support/LoopbackPeer.h"
#include "support/Net2Sink.h"

namespace {

constexpr uint64_t kClientId = 0x0000000100000002ull;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const fuzzsupport::LoopbackPeer server(SOCK_DGRAM);
  fuzzsupport::Net2Sink app(qvk::t_Net2Datagram::kMax);
  qvk::CNNet2UdpMsg udp;
  if (!udp.Init(kClientId, 65536)) std::abort();
  udp.SetApp(&app);
  if (!udp.Start("127.0.0.1", server.Port(), kClientId)) return 0;
  const sockaddr_in client = server.ReceiveFrom();  // its hello
  for (const std::vector<uint8_t>& datagram : fuzzsupport::SplitMessages(data, size))
    server.SendTo(client, datagram);
  for (int i = 0; i < 4; ++i) udp.Update();
  udp.Term();
  server.Drain();
  return 0;
}
