// IP Helper component: network adapters, over the system's interface list.
//
// GetAdaptersInfo lists the interfaces that have a hardware address, in the
// order of their interface index, loopback left out, as Windows does; an
// interface without a hardware address of its own is not an adapter here.
#pragma once

#include "win32/types.h"

#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8

#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6

typedef struct _IP_ADAPTER_INFO {
  struct _IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
  UINT Type;
} IP_ADAPTER_INFO, *PIP_ADAPTER_INFO;

// Fills the buffer with a chain of adapter records. ERROR_BUFFER_OVERFLOW
// with the size needed when the buffer is too small; ERROR_NO_DATA when there
// is no adapter; ERROR_INVALID_PARAMETER for a null size.
DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, ULONG* sizePointer);
