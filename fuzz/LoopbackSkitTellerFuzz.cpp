// Fuzz target: the loopback game server's storyteller reading a client
// request: the first byte picks its check (198) or the skit's end request
// (424), the rest is the request.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loopback/SkitTeller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> request(data + 1, data + size);
  loopback::SkitTeller teller;
  teller.m_bAnswer = true;
  if (data[0] & 1)
    teller.StartFor(request, 7);
  else
    teller.EndFor(request);
  return 0;
}
