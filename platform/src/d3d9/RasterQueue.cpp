#include "RasterQueue.h"

#include "CoverMap.h"
#include "FramePrint.h"
#include "RasterWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace layer::d3d9 {
namespace {

enum class Kind : uint8_t { kTriangle, kPair, kLine };

struct QueuedDraw {
  Kind kind;
  const PixelState* state;
  ScreenVertex v[6];
};

// Draws are numbered in 16 bits in the owner map: the queue runs before the
// numbers run out.
constexpr size_t kMostDraws = 65534;
// A smaller rectangle (a glyph, an icon) covers too little to be worth
// showing opaque.
constexpr float kLeastCover = 1024.0f;

// An opaque rectangle and its draw's number.
struct Numbered {
  uint16_t number;
  int rect[4];
};

// Rectangles that the ones before them are checked against being inside.
constexpr int kLargeClaim = 16384;

// The rows a draw may reach: top..bottom - 1.
struct Rows {
  int top, bottom;
};

struct Queue {
  std::vector<Numbered> opaque;
  std::vector<const Numbered*> largeClaimed;
  // The queued states, in blocks that stay (no allocation a draw); the
  // first `states` of them are in use.
  std::vector<std::unique_ptr<PixelState[]>> stateBlocks;
  size_t states = 0;
  std::vector<QueuedDraw> draws;
  std::vector<Rows> rows;  // each draw's, while the queue runs
  CoverMap cover;          // uncovered between runs
  uint16_t lastOpaque = 0;
  int bandRows = 0;  // the height of a band while a run is split
  bool running = false;
  bool splitAll = false;  // small scenes split too
  // Nanoseconds since the program began (see RasterTimes).
  int64_t runs = 0, splitRuns = 0, runNs = 0, prepareNs = 0, waitNs = 0;
  std::atomic<int64_t> drawNs{0};  // added to by every raster thread
  uint64_t statePrint = 0;  // the print of the last queued state
  // A whole clear that runs first (no target: none).
  struct {
    Image* target = nullptr;
    Image* depth = nullptr;
    uint32_t argb = 0, depthValue = 0;
  } clear;
};

// Never destroyed: surfaces that outlive static destruction still run it.
Queue& TheQueue() {
  static Queue* s_queue = new Queue;
  return *s_queue;
}

int VertexCount(Kind kind) {
  return kind == Kind::kPair ? 6 : kind == Kind::kTriangle ? 3 : 2;
}

// The corners' extent of a draw: {lowest x, lowest y, highest x, highest y}.
void Extent(const QueuedDraw& d, float extent[4]) {
  extent[0] = extent[1] = INFINITY;
  extent[2] = extent[3] = -INFINITY;
  for (int i = 0; i < VertexCount(d.kind); ++i) {
    extent[0] = std::min(extent[0], d.v[i].x);
    extent[1] = std::min(extent[1], d.v[i].y);
    extent[2] = std::max(extent[2], d.v[i].x);
    extent[3] = std::max(extent[3], d.v[i].y);
  }
}

// The pixels a draw may reach, a pixel wider each side than its corners
// (positions snap to 1/256 pixel), within the viewport: {left, top, right,
// bottom}, right and bottom outside.
void Bounds(const QueuedDraw& d, const PixelState& s, int box[4]) {
  float e[4];
  Extent(d, e);
  box[0] = s.clipLeft, box[1] = s.clipTop, box[2] = s.clipRight, box[3] = s.clipBottom;
  if (!std::all_of(e, e + 4, [](float v) { return std::isfinite(v); })) return;
  const auto within = [](float v, int low, int high) {
    return static_cast<int>(std::clamp(v, static_cast<float>(low), static_cast<float>(high)));
  };
  box[0] = within(std::floor(e[0]) - 1, s.clipLeft, s.clipRight);
  box[2] = within(std::ceil(e[2]) + 2, s.clipLeft, s.clipRight);
  box[1] = within(std::floor(e[1]) - 1, s.clipTop, s.clipBottom);
  box[3] = within(std::ceil(e[3]) + 2, s.clipTop, s.clipBottom);
}

bool Large(const QueuedDraw& d) {
  float e[4];
  Extent(d, e);
  return (e[2] - e[0]) * (e[3] - e[1]) >= kLeastCover;
}

enum class Cover { kNone, kSome, kAll };

// How much of a draw's pixels within the state's viewport later opaque
// rectangles cover. A draw that writes depth is drawn whole: its depth
// values are not painted over.
Cover CoverOf(const QueuedDraw& d, const PixelState& s, const Occlusion& occlusion) {
  if (s.depth != nullptr && s.zTest && s.zWrite) return Cover::kNone;
  int box[4];
  Bounds(d, s, box);
  bool covered = false, visible = false;
  occlusion.map->BoxCover(box, occlusion.index, &covered, &visible);
  return !covered ? Cover::kNone : visible ? Cover::kSome : Cover::kAll;
}

void Draw(const QueuedDraw& d, const PixelState& s) {
  switch (d.kind) {
    case Kind::kTriangle:
      DrawTriangle(s, d.v[0], d.v[1], d.v[2]);
      break;
    case Kind::kPair:
      DrawTrianglePair(s, d.v, d.v + 3);
      break;
    case Kind::kLine:
      DrawLine(s, d.v[0], d.v[1]);
      break;
  }
}

// Marks each pixel of the opaque rectangles with the number of the last
// one over it (claimed from the last rectangle back, so that each pixel is
// written once); answers the last number marked (0: none).
uint16_t MarkOpaqueRectangles(Queue& q) {
  q.opaque.clear();
  for (size_t i = 0; i < q.draws.size(); ++i) {
    const QueuedDraw& d = q.draws[i];
    Numbered r{static_cast<uint16_t>(i + 1), {}};
    if (d.kind == Kind::kPair && Large(d) && OpaqueRectangle(*d.state, d.v, d.v + 3, r.rect))
      q.opaque.push_back(r);
  }
  // A rectangle inside a later large one has all its pixels claimed already.
  std::vector<const Numbered*>& large = q.largeClaimed;
  large.clear();
  for (auto it = q.opaque.rbegin(); it != q.opaque.rend(); ++it) {
    const int* r = it->rect;
    if (std::any_of(large.begin(), large.end(), [r](const Numbered* l) {
          return l->rect[0] <= r[0] && l->rect[1] <= r[1] && l->rect[2] >= r[2] && l->rect[3] >= r[3];
        }))
      continue;
    q.cover.Claim(r, it->number);
    if ((r[2] - r[0]) * (r[3] - r[1]) >= kLargeClaim) large.push_back(&*it);
  }
  return q.opaque.empty() ? 0 : q.opaque.back().number;
}

constexpr size_t kStateBlock = 256;

// Runs the queue; keepStates while a draw still queues with the last state.
void Run(bool keepStates);

// What a draw reads of its state, field by field (the record has padding).
uint64_t PrintState(const PixelState& s) {
  const Texel& t = s.texture;
  const uint64_t words[] = {reinterpret_cast<uintptr_t>(s.target),
                            reinterpret_cast<uintptr_t>(s.depth),
                            static_cast<uint64_t>(static_cast<uint32_t>(s.clipLeft)) << 32 |
                                static_cast<uint32_t>(s.clipTop),
                            static_cast<uint64_t>(static_cast<uint32_t>(s.clipRight)) << 32 |
                                static_cast<uint32_t>(s.clipBottom),
                            reinterpret_cast<uintptr_t>(t.image),
                            t.image != nullptr ? t.image->version : 0,
                            static_cast<uint64_t>(t.addressU) << 32 | t.addressV,
                            static_cast<uint64_t>(t.minFilter) << 32 | t.magFilter,
                            static_cast<uint64_t>(t.borderColour) << 32 | s.textureFactor,
                            static_cast<uint64_t>(s.colour.op) << 32 | s.colour.arg1,
                            static_cast<uint64_t>(s.colour.arg2) << 32 | s.alpha.op,
                            static_cast<uint64_t>(s.alpha.arg1) << 32 | s.alpha.arg2,
                            static_cast<uint64_t>(s.alphaFunc) << 32 | s.alphaRef,
                            static_cast<uint64_t>(s.zFunc) << 32 | s.blendOp,
                            static_cast<uint64_t>(s.srcBlend) << 32 | s.destBlend,
                            static_cast<uint64_t>(s.writeMask) << 32 | s.cull,
                            static_cast<uint64_t>(s.flatShade) | s.specular << 1 | s.alphaTest << 2 |
                                s.zTest << 3 | s.zWrite << 4 | s.blend << 5 | s.dither << 6 |
                                s.lastPixel << 7};
  return PrintBytes(0, words, sizeof words);
}

void Push(const PixelState& state, Kind kind, std::initializer_list<ScreenVertex> vertices) {
  Queue& q = TheQueue();
  if (q.draws.size() >= kMostDraws) Run(true);
  QueuedDraw d{kind, &state, {}};
  std::copy(vertices.begin(), vertices.end(), d.v);
  q.draws.push_back(d);
  static_assert(sizeof(ScreenVertex) == 32, "vertices are printed whole");
  const uint64_t print = PrintWord(state.target->drawPrint, q.statePrint ^ static_cast<uint64_t>(kind));
  state.target->drawPrint = PrintBytes(print, d.v, vertices.size() * sizeof(ScreenVertex));
}

}  // namespace

