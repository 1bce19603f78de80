// The state setters skip what the device already has, unless it is pure;
// blend presets and viewport helpers set what their tables say.
#include "AssertRecorder.h"
#include "../../platform/d3d9/DeviceFixture.h"

#include <DX9_CNDxViewportStateBlock.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CustomAssert.h>

#include <functional>

namespace {

// Counts the state calls that reach the device. SetUp makes no device, so a test calls Attach
// before it uses device_.
class StateCache : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    qvk::NSetAssertOptions(11);
  }
  void TearDown() override {
    // The cache is detached before the base class tears down, while device_ can still be passed to
    // it. The check covers a test that ended before a device was made.
    if (device_) qvk::NDxStateCacheDetach(device_);
    DeviceFixture::TearDown();
  }
  // Makes the device and attaches the cache to it, with read-back allowed just for a device that
  // is not pure. The counters are cleared last, so the calls made during setup do not show up in a
  // test's numbers.
  void Attach(bool pure) {
    // Direct3D accepts D3DCREATE_PUREDEVICE only together with hardware vertex processing, so the
    // two flags go as a pair.
    MakeDevice(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN,
               pure ? D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE
                    : D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    qvk::NDxStateCacheAttach(device_, !pure);
    layer::d3d9control::Clear();
  }
  // Asks the device directly and not through the cache, so a test sees what was really set.
  DWORD Render(D3DRENDERSTATETYPE state) {
    DWORD value = 0;
    device_->GetRenderState(state, &value);
    return value;
  }
};

// The five setters are given values the device already holds. Each reads the device once, finds
// its value there and skips the set, which makes 5 gets and 0 sets.
TEST_F(StateCache, UnchangedValuesReachOnlyANonPureDevicesReadBack) {
  Attach(false);
  EXPECT_EQ(qvk::NDxSetRenderState(device_, D3DRS_SRCBLEND, D3DBLEND_ONE), S_OK);  // the default
  EXPECT_EQ(qvk::NDxSetSamplerState(device_, 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT), S_OK);
  EXPECT_EQ(qvk::NDxSetTextureStageState(device_, 0, D3DTSS_COLOROP, D3DTOP_MODULATE), S_OK);
  EXPECT_EQ(qvk::NDxSetFVF(device_, kTLFvf), S_OK);
  EXPECT_EQ(qvk::NDxSetTexture(device_, 0, nullptr), S_OK);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 0);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().gets, 5);
  // A different value gets through. The counters were not cleared since the skipped calls, so the
  // total of 1 belongs to this call alone.
  EXPECT_EQ(qvk::NDxSetRenderState(device_, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), S_OK);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 1);
  EXPECT_EQ(Render(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
}

// A pure device does not support reading most states back, so the setters cannot compare. They
// pass the three values on unchanged, though a device that is not pure would have skipped them.
TEST_F(StateCache, APureDeviceIsNeverAsked) {
  Attach(true);
  qvk::NDxSetRenderState(device_, D3DRS_SRCBLEND, D3DBLEND_ONE);
  qvk::NDxSetTexture(device_, 0, nullptr);
  qvk::NDxSetFVF(device_, kTLFvf);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().gets, 0);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 3);
}

// Reading a bound texture back from Direct3D adds a reference to it. The setter has to give that
// reference up again, or a skipped set would leak one count each time.
TEST_F(StateCache, ABoundTextureIsNotSetAgainAndKeepsItsCount) {
  Attach(false);
  IDirect3DTexture9* texture = MakeTexture(1, 1, {0});
  ASSERT_EQ(qvk::NDxSetTexture(device_, 0, texture), S_OK);
  // Cleared here so that the first, real bind is not counted.
  layer::d3d9control::Clear();
  // Release returns the remaining count, so this pair reads the count without changing it.
  texture->AddRef();
  const ULONG before = texture->Release();
  EXPECT_EQ(qvk::NDxSetTexture(device_, 0, texture), S_OK);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 0);
  texture->AddRef();
  EXPECT_EQ(texture->Release(), before);
  // Unbound first, so that the device lets go of its reference before the test gives up its own.
  qvk::NDxSetTexture(device_, 0, nullptr);
  texture->Release();
}

TEST_F(StateCache, AnotherDeviceIsSetWithoutReadBack) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("!\"指定されたデバイスとの整合性が取れない\"");
  Attach(false);
  D3DPRESENT_PARAMETERS p = Parameters(16, 16, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
  IDirect3DDevice9* other = nullptr;
  // Created straight from d3d_, which leaves device_ and the cache attached to it as they are.
  ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &other),
            D3D_OK);
  layer::d3d9control::Clear();
  // This is the value a new device starts with, yet it is set: the cache belongs to device_, so
  // nothing is read back or skipped for the other one. The call reports the mismatch and still
  // returns S_OK.
  EXPECT_EQ(qvk::NDxSetRenderState(other, D3DRS_SRCBLEND, D3DBLEND_ONE), S_OK);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().gets, 0);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 1);
  other->Release();
}

