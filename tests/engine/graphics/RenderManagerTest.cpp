// The render manager and its render interface: packet memory, packets drawn
// once a frame in priority order inside one scene, and the interface's caches.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"

#include <DX9_CNRdPacketFunc.h>
#include <DX9_CNRdPacketList.h>
#include <DX9_CNRenderManager.h>
#include <DX9_NDxDraw.h>
#include <Sys_CNEtc.h>

namespace {

using testsupport::ExpectAssert;

// Runs packets through a render manager on the software device and records what happens. A packet
// is built in the manager's own memory, queued under a priority and called back by Render; the
// callbacks leave their traces in globals that SetUp clears, and the tests compare these after the
// frame. The last tests use a render interface without a manager, between Begin and End, to see
// which values count as changed and what its draws send.
std::vector<uintptr_t> g_drawn;
std::vector<HRESULT> g_inScene;  // a second BeginScene fails inside a scene

int32_t NotePacket(int32_t level, qvk::CNRenderIfaceBase* pIface, uintptr_t* values) {
  // Packs the id and the level into one number: id 3 drawn at level 1 gives 31.
  g_drawn.push_back(values[0] * 10 + uintptr_t(level));
  // The call is expected to fail, so it opens nothing and needs no EndScene of its own.
  g_inScene.push_back(pIface->GetDevice()->BeginScene());
  return int32_t(values[0]);
}

class RenderManager : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    g_drawn.clear();
    g_inScene.clear();
    // The list takes the manager's address, and the manager then gets the list through Create; the
    // raw pointer kept here is only a second way to reach it.
    m_pList = new qvk::CNRdPacketList<3>(&m_Man);
    ASSERT_TRUE(m_Man.Create(&graphics_, qvk::TNref_ptr<qvk::CNRenderIfaceBase>(new qvk::CNRenderIfaceBase),
                             qvk::TNref_ptr<qvk::CNRdPacketListBase>(m_pList), 4096));
  }
  void TearDown() override {
    // The manager was created on graphics_, so it ends before the fixture takes that down.
    m_Man.Term();
    GraphicsFixture::TearDown();
  }
  qvk::CNRdPacketFunc* Packet(uintptr_t id) {
    // The packet is built in place in the manager's memory, so tests never delete it, and
    // ResetPackets ends its use.
    return qvk::NMakePacketFunc(m_Man.AllocPacket(sizeof(qvk::CNRdPacketFunc)), NotePacket, id, 0, 0);
  }

  qvk::CNRenderManager m_Man;
  qvk::CNRdPacketList<3>* m_pList = nullptr;
};

TEST_F(RenderManager, PacketMemoryIsHandedOutToItsLastByte) {
  qvk::CNRenderManager man;
  ASSERT_TRUE(man.Create(&graphics_, {}, {}, 100));
  // A request for no bytes returns the current position without moving it, which is why the next
  // block of 60 has the same address.
  void* start = man.AllocPacket(0);
  EXPECT_NE(start, nullptr);
  EXPECT_EQ(man.GetUsed(), 0u);
  EXPECT_EQ(man.AllocPacket(60), start);
  // 60 + 41 = 101 is over the 100 bytes. The refusal takes nothing, so the used count stays at 60
  // and a block of 40 still fits.
  EXPECT_EQ(man.AllocPacket(41), nullptr);  // 40 left
  EXPECT_EQ(man.GetUsed(), 60u);
  // Sizes are not rounded up: the second block starts exactly 60 bytes in and ends on the last
  // byte.
  EXPECT_EQ(man.AllocPacket(40), static_cast<uint8_t*>(start) + 60);
  EXPECT_EQ(man.AllocPacket(1), nullptr);
  // The reset moves the position back to the start, so the full 100 bytes can be handed out again
  // as one block.
  EXPECT_TRUE(man.ResetPackets());
  EXPECT_EQ(man.AllocPacket(100), start);
  ExpectAssert("0");
  EXPECT_FALSE(man.AddPacket(0, nullptr));  // no root list
  qvk::CNRenderManager empty;
  EXPECT_TRUE(empty.Create(&graphics_, {}, {}, 0));
  // With no memory at all even an empty request gives null, unlike the one at the start of the
  // test.
  EXPECT_EQ(empty.AllocPacket(0), nullptr);
}

