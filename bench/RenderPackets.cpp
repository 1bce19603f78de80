// A frame of 5,000 16x16 sprites through render packets (one function packet
// a sprite, queued in the render manager and played by Render through the
// render interface and CNSprite), against the same quads sent straight to
// the device with DrawPrimitiveUP inside one scene, and those quads with the
// states each sprite sets for itself. Headless host, one core, 32-bit
// 800x600 target.
#include <benchmark/benchmark.h>

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <DX9_CNRdPacketFunc.h>
#include <DX9_CNRdPacketList.h>
#include <DX9_CNRenderManager.h>
#include <DX9_CNSprite.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>
#include <Sys_CustomAssert.h>
#include <layer/headless.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSprites = 5000;
constexpr int kSize = 16;

// One fixture for the three benchmarks. params and quads are filled in the same loop, so equal
// indexes describe the same sprite, once for CNSprite and once as ready vertices.
struct Scene {
  Scene() {
    qvk::NSetAssertOptions(11);
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "BenchPackets";
    RegisterClassExA(&info);
    HWND window = CreateWindowExA(0, "BenchPackets", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    // Nothing below can run without a device, so a failed setup ends the process instead of
    // producing timings.
    if (graphics.Create(nullptr, window, 800, 600, 32, 0, 1, 256) != S_OK || !qvk::NDxDrawInit(64))
      std::abort();
    device = graphics.m_pd3dDevice;
    std::vector<uint32_t> texels(kSize * kSize);
    // The product wraps at 32 bits and the shift clears its top byte, so the alpha stays 0xFF.
    // Index 1 gives 0xFF9E3779.
    for (int i = 0; i < kSize * kSize; ++i) texels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    texture = new qvk::CNDxStdTexture(&graphics);
    // Takes a reference on behalf of the raw texture pointer, which the benchmarks use for the
    // whole run.
    texture->AddRef();
    texture->CreateTexture(0, D3DFMT_A8R8G8B8, kSize, kSize, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "bench", 0,
                           texels.data(), kSize * kSize * 4, D3DFMT_A8R8G8B8, 0x10, 0, nullptr);
    // The last argument leaves room for one function packet per sprite plus 64 bytes, so a frame
    // with more packets needs a larger value.
    manager.Create(&graphics, qvk::TNref_ptr<qvk::CNRenderIfaceBase>(new qvk::CNRenderIfaceBase),
                   qvk::TNref_ptr<qvk::CNRdPacketListBase>(new qvk::CNRdPacketList<3>(&manager)),
                   kSprites * sizeof(qvk::CNRdPacketFunc) + 64);
    uint32_t seed = 12345;
    for (int i = 0; i < kSprites; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Both coordinates come from one generator step with different shifts. x stays within 0 to
      // 783 and y within 0 to 583, so each sprite is fully on screen.
      const float x = float((seed >> 8) % (800 - kSize)), y = float((seed >> 4) % (600 - kSize));
      qvk::t_NSpriteParam p;
      p.Init();
      p.m_pTexture = texture;
      p.m_SrcRect[2] = p.m_SrcRect[3] = kSize;
      p.m_fPos[0] = x;
      p.m_fPos[1] = y;
      p.m_fPos[2] = 1.0f;
      params.push_back(p);
      // Applies the half-pixel shift by hand: x = 100 gives edges at 99.5 and 115.5. The corners
      // follow triangle strip order, bottom left, top left, bottom right, top right.
      const float l = x - 0.5f, t = y - 0.5f, r = l + kSize, b = t + kSize;
      Quad q;
      q.v[0] = {l, b, 1, 1, 0xFFFFFFFF, 0, 0, 1};
      q.v[1] = {l, t, 1, 1, 0xFFFFFFFF, 0, 0, 0};
      q.v[2] = {r, b, 1, 1, 0xFFFFFFFF, 0, 1, 1};
      q.v[3] = {r, t, 1, 1, 0xFFFFFFFF, 0, 1, 0};
      quads.push_back(q);
    }
  }

  struct Quad {
    qvk::t_NDxTLVertex v[4];
  };
  qvk::CNDxGraphics graphics;
  IDirect3DDevice9* device = nullptr;
  qvk::CNDxStdTexture* texture = nullptr;
  qvk::CNRenderManager manager;
  std::vector<qvk::t_NSpriteParam> params;
  std::vector<Quad> quads;
};

// The static is built on the first call, by whichever benchmark runs first, and then shared. Each
// benchmark calls this before its timed loop, so the construction is not measured.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Packet callback: values[0] carries the address of the sprite parameters that BM_PacketFrame
// stored, so those parameters must still exist when Render plays the packet.
int32_t DrawSprite(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* values) {
  return qvk::CNSprite::Draw(*reinterpret_cast<const qvk::t_NSpriteParam*>(values[0]), pIface->GetDevice(),
                             nullptr);
}

void BM_PacketFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    // The packet storage is sized for a single frame, so every iteration resets it before queueing
    // 5,000 new packets.
    s.manager.ResetPackets();
    for (const qvk::t_NSpriteParam& p : s.params) {
      // The packet is built in memory from the manager and holds only a pointer into s.params.
      // That vector is not changed after the constructor, so the pointers stay valid. Queueing is
      // timed together with playback.
      s.manager.AddPacket(0, qvk::NMakePacketFunc(s.manager.AllocPacket(sizeof(qvk::CNRdPacketFunc)),
                                                  DrawSprite, reinterpret_cast<uintptr_t>(&p), 0, 0));
    }
    if (!s.manager.Render(nullptr)) state.SkipWithError("Render failed");
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_DirectFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.device->BeginScene();
    // All quads share these states and the texture, so they are set once per frame and the loop
    // below holds nothing but draw calls.
    qvk::NDxSetBlendMode(s.device, 0);
    qvk::NDxSetRenderState(s.device, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    qvk::NDxSetRenderState(s.device, D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    qvk::NDxSetTexture(s.device, 0, s.texture->GetD3DTexture());
    qvk::NDxSetFVF(s.device, qvk::NDX_FVF_TLVERTEX);
    for (const Scene::Quad& q : s.quads)
      s.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q.v, sizeof(q.v[0]));
    s.device->EndScene();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

// The direct quads with the states a sprite sets for itself before each draw,
// and the draw wrapper's cooperative-level check: what the packet path pays
// per sprite by its drawing rules rather than for the packets.
void BM_DirectFrameSpriteStates(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    s.device->BeginScene();
    // The same state calls as in BM_DirectFrame, moved inside the loop and so made 5,000 times a
    // frame. Keep the two lists alike, or the difference in time stops measuring the repeated
    // calls.
    for (const Scene::Quad& q : s.quads) {
      qvk::NDxSetBlendMode(s.device, 0);
      qvk::NDxSetRenderState(s.device, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
      qvk::NDxSetRenderState(s.device, D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
      qvk::NDxSetTexture(s.device, 0, s.texture->GetD3DTexture());
      qvk::NDxSetFVF(s.device, qvk::NDX_FVF_TLVERTEX);
      // Draws through the wrapper, where BM_DirectFrame calls the device method itself, so the
      // wrapper's cost is part of this result.
      qvk::NDxDrawPrimitiveUP(s.device, 0, D3DPT_TRIANGLESTRIP, 2, q.v, sizeof(q.v[0]));
    }
    s.device->EndScene();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_PacketFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectFrameSpriteStates)->Unit(benchmark::kMillisecond);

}  // namespace