const PixelState& QueuedState(const PixelState& state) {
  Queue& q = TheQueue();
  // One target a run: the owner map is the target's.
  const Image* queued = q.clear.target != nullptr ? q.clear.target
                        : q.draws.empty()        ? nullptr
                                                 : q.draws.front().state->target;
  if (queued != nullptr && queued != state.target) RunQueuedDraws();
  if (q.states == q.stateBlocks.size() * kStateBlock)
    q.stateBlocks.push_back(std::make_unique<PixelState[]>(kStateBlock));
  PixelState& copy = q.stateBlocks[q.states / kStateBlock][q.states % kStateBlock];
  ++q.states;
  copy = state;
  q.statePrint = PrintState(copy);
  return copy;
}

void QueueTriangle(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b,
                   const ScreenVertex& c) {
  Push(state, Kind::kTriangle, {a, b, c});
}

void QueueTrianglePair(const PixelState& state, const ScreenVertex* first, const ScreenVertex* second) {
  Push(state, Kind::kPair, {first[0], first[1], first[2], second[0], second[1], second[2]});
}

void QueueLine(const PixelState& state, const ScreenVertex& a, const ScreenVertex& b) {
  Push(state, Kind::kLine, {a, b});
}

void RunQueuedDraws() {
  Run(false);
}

