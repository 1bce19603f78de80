/*
 * Turns a message value into its operation's text by expanding the shared list into one case per
 * row.
 */
#include "ENetOwnerMsg.h"

const char* NetOwnerMsgName(ENetOwnerMsg eMsg) {
  switch (eMsg) {
#define ZORV_NET_OWNER_NAME(value, name) \
  case ENetOwnerMsg::value:              \
    return name;
    ZORV_NET_OWNER_MSGS(ZORV_NET_OWNER_NAME)
#undef ZORV_NET_OWNER_NAME
  }
  // Reached only for a number that is not in the list, such as one cast from raw data.
  return "";
}
