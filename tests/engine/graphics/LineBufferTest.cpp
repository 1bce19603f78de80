// The line buffer and vertex batches drawn on the software device.
#include "GraphicsFixture.h"

#include <DX9_CNDrawVertexBuffer.h>
#include <DX9_CNZSortDrawList.h>
#include <DX9_NDrawVertexBatch.h>
#include <DX9_NDxDraw.h>
#include <DX9_NDxStateCache.h>

namespace {

// Draws lines, a rectangle and a vertex batch on the software device and compares the pixels of a
// frame 800 wide with hand-counted ones. Lines are gathered after Begin and reach the device at
// Flush, inside a scene; the batch is instead reached through a draw list that calls it back.
// SetUp clears the target to black with lighting off, so a count of lit pixels also shows whether
// anything extra was drawn.
class LineBuffer : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  }
  int Lit() {
    int n = 0;
    // The mask drops alpha, because a cleared pixel reads as 0xFF000000 and would count as lit.
    for (uint32_t p : Frame()) n += (p & 0xFFFFFF) != 0;
    return n;
  }
};

TEST_F(LineBuffer, LinesAtValidDepthsDrawInOneFlush) {
  qvk::CNDrawVertexBuffer lines;
  ASSERT_TRUE(lines.Create(8));
  lines.Begin(device_);
  lines.AddLine(10, 10, 20, 10, 0.0f, 0xFFFFFFFF);
  lines.AddLine(10, 10, 20, 10, 1.5f, 0xFFFFFFFF);
  // Depths 0.0 and 1.5 are both refused at AddLine, so nothing waits for the flush; 1.0 and 0.5
  // below are accepted.
  EXPECT_EQ(lines.GetLineCount(), 0);
  lines.AddLine(10, 10, 20, 10, 1.0f, 0xFFFF0000);
  // The refused lines left no vertices behind, so vertex 1 is the end point of the red line.
  const auto* v = static_cast<const qvk::t_NDxTLVertex*>(lines.Vertices().GetVertex(1));
  EXPECT_EQ(v->rhw, 1.0f);
  EXPECT_EQ(v->x, 20.0f);
  lines.AddRect(30, 30, 5, 4, 0.5f, 0xFF00FF00);
  // The rectangle adds four lines to the one before it: 1 + 4 = 5, with two vertices each, 10.
  EXPECT_EQ(lines.GetLineCount(), 5);
  EXPECT_EQ(lines.Vertices().GetVertexNum(), 10);
  device_->BeginScene();
  EXPECT_EQ(lines.Flush(), 0);
  device_->EndScene();
  const std::vector<uint32_t> frame = Frame();
  EXPECT_EQ(frame[10 * 800 + 10], 0xFFFF0000u);
  EXPECT_EQ(frame[10 * 800 + 19], 0xFFFF0000u);
  EXPECT_EQ(frame[10 * 800 + 20], 0xFFFF0000u);  // the device draws a line's last pixel by default
  EXPECT_EQ(frame[10 * 800 + 21], 0xFF000000u);
  EXPECT_EQ(Lit(), 11 + 2 * 5 + 2 * 4);  // the line and the outline of 6 x 5 pixels
  // Without a new Begin the device is forgotten: a second flush draws nothing.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  EXPECT_EQ(lines.Flush(), 0);
  EXPECT_EQ(Lit(), 0);
}

TEST_F(LineBuffer, AFullBufferDropsLinesAndGrowsAtTheNextBegin) {
  qvk::CNDrawVertexBuffer lines;
  lines.Create(1);
  lines.Begin(device_);
  lines.AddLine(0, 0, 5, 0, 1.0f, 0xFFFFFFFF);
  lines.AddLine(0, 1, 5, 1, 1.0f, 0xFFFFFFFF);
  // The second line found no room and was dropped, so the count stays at 1.
  EXPECT_EQ(lines.GetLineCount(), 1);
  lines.Begin(device_);
  EXPECT_EQ(lines.Vertices().GetCapacity(), 3);
}

TEST_F(LineBuffer, VertexBatchesDrawTheirRunFromADrawList) {
  qvk::CNDrawVertexArray array;
  array.Create(qvk::NDX_FVF_TLVERTEX, sizeof(qvk::t_NDxTLVertex), 16);
  auto* v = static_cast<qvk::t_NDxTLVertex*>(array.Alloc(9));
  const float quad[6][2] = {{10, 10}, {20, 10}, {10, 20}, {10, 20}, {20, 10}, {20, 20}};
  v[0] = {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0};
  v[1] = v[2] = v[0];  // a run before the batch's
  // Two triangles over x and y from 10 to 20; the fill rule leaves out the right and bottom edges,
  // which gives 10 x 10 = 100 pixels.
  for (int i = 0; i < 6; ++i) v[3 + i] = {quad[i][0], quad[i][1], 0.5f, 1, 0xFF0000FF, 0, 0, 0};
  // The run starts at vertex 3 and holds 2 triangles. Started at 0, it would spend one triangle on
  // the three coincident vertices and fill half the square.
  qvk::t_NDrawVertexBatch batch{nullptr, &array, D3DPT_TRIANGLELIST, 3, 2, 0.5f, 255,
                                0,       8,      D3DTADDRESS_CLAMP};
  qvk::CNZSortDrawList list;
  list.Create(4);
  list.Add(0.5f, qvk::NDrawVertexBatch, &batch);
  qvk::NDxSetRenderState(device_, D3DRS_CULLMODE, D3DCULL_NONE);
  device_->BeginScene();
  EXPECT_EQ(list.Draw(reinterpret_cast<uintptr_t>(device_)), 0);
  device_->EndScene();
  EXPECT_EQ(Frame()[15 * 800 + 15], 0xFF0000FFu);
  EXPECT_EQ(Lit(), 100);
}

}  // namespace
