// The tools' device tests: the options tool wants pixel shaders 1.1, vertex
// shaders 1.1 or software vertex processing and never a pure device; the
// checker takes every device the enumeration offers (it never offers
// behaviour 0).
#include <gtest/gtest.h>

#include "CProbeApp.h"

#include <string>

namespace {

constexpr DWORD kSoftware = 0x20, kMixed = 0x80, kHardware = 0x40, kPure = 0x50;
constexpr DWORD kPs10 = 0xFFFF0100, kPs11 = 0xFFFF0101, kPs30 = 0xFFFF0300;
constexpr DWORD kVs10 = 0xFFFE0100, kVs11 = 0xFFFE0101, kVs30 = 0xFFFE0300;

TEST(DeviceAcceptance, EachToolAcceptsTheDevicesItsRulesAllow) {
  const struct {
    DWORD pixelShader, vertexShader, behaviour;
    bool option;  // the checker accepts every case
  } kCases[] = {
      {kPs10, kVs30, kSoftware, false}, {kPs10, kVs30, kMixed, false},   {kPs10, kVs30, kHardware, false},
      {kPs11, kVs10, kSoftware, true},  {kPs11, kVs10, kMixed, false},   {kPs11, kVs10, kHardware, false},
      {kPs11, kVs11, kMixed, true},     {kPs11, kVs11, kHardware, true}, {kPs30, kVs30, kPure, false},
      {kPs11, kVs10, kPure, false},     {kPs30, kVs30, kSoftware, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.pixelShader & 0xFFFF) + " " + std::to_string(c.vertexShader & 0xFFFF) +
                 " behaviour " + std::to_string(c.behaviour));
    D3DCAPS9 caps{};
    caps.PixelShaderVersion = c.pixelShader;
    caps.VertexShaderVersion = c.vertexShader;
    EXPECT_EQ(OptionDeviceTest(caps, c.behaviour), c.option ? S_OK : E_FAIL);
    EXPECT_EQ(CheckerDeviceTest(caps, c.behaviour), S_OK);
  }
  EXPECT_EQ(CheckerDeviceTest(D3DCAPS9{}, 0), E_FAIL);
}

}  // namespace