void QueueWholeClear(Image* target, uint32_t argb, Image* depth, uint32_t depthValue) {
  RunQueuedDraws();
  Queue& q = TheQueue();
  q.clear.target = target;
  q.clear.depth = depth;
  q.clear.argb = argb;
  q.clear.depthValue = depthValue;
}

void DropQueuedDraws(const Image* target) {
  Queue& q = TheQueue();
  const bool onTarget = q.clear.target == target || (!q.draws.empty() && q.draws.front().state->target == target);
  if (q.running || !onTarget) return;
  q.clear.target = nullptr;
  q.draws.clear();
  q.states = 0;
}

void SplitEveryScene(bool split) {
  TheQueue().splitAll = split;
}

namespace {

// Below this many pixels in the draws' boxes a scene is drawn on the
// calling thread: waking the workers would cost more than they save.
constexpr int64_t kLeastSplitWork = 96 * 1024;

// Draws, in order, every queued draw that reaches rows top..bottom - 1,
// clipped to them. Each pixel is drawn with the arithmetic of the whole
// draw (planes and edges at absolute coordinates), so a band's pixels are
// the ones the unsplit draw would give.
void DrawBand(const Queue& q, int top, int bottom) {
  const PixelState* original = nullptr;
  PixelState banded;
  for (size_t i = 0; i < q.draws.size(); ++i) {
    if (q.rows[i].top >= bottom || q.rows[i].bottom <= top) continue;
    const QueuedDraw& d = q.draws[i];
    if (d.state != original) {
      original = d.state;
      banded = *original;
      banded.clipTop = std::max(banded.clipTop, top);
      banded.clipBottom = std::min(banded.clipBottom, bottom);
    }
    const Occlusion occlusion{&q.cover, static_cast<uint16_t>(i + 1)};
    const Cover cover = occlusion.index < q.lastOpaque ? CoverOf(d, banded, occlusion) : Cover::kNone;
    if (cover == Cover::kAll) continue;
    SetOcclusion(cover == Cover::kSome ? &occlusion : nullptr);
    Draw(d, banded);
  }
  SetOcclusion(nullptr);
}

using Clock = std::chrono::steady_clock;

int64_t NanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

void DrawQueueBand(void* queue, int band) {
  Queue& q = *static_cast<Queue*>(queue);
  const Clock::time_point start = Clock::now();
  DrawBand(q, band * q.bandRows, (band + 1) * q.bandRows);
  q.drawNs.fetch_add(NanosecondsSince(start), std::memory_order_relaxed);
}

// Each draw's rows; answers the pixels of their boxes.
int64_t FindRows(Queue& q) {
  q.rows.resize(q.draws.size());
  int64_t work = 0;
  for (size_t i = 0; i < q.draws.size(); ++i) {
    int box[4];
    Bounds(q.draws[i], *q.draws[i].state, box);
    q.rows[i] = Rows{box[1], box[3]};
    work += static_cast<int64_t>(std::max(0, box[2] - box[0])) * std::max(0, box[3] - box[1]);
  }
  return work;
}

void RunClear(Queue& q) {
  Image* target = q.clear.target;
  if (target == nullptr) return;
  const RECT whole{0, 0, static_cast<LONG>(target->width), static_cast<LONG>(target->height)};
  target->Fill(whole, q.clear.argb);
  if (q.clear.depth != nullptr) q.clear.depth->FillDepth(whole, q.clear.depthValue);
  q.clear.target = nullptr;
}

void Run(bool keepStates) {
  Queue& q = TheQueue();
  if (q.running) return;
  RunClear(q);
  if (q.draws.empty()) {
    if (!keepStates) q.states = 0;
    return;
  }
  q.running = true;
  const Clock::time_point start = Clock::now();
  const Image& target = *q.draws.front().state->target;
  const int height = static_cast<int>(target.height);
  q.cover.Reset(static_cast<int>(target.width), height);
  q.lastOpaque = MarkOpaqueRectangles(q);
  const int64_t work = FindRows(q);
  q.prepareNs += NanosecondsSince(start);
  const int threads = RasterThreads();
  if (threads > 1 && (q.splitAll || work >= kLeastSplitWork)) {
    // A few bands a thread, so that one that finishes early takes another.
    q.bandRows = std::max(4, (height + 3 * threads - 1) / (3 * threads));
    q.waitNs += RunBands((height + q.bandRows - 1) / q.bandRows, DrawQueueBand, &q);
    ++q.splitRuns;
  } else {
    q.bandRows = height;
    DrawQueueBand(&q, 0);
  }
  q.cover.Clear();
  q.draws.clear();
  if (!keepStates) q.states = 0;
  q.running = false;
  ++q.runs;
  q.runNs += NanosecondsSince(start);
}

}  // namespace

layer::d3d9control::RasterTimes QueueTimes() {
  const Queue& q = TheQueue();
  constexpr double kMs = 1e-6;
  return {q.runs,
          q.splitRuns,
          double(q.runNs) * kMs,
          double(q.prepareNs) * kMs,
          double(q.waitNs) * kMs,
          double(q.drawNs.load(std::memory_order_relaxed)) * kMs};
}

}  // namespace layer::d3d9
