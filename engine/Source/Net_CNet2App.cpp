/*
 * Default application callbacks that ignore their arguments and return 1, so a received message
 * counts as taken.
 */
#include "Net_CNet2App.h"

namespace qvk {

int CNNet2App::OnReceive(uint64_t, const void*, uint32_t) {
  return 1;
}
int CNNet2App::OnSent(uint64_t, const void*, uint32_t) {
  return 1;
}
int CNNet2App::OnDeliveryReport(uint64_t, const void*, uint32_t) {
  return 1;
}
int CNNet2App::OnUserAdded(uint64_t, uint32_t) {
  return 1;
}

}  // namespace qvk