// Each setter with a value the device does not hold: read back once, then
// set, and the device holds it.
TEST_F(StateCache, ChangedValuesAreReadBackThenSet) {
  Attach(false);
  IDirect3DTexture9* texture = MakeTexture(1, 1, {0});
  // A value read back through one of the device's getters.
  const auto read = [](const std::function<void(DWORD*)>& get) {
    DWORD value = 0;
    get(&value);
    return value;
  };
  // A row pairs a setter call with a check that the device took the value. The values must differ
  // from what the device holds at that point, or the setter would skip and the set count would be
  // 0.
  const struct {
    const char* what;
    std::function<HRESULT()> set;
    std::function<bool()> held;
  } kSetters[] = {
      {"render state", [&] { return qvk::NDxSetRenderState(device_, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA); },
       [&] { return Render(D3DRS_SRCBLEND) == D3DBLEND_SRCALPHA; }},
      {"sampler state",
       [&] { return qvk::NDxSetSamplerState(device_, 1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); },
       [&] {
         return read([&](DWORD* v) { device_->GetSamplerState(1, D3DSAMP_MAGFILTER, v); }) == D3DTEXF_LINEAR;
       }},
      {"stage state",
       [&] { return qvk::NDxSetTextureStageState(device_, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE); },
       [&] {
         return read([&](DWORD* v) { device_->GetTextureStageState(0, D3DTSS_ALPHAARG2, v); }) ==
                D3DTA_DIFFUSE;
       }},
      {"vertex format", [&] { return qvk::NDxSetFVF(device_, D3DFVF_XYZ); },
       [&] { return read([&](DWORD* v) { device_->GetFVF(v); }) == D3DFVF_XYZ; }},
      {"texture", [&] { return qvk::NDxSetTexture(device_, 2, texture); },
       [&] {
         // GetTexture adds a reference, which is released at once. Afterwards the pointer is only
         // compared, not used.
         IDirect3DBaseTexture9* bound = nullptr;
         device_->GetTexture(2, &bound);
         if (bound != nullptr) bound->Release();
         return bound == texture;
       }},
  };
  for (const auto& setter : kSetters) {
    SCOPED_TRACE(setter.what);
    // Clearing for each row keeps the expected counts at 1 and 1.
    layer::d3d9control::Clear();
    EXPECT_EQ(setter.set(), S_OK);
    // The counts are checked before held runs, because held reads the device itself.
    EXPECT_EQ(layer::d3d9control::CountedStateCalls().gets, 1);
    EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 1);
    EXPECT_TRUE(setter.held());
  }
  qvk::NDxSetTexture(device_, 2, nullptr);
  texture->Release();
}

// These are the same five calls that are skipped while the cache is attached. Without it there is
// nothing to compare against, so all five reach the device.
TEST_F(StateCache, WithNoDeviceAttachedEverySetterSetsWithoutReadBack) {
  Attach(false);
  qvk::NDxStateCacheDetach(device_);
  layer::d3d9control::Clear();
  qvk::NDxSetRenderState(device_, D3DRS_SRCBLEND, D3DBLEND_ONE);
  qvk::NDxSetSamplerState(device_, 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  qvk::NDxSetTextureStageState(device_, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  qvk::NDxSetFVF(device_, kTLFvf);
  qvk::NDxSetTexture(device_, 0, nullptr);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().gets, 0);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 5);
  qvk::NDxStateCacheAttach(device_, true);  // the fixture detaches it
}

// The last attach decides whether a set reads back first: each step below
// is followed by a set of a value the device already holds.
TEST_F(StateCache, TheLastAttachDecidesWhetherASetReadsBack) {
  Attach(false);
  // The steps build on one another, so their order matters. The first does nothing, because Attach
  // has already put read-back on. An attach without read-back gives the same counts as a detach: 0
  // gets and 1 set.
  const struct {
    const char* step;
    std::function<void()> run;
    int gets, sets;
  } kSteps[] = {
      {"attached with read-back", [] {}, 1, 0},
      {"attached again without", [&] { qvk::NDxStateCacheAttach(device_, false); }, 0, 1},
      {"attached again with", [&] { qvk::NDxStateCacheAttach(device_, true); }, 1, 0},
      {"detached", [&] { qvk::NDxStateCacheDetach(device_); }, 0, 1},
      {"attached once more without", [&] { qvk::NDxStateCacheAttach(device_, false); }, 0, 1},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.step);
    s.run();
    // Cleared after the step, so that what the attach or detach itself may call is left out.
    layer::d3d9control::Clear();
    EXPECT_EQ(qvk::NDxSetRenderState(device_, D3DRS_SRCBLEND, D3DBLEND_ONE), S_OK);  // the default
    EXPECT_EQ(layer::d3d9control::CountedStateCalls().gets, s.gets);
    EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, s.sets);
  }
}

