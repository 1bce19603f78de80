// Fuzz target: a status server's answers (the server count, then one status
// record per answer) read by the status client over TCP from a loopback peer
// that writes the input and ends its side. Each input gets a listener of its
// own, so that one input's connection never meets the next one's and a
// finding replays alone as it ran.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Alv_CRequestClient.h"
#include "Sys_CustomAssert.h"
#include "support/LoopbackPeer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const fuzzsupport::LoopbackPeer server(SOCK_STREAM);
  CRequestClient client;
  if (!client.Create(false, "127.0.0.1", 0, server.Port(), 1)) return 0;
  const SOCKET conn = server.AcceptAndSend(data, size, true);
  DWORD count = 0;
  bool haveCount = false;
  std::vector<t_RqServerWork> records;
  for (int i = 0; i < 64; ++i) {
    if (!haveCount) {
      haveCount = client.RecvServerNum(&count, 1);
    } else {
      client.RecvServerWork(records, 1);
    }
  }
  client.Close();
  closesocket(conn);
  return 0;
}