TEST_F(RenderManager, PacketsDrawOnceAFrameByPriorityInsideOneScene) {
  for (auto [priority, id] : {std::pair{2, 1}, {0, 2}, {1, 3}, {0, 4}})
    EXPECT_TRUE(m_Man.AddPacket(priority, Packet(id)));
  // A list of 3 takes priorities 0 to 2, so 3 and -1 are refused, as is a null packet. The result
  // is the only sign, for no assert is expected here.
  EXPECT_FALSE(m_Man.AddPacket(3, Packet(8)));
  EXPECT_FALSE(m_Man.AddPacket(-1, Packet(9)));
  EXPECT_FALSE(m_Man.AddPacket(0, nullptr));
  ASSERT_TRUE(m_Man.Render(nullptr));
  // Priority 0 comes first and keeps the order of adding, ids 2 and 4; then id 3 at level 1 and id
  // 1 at level 2, although id 1 was added first.
  EXPECT_EQ(g_drawn, (std::vector<uintptr_t>{20, 40, 31, 12}));
  EXPECT_EQ(g_inScene, std::vector<HRESULT>(4, D3DERR_INVALIDCALL));
  EXPECT_FALSE(m_Man.IsInScene());
  // The next step's reset forgets them; one packet can be drawn alone.
  m_Man.ResetPackets();
  g_drawn.clear();
  qvk::CNRdPacketFunc* alone = Packet(5);
  // Queued but not drawn: a packet passed to Render takes the place of the whole list. The lone
  // packet was never added and still gets level 0, hence 5 x 10 + 0 = 50.
  m_Man.AddPacket(0, Packet(6));
  ASSERT_TRUE(m_Man.Render(alone));
  EXPECT_EQ(g_drawn, (std::vector<uintptr_t>{50}));
}

int32_t RenderAgain(int32_t, qvk::CNRenderIfaceBase*, uintptr_t* values) {
  // The first value carries the manager's address, so the callback can call Render while the outer
  // Render is still running.
  g_drawn.push_back(reinterpret_cast<qvk::CNRenderManager*>(values[0])->Render(nullptr) ? 1 : 0);
  return 0;
}

TEST_F(RenderManager, NestedRenderAndLostDeviceDrawNothing) {
  m_Man.AddPacket(0, qvk::NMakePacketFunc(m_Man.AllocPacket(sizeof(qvk::CNRdPacketFunc)), RenderAgain,
                                          reinterpret_cast<uintptr_t>(&m_Man), 0, 0));
  ExpectAssert("!m_bBeginScene");
  // The inner call asserts and returns false, which the callback notes as 0; the outer frame still
  // succeeds.
  EXPECT_TRUE(m_Man.Render(nullptr));
  EXPECT_EQ(g_drawn, (std::vector<uintptr_t>{0}));
  g_drawn.clear();
  graphics_.m_bDeviceLost = true;
  EXPECT_FALSE(m_Man.Render(nullptr));
  // The flag is put back so that the next check depends on the device's own loss and not on the
  // flag.
  graphics_.m_bDeviceLost = false;
  layer::d3d9control::LoseDevices();
  EXPECT_FALSE(m_Man.Render(nullptr));  // an empty scene only
  layer::d3d9control::EndDeviceLoss();
  // The packet's callback would have left an entry had either failed frame called it.
  EXPECT_TRUE(g_drawn.empty());
}

