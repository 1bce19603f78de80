// A present waits for as many display refreshes as its interval names: one
// for the default interval and interval one, none when immediate, and none
// while the device is lost (nothing is shown).
#include "DeviceFixture.h"

namespace {

class PresentInterval : public DeviceFixture {};

TEST_F(PresentInterval, EachPresentWaitsTheRefreshesOfItsInterval) {
  const struct {
    UINT interval;
    int refreshes;
  } cases[] = {{D3DPRESENT_INTERVAL_DEFAULT, 1},
               {D3DPRESENT_INTERVAL_ONE, 1},
               {D3DPRESENT_INTERVAL_TWO, 2},
               {D3DPRESENT_INTERVAL_IMMEDIATE, 0}};
  for (const auto& c : cases) {
    D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
    p.PresentationInterval = c.interval;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device_),
              D3D_OK);
    const int before = layer::headless::RefreshesWaited();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(layer::headless::RefreshesWaited() - before, 3 * c.refreshes) << std::hex << c.interval;
    layer::d3d9control::LoseDevices();
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(layer::headless::RefreshesWaited() - before, 3 * c.refreshes) << "a lost device waits for nothing";
    layer::d3d9control::Clear();
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }
}

}  // namespace