TEST_F(StateCache, BlendPresetsSetOpSourceAndDestination) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("!\"NDxSetBlendMode: unknown preset\"");
  Attach(false);
  // Columns are operation, source factor and destination factor, and the row is the preset number.
  // Preset 0 is ordinary transparency, source * alpha + destination * (1 - alpha). Preset 2 takes
  // source * alpha away from the destination.
  const DWORD table[8][3] = {{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                             {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                             {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                             {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
                             {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
                             {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE},
                             {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO},
                             {D3DBLENDOP_ADD, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO}};
  for (int preset = 0; preset < 8; ++preset) {
    EXPECT_EQ(qvk::NDxSetBlendMode(device_, preset), S_OK);
    EXPECT_EQ(Render(D3DRS_BLENDOP), table[preset][0]) << preset;
    EXPECT_EQ(Render(D3DRS_SRCBLEND), table[preset][1]) << preset;
    EXPECT_EQ(Render(D3DRS_DESTBLEND), table[preset][2]) << preset;
  }
  // Choosing a preset does not switch blending on; callers do that themselves.
  EXPECT_EQ(Render(D3DRS_ALPHABLENDENABLE), 0u);
  layer::d3d9control::Clear();
  // The first number past the table is reported and changes nothing, but the call still returns
  // S_OK.
  EXPECT_EQ(qvk::NDxSetBlendMode(device_, 8), S_OK);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 0);
}

TEST_F(StateCache, ViewportsAreClippedAtTheLeftAndTopOnly) {
  // Misuse on purpose: each refusal reports.
  testsupport::ExpectAssert("prcViewport != 0");
  Attach(false);
  // A start left of zero is moved to 0 and the width shrinks by the same amount: x = -10 with
  // width 20 becomes 0 and 10. From -100 with width 50 nothing remains. In the last row 8 + 9 = 17
  // passes the 16-pixel edge and the device refuses, so the viewport still holds the values of the
  // row before it. That row has to stay directly in front.
  struct Case {
    int x, y, w, h;
    D3DVIEWPORT9 expected;
    bool nonEmpty;
    HRESULT result;
  } cases[] = {
      {-10, 2, 20, 5, {0, 2, 10, 5, 0, 1}, true, D3D_OK},
      {-100, 0, 50, 5, {0, 0, 0, 5, 0, 1}, false, D3D_OK},
      {3, 4, -5, 2, {3, 4, 0, 2, 0, 1}, false, D3D_OK},  // a negative size counts as 0
      {0, 0, 16, 16, {0, 0, 16, 16, 0, 1}, true, D3D_OK},
      {8, 0, 9, 16, {0, 0, 16, 16, 0, 1}, false, D3DERR_INVALIDCALL},  // past the right edge: refused
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves it unwritten fails.
    bool nonEmpty = !c.nonEmpty;
    EXPECT_EQ(qvk::NDxSetViewport(device_, c.x, c.y, c.w, c.h, 0, 1, &nonEmpty), c.result);
    D3DVIEWPORT9 got;
    device_->GetViewport(&got);
    EXPECT_EQ(got.X, c.expected.X);
    EXPECT_EQ(got.Y, c.expected.Y);
    EXPECT_EQ(got.Width, c.expected.Width) << c.x;
    EXPECT_EQ(got.Height, c.expected.Height) << c.y;
    EXPECT_EQ(nonEmpty, c.nonEmpty);
  }
  RECT rect{2, 3, 12, 13};
  EXPECT_EQ(qvk::NDxSetViewportRect(device_, &rect, 0, 1, nullptr), S_OK);
  // A null rectangle raises the assertion announced above and returns E_FAIL.
  EXPECT_EQ(qvk::NDxSetViewportRect(device_, nullptr, 0, 1, nullptr), E_FAIL);
}

TEST_F(StateCache, ViewportBlocksRestoreOnlyWhatTheySaved) {
  Attach(false);
  qvk::CNDxViewportStateBlock block;
  // Nothing has been saved yet, so there is nothing to restore.
  EXPECT_EQ(block.Restore(device_), D3DERR_INVALIDCALL);
  qvk::NDxSetViewport(device_, 1, 2, 3, 4, 0, 1, nullptr);
  ASSERT_EQ(block.Save(device_), S_OK);
  qvk::NDxSetViewport(device_, 0, 0, 16, 16, 0, 1, nullptr);
  // The second round shows that a restore does not use up the saved viewport.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(block.Restore(device_), S_OK);
    D3DVIEWPORT9 got;
    device_->GetViewport(&got);
    EXPECT_EQ(got.X, 1u);
    EXPECT_EQ(got.Height, 4u);
  }
}

}  // namespace