TEST_F(RenderManager, CachesSendOnlyChangedValuesWithinAFrame) {
  qvk::CNRenderIfaceBase iface;
  iface.Begin(&graphics_, device_);
  int sentinel = 0;
  // Only the address may be compared: an int lies behind this pointer, so a call through it as a
  // texture would be invalid.
  auto* any = reinterpret_cast<IDirect3DBaseTexture9*>(&sentinel);
  auto* unknown = reinterpret_cast<IDirect3DBaseTexture9*>(~uintptr_t(0));
  EXPECT_TRUE(iface.CacheTexture(0, any));
  EXPECT_FALSE(iface.CacheTexture(0, any));
  EXPECT_FALSE(iface.CacheTexture(1, unknown));  // -1 equals the unknown value
  EXPECT_TRUE(iface.CacheValue(0));
  EXPECT_FALSE(iface.CacheValue(0));
  EXPECT_TRUE(iface.CacheLightEnable(2, 1));
  // 5 and 1 both mean on, so the light's state has not changed.
  EXPECT_FALSE(iface.CacheLightEnable(2, 5));
  EXPECT_TRUE(iface.CacheFVF(0x1C4));
  EXPECT_FALSE(iface.CacheFVF(0x1C4));
  EXPECT_TRUE(iface.CacheRenderState(D3DRS_ZENABLE, 1));
  EXPECT_TRUE(iface.CacheRenderState(D3DRS_ZENABLE, 1));  // no cells in the base
  EXPECT_TRUE(iface.CacheSamplerState(0, D3DSAMP_ADDRESSU, 1));
  EXPECT_TRUE(iface.CacheTextureStageState(0, D3DTSS_ALPHAOP, 1));
  EXPECT_TRUE(iface.SetScreenRect(0, 0, 800, 600));
  EXPECT_FALSE(iface.SetScreenRect(0, 0, 800, 600));
  EXPECT_TRUE(iface.SetScreenRect(0, 0, 800, 400));
  // Only the height changed, from 600 to 400, so the half height and the vertical centre are 200
  // while the horizontal centre stays at 400.
  EXPECT_EQ(iface.GetScreenHalfHeight(), 200.0f);
  EXPECT_EQ(iface.GetScreenCenterY(), 200.0f);
  EXPECT_EQ(iface.GetScreenCenterX(), 400.0f);
  D3DMATRIX view;
  qvk::NMatTranslation(&view, 5, 6, 7);
  EXPECT_TRUE(iface.CacheTransform(D3DTS_VIEW, &view));
  // The inverse of a move by 5 is a move by -5; it is ready as soon as the view has been cached.
  EXPECT_FLOAT_EQ(iface.GetViewInverse()._41, -5.0f);
  view._41 = 9;
  // A matrix edited in place goes unnoticed, so a caller with new contents at the same address
  // gets false until the next Begin.
  EXPECT_FALSE(iface.CacheTransform(D3DTS_VIEW, &view));  // pointers, not contents
  // The same pointer counts as new here, because each of these transforms is remembered
  // separately.
  EXPECT_TRUE(iface.CacheTransform(D3DTS_WORLD, &view));
  EXPECT_TRUE(iface.CacheTransform(D3DTS_TEXTURE7, &view));
  ExpectAssert("!\"未定義のタイプ\"");
  EXPECT_FALSE(iface.CacheTransform(D3DTRANSFORMSTATETYPE(1), &view));
  ExpectAssert("Stage >= 0 && Stage < TEXSTAGE_MAX");
  EXPECT_FALSE(iface.CacheTexture(8, any));
  ExpectAssert("LightIndex >= 0 && LightIndex < LIGHT_MAX");
  EXPECT_FALSE(iface.CacheLightEnable(-1, 1));
  EXPECT_EQ(iface.SetRenderTarget(3, nullptr, nullptr), E_FAIL);
  // A new frame forgets everything.
  iface.Begin(&graphics_, device_);
  EXPECT_TRUE(iface.CacheFVF(0x1C4));
  EXPECT_TRUE(iface.CacheTexture(0, any));
  iface.End();
}

TEST_F(RenderManager, DrawsSendTheVertexFormatOnceAndReachTheFrame) {
  ASSERT_TRUE(qvk::NDxDrawInit(64));
  qvk::CNRenderIfaceBase iface;
  iface.Begin(&graphics_, device_);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetTexture(0, nullptr);
  qvk::t_NDxTLVertex quad[4] = {{10, 20, 0.5f, 1, 0xFFFF0000, 0, 0, 0},
                                {10, 10, 0.5f, 1, 0xFFFF0000, 0, 0, 0},
                                {20, 20, 0.5f, 1, 0xFFFF0000, 0, 0, 0},
                                {20, 10, 0.5f, 1, 0xFFFF0000, 0, 0, 0}};
  // Resets the counters after the set-up, so that its state calls are not counted with those of
  // the draws.
  layer::d3d9control::Clear();
  EXPECT_EQ(iface.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, qvk::NDX_FVF_TLVERTEX, 32, quad, 2), S_OK);
  EXPECT_EQ(iface.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, qvk::NDX_FVF_TLVERTEX, 32, quad, 2), S_OK);
  EXPECT_EQ(layer::d3d9control::CountedStateCalls().sets, 1);  // SetFVF once
  // The same two triangles as the strip: 0 1 2, then 2 1 3, which keeps the winding the strip
  // gives its second triangle.
  const WORD indices[6] = {0, 1, 2, 2, 1, 3};
  quad[0].diffuse = quad[1].diffuse = quad[2].diffuse = quad[3].diffuse = 0xFF00FF00;
  // Moves the square from x 10..20 to 30..40, so the first one stays visible and the green one is
  // sampled at x 35.
  for (auto& v : quad) v.x += 20;
  EXPECT_EQ(iface.DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, qvk::NDX_FVF_TLVERTEX, 32, quad, 4, indices, 2),
            S_OK);
  device_->EndScene();
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(frame[15 * 800 + 15], 0xFFFF0000u);
  EXPECT_EQ(frame[15 * 800 + 35], 0xFF00FF00u);
  EXPECT_EQ(frame[25 * 800 + 15], 0xFF000000u);
  iface.End();
  qvk::NDxDrawTerm();
}

}  // namespace
