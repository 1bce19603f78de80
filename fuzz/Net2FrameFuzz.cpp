// Fuzz target: a Net2 chat server's TCP stream (frames of LZ2-compressed
// content, hellos and data) read by the client's TCP transport from a
// loopback peer that writes the input and stays connected.
#include <winsock2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Net_CNet2Tcp.h"
#include "Sys_CustomAssert.h"
#include "support/LoopbackPeer.h"
#include "support/Net2Sink.h"

namespace {

constexpr uint64_t kClientId = 0x0000000100000002ull;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const fuzzsupport::LoopbackPeer server(SOCK_STREAM);
  fuzzsupport::Net2Sink app(0xFFFF);
  qvk::CNNet2Tcp tcp;
  tcp.Init(kClientId);
  tcp.SetApp(&app);
  if (!tcp.Start("127.0.0.1", server.Port(), kClientId)) return 0;
  const SOCKET conn = server.AcceptAndSend(data, size, false);
  for (int i = 0; i < 32; ++i) tcp.Update();
  tcp.Close();
  closesocket(conn);
  return 0;
}
