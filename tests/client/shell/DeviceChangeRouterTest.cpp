// The device-change router takes every WM_DEVICECHANGE and nothing else; an
// arrival waits for the device-node change that follows it, a removal acts
// at once, and a device node counts only while no registration exists (the
// layer gives none).
#include "CUsbDeviceChangeMsgRouter.h"

#include <win32/dbt.h>

#include <gtest/gtest.h>

namespace {

DEV_BROADCAST_HDR Header(DWORD type) {
  return DEV_BROADCAST_HDR{sizeof(DEV_BROADCAST_HDR), type, 0};
}

UINT Send(CUsbDeviceChangeMsgRouter& router, UINT msg, WPARAM wParam, const DEV_BROADCAST_HDR* header,
          LRESULT* result) {
  return router.Route(nullptr, msg, wParam, reinterpret_cast<LPARAM>(header), result);
}

TEST(DeviceChangeRouter, TakesDeviceChangesAndKeepsArrivalsForTheNodeChange) {
  CUsbDeviceChangeMsgRouter router;
  LRESULT result = 0;
  const DEV_BROADCAST_HDR iface = Header(DBT_DEVTYP_DEVICEINTERFACE);
  const DEV_BROADCAST_HDR node = Header(DBT_DEVTYP_DEVNODE);
  const DEV_BROADCAST_HDR other = Header(2);
  EXPECT_EQ(Send(router, WM_KEYDOWN, 0, nullptr, &result), 0u);
  EXPECT_EQ(Send(router, WM_DEVICECHANGE, 0x18, nullptr, &result), 1u);  // another event: taken, nothing done
  EXPECT_EQ(result, TRUE);
  const struct {
    const DEV_BROADCAST_HDR* header;
    bool pending;
  } kArrivals[] = {{&iface, true}, {&node, true}, {&other, false}, {nullptr, false}};
  for (const auto& arrival : kArrivals) {
    EXPECT_EQ(Send(router, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, arrival.header, &result), 1u);
    EXPECT_EQ(router.IsArrivalPending(), arrival.pending);
  }
  EXPECT_EQ(Send(router, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, &iface, &result), 1u);
  // Without an input object nothing is made again: the flag stays for later.
  Send(router, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, nullptr, &result);
  EXPECT_TRUE(router.IsArrivalPending());
  EXPECT_EQ(Send(router, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, &iface, &result), 1u);
  EXPECT_TRUE(router.IsRemovalPending());
  router.Unregister();
  EXPECT_FALSE(router.IsArrivalPending());
  EXPECT_FALSE(router.IsRemovalPending());
}

}  // namespace
