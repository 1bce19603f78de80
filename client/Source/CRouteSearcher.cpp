/*
 * Finds a route over the lattice with an A* search that can be spread over several calls. Search
 * checks the points, Prepare ties path and searcher together by a search id, and RunSlice expands
 * nodes until the goal comes up, the open list is empty or the time is used. The nodes belong to
 * the searcher while the path's open list points at them, so both must be emptied together. A path
 * left pending must come back to the same searcher with the same start and goal to go on.
 */
#include "CRouteSearcher.h"

#include "CFieldMapData.h"
#include "CRoutePath.h"
#include "IntRectHelpers.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Node = t_RouteSearchNode;
using OpenList = std::vector<Node*>;

constexpr float kSqrt2 = 1.4142135f;
// The id counter starts again at 1 after this value; 0 means no search.
constexpr uint32_t kLastId = 0x80000000u;

// The neighbours in the order of the search, with the bit that allows each step.
struct t_Step {
  RouteNodeAttr dwBit;
  int32_t dx, dy;
  float fCost;
};
// A straight step spans two coordinates and a diagonal one in each, so a step never changes
// whether x + y is odd or even. Each cost is the step's own length.
constexpr t_Step kSteps[8] = {
    {NODE_STEP_LEFT, -2, 0, 2.0f},        {NODE_STEP_RIGHT, 2, 0, 2.0f},
    {NODE_STEP_UP, 0, -2, 2.0f},          {NODE_STEP_DOWN, 0, 2, 2.0f},
    {NODE_STEP_UP_LEFT, -1, -1, kSqrt2},  {NODE_STEP_UP_RIGHT, 1, -1, kSqrt2},
    {NODE_STEP_DOWN_LEFT, -1, 1, kSqrt2}, {NODE_STEP_DOWN_RIGHT, 1, 1, kSqrt2},
};

// The octile length between two lattice points.
float Octile(int64_t dx, int64_t dy) {
  // Taken in 64 bits so that the difference of two far points cannot overflow. For dx 3 and dy 5
  // the length is 2 + 3 * 1.414, about 6.24.
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (ay == 0) return static_cast<float>(ax);
  if (ax == 0) return static_cast<float>(ay);
  if (ay >= ax) return static_cast<float>(ay - ax) + static_cast<float>(ax) * kSqrt2;
  return static_cast<float>(ax - ay) + static_cast<float>(ay) * kSqrt2;
}

float Heuristic(int32_t x, int32_t y, POINT goal) {
  return Octile(int64_t{goal.x} - x, int64_t{goal.y} - y) * CRouteSearcher::kHeuristicWeight;
}

bool Same(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}

// The open list is a binary heap with the smallest f on top; its order
// among equal f is that of the standard push-heap and pop-heap.
void Place(OpenList& heap, size_t i, Node* n) {
  heap[i] = n;
  n->nHeapIndex = static_cast<int32_t>(i);
}

void SiftUp(OpenList& heap, size_t i) {
  Node* n = heap[i];
  while (i > 0) {
    const size_t parent = (i - 1) / 2;
    // Equal f stops the climb, which keeps the order described above.
    if (!(heap[parent]->f > n->f)) break;
    Place(heap, i, heap[parent]);
    i = parent;
  }
  Place(heap, i, n);
}

void Push(OpenList& heap, Node* n) {
  heap.push_back(n);
  SiftUp(heap, heap.size() - 1);
}

// The heap must not be empty.
Node* Pop(OpenList& heap) {
  Node* top = heap.front();
  top->nHeapIndex = -1;
  Node* last = heap.back();
  heap.pop_back();
  if (heap.empty()) return top;
  // The hole goes down to the bottom, into the right child unless the left
  // one is smaller; the last element then rises from there.
  const size_t len = heap.size();
  // child is the right child of the hole. With two elements left the loop does not run, child
  // equals len, and the lone left child moves up.
  size_t hole = 0, child = 2;
  for (; child < len; child = 2 * hole + 2) {
    if (heap[child]->f > heap[child - 1]->f) --child;
    Place(heap, hole, heap[child]);
    hole = child;
  }
  if (child == len) {
    Place(heap, hole, heap[child - 1]);
    hole = child - 1;
  }
  Place(heap, hole, last);
  SiftUp(heap, hole);
  return top;
}

}  // namespace

CRouteSearcher::CRouteSearcher() : m_pfnTimer(timeGetTime) {}

CRouteSearcher::~CRouteSearcher() = default;

bool CRouteSearcher::Init(CFieldMapData* pMap, const RECT* pRect) {
  m_pMap = pMap;
  m_rcSetup = pRect ? *pRect : RECT{};
  return true;
}

RouteSearchResult CRouteSearcher::Search(CRoutePath& path, POINT start, POINT goal, const RECT* pRect,
                                         uint32_t dwFlags) {
  // Failures up to Prepare return with the path untouched.
  if (!m_pMap) return ROUTE_NO_MAP;
  if (!m_pMap->IsLatticePoint(goal.x, goal.y)) return ROUTE_BAD_GOAL;
  if (!m_pMap->IsLatticePoint(start.x, start.y)) return ROUTE_BAD_START;
  if (m_pMap->IsBlocked(goal.x, goal.y)) return ROUTE_GOAL_BLOCKED;
  if (Same(start, goal)) return ROUTE_SAME_POINT;
  if (!Prepare(path, start, goal, pRect, dwFlags)) return ROUTE_PREPARE_FAILED;
  if (path.m_dwFlags & ROUTE_FLAG_STRAIGHT_FIRST) {
    std::vector<POINT> walk;
    WalkStraight(start, goal, nullptr, walk, 0);
    // Fewer than two points means the walk gave no other point to search to.
    if (walk.size() < 2) {
      ReleasePath(path);
      return ROUTE_NO_PATH;
    }
    // Without the flag, a resumed search goes to the stored end of the walk and does not walk
    // again.
    const uint32_t flags = path.m_dwFlags & ~uint32_t{ROUTE_FLAG_STRAIGHT_FIRST};
    path.Reset(false);
    if (!Prepare(path, start, walk.back(), pRect, flags)) return ROUTE_PREPARE_FAILED;
  }
  if (RunSlice(path) == Slice::kFound) {
    DetachPath(path);
    return ROUTE_OK;
  }
  // RunSlice also gives kNotFound when its time runs out; m_byPending tells that case from a real
  // failure.
  if (path.m_byPending && !(path.m_dwFlags & ROUTE_FLAG_NO_CONTINUE)) return ROUTE_PARTIAL;
  // A failed search leaves the searcher free.
  if (Holds(path)) ClearSearch();
  path.Reset(false);
  return ROUTE_NO_PATH;
}

RouteSearchResult CRouteSearcher::Resume(CRoutePath& path) {
  // A copy, because Prepare clears m_rcRelative before it reads the rectangle it was given.
  const RECT rect = path.m_rcRelative;
  return Search(path, path.m_ptStart, path.m_ptGoal, &rect, path.m_dwFlags);
}

void CRouteSearcher::ReleasePath(CRoutePath& path) {
  if (Holds(path)) ClearSearch();
  path.Reset(false);
}

// Unlike ReleasePath, keeps the result points and the done flag.
void CRouteSearcher::DetachPath(CRoutePath& path) {
  if (Holds(path)) ClearSearch();
  path.m_OpenList.clear();
  path.m_dwSearchId = 0;
  path.m_byPending = 0;
  path.m_byFresh = 1;
  path.m_pSearcher = nullptr;
}

bool CRouteSearcher::Holds(const CRoutePath& path) const {
  // The pointer alone is not enough: the searcher may have begun another search since, and then
  // its nodes are no longer this path's.
  return path.m_pSearcher == this && m_dwCurrentId != 0 && path.m_dwSearchId == m_dwCurrentId;
}

void CRouteSearcher::ClearSearch() {
  // The nodes are reused by the next search, so pointers on an open list are stale from here on;
  // the callers empty or reset the path as well.
  m_Nodes.Clear();
  m_dwActiveId = 0;
  m_dwCurrentId = 0;
}

bool CRouteSearcher::Prepare(CRoutePath& path, POINT start, POINT goal, const RECT* pRect, uint32_t dwFlags) {
  if (path.m_pSearcher && path.m_pSearcher != this) return false;
  if (path.m_byPending) {
    const bool same = m_dwCurrentId == path.m_dwSearchId;
    if (same && Same(start, path.m_ptStart) && Same(goal, path.m_ptGoal)) {
      path.m_byPending = 0;
      return true;  // goes on where it stopped
    }
    if (same) m_dwActiveId = 0;
    path.m_byPending = 0;
  }
  // Skips 0 on the way round, since Holds takes 0 for no search.
  m_dwIdCounter = m_dwIdCounter >= kLastId ? 1 : m_dwIdCounter + 1;
  if (m_dwActiveId != 0 && m_dwActiveId != m_dwCurrentId) return false;
  // Whatever search the searcher held is dropped with its nodes.
  ClearSearch();
  m_dwCurrentId = m_dwIdCounter;
  path.m_OpenList.clear();
  path.m_dwSearchId = m_dwCurrentId;
  path.m_ptStart = start;
  path.m_ptGoal = goal;
  path.m_ResultPoints.clear();
  path.m_pSearcher = this;
  path.m_byDone = 0;
  path.m_byFresh = 1;
  path.m_dwSearchTime = 0;
  path.m_dwFlags = dwFlags;
  path.m_rcRelative = path.m_rcAbsolute = RECT{};
  if ((dwFlags & ROUTE_FLAG_LIMIT_RECT) && pRect && !IntRectIsEmpty(*pRect)) {
    path.m_rcRelative = path.m_rcAbsolute = *pRect;
    // A limit of {-26, -40, 26, 40} with the start at (100, 100) becomes {74, 60, 126, 140}.
    IntRectOffsetByPoint(path.m_rcAbsolute, start);
  }
  return true;
}

CRouteSearcher::Slice CRouteSearcher::RunSlice(CRoutePath& path) {
  m_dwSliceStart = m_pfnTimer();
  m_dwActiveId = m_dwCurrentId;
  const POINT goal = path.m_ptGoal;
  // A resumed path skips this and goes on with the open list it kept.
  if (path.m_byFresh) {
    Node* start = m_Nodes.Get(path.m_ptStart.x, path.m_ptStart.y);
    if (!start) {
      Abandon(path);
      return Slice::kNotFound;
    }
    start->pParent = nullptr;
    start->g = 0.0f;
    start->byQueued = 1;
    start->byClosed = 0;
    start->f = Heuristic(start->x, start->y, goal);
    Push(path.m_OpenList, start);
    path.m_byFresh = 0;
  }
  m_rcLimit = path.m_rcAbsolute;
  const DWORD slice = (path.m_dwFlags & ROUTE_FLAG_LONG_SLICE) ? kLongSliceMs : kSliceMs;
  for (;;) {
    if (path.m_OpenList.empty()) {
      m_dwActiveId = 0;
      return Slice::kNotFound;
    }
    Node* node = Pop(path.m_OpenList);
    // The goal is tested when it leaves the list, not when it is first reached, because a cheaper
    // way to it may still turn up in between.
    if (node->x == goal.x && node->y == goal.y) {
      BuildResult(path, *node, m_pfnTimer() - m_dwSliceStart);
      return Slice::kFound;
    }
    // After a failed Expand the nodes are already given up, so node must not be touched again.
    if (!Expand(path, *node)) return Slice::kNotFound;
    node->byClosed = 1;
    if (path.m_dwFlags & ROUTE_FLAG_NO_SLICE) continue;
    // The unsigned difference stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 is 32. The
    // clock is read after an expansion, so every slice makes some progress.
    const DWORD elapsed = m_pfnTimer() - m_dwSliceStart;
    if (elapsed <= slice) continue;
    path.m_dwSearchTime += elapsed;
    // The total over all slices is limited too. Abandon clears the pending flag, so Search reports
    // no path instead of a partial one.
    if (path.m_dwSearchTime >= kSearchLimitMs) {
      Abandon(path);
      return Slice::kNotFound;
    }
    path.m_byPending = 1;
    return Slice::kNotFound;
  }
}

// False when no node could be made; the path has then been abandoned.
bool CRouteSearcher::Expand(CRoutePath& path, t_RouteSearchNode& node) {
  const RouteNodeAttr attr = m_pMap->GetNodeAttr(node.x, node.y);
  const bool limited = !IntRectIsEmpty(m_rcLimit);
  for (const t_Step& step : kSteps) {
    if (!(attr & step.dwBit)) continue;
    const int32_t x = node.x + step.dx, y = node.y + step.dy;
    if (m_pMap->IsBlocked(x, y) || (limited && !IntRectContains(m_rcLimit, x, y))) continue;
    // Going straight back to the parent can never be cheaper.
    if (node.pParent && node.pParent->x == x && node.pParent->y == y) continue;
    const float g = node.g + step.fCost;
    const float f = g + Heuristic(x, y, path.m_ptGoal);
    Node* next = m_Nodes.Get(x, y);
    if (!next) {
      Abandon(path);
      return false;
    }
    // The heuristic of a point is fixed, so comparing f compares the cost from the start. An equal
    // cost still replaces the parent.
    if ((next->byQueued || next->byClosed) && f > next->f) continue;
    next->byClosed = 0;
    next->pParent = &node;
    next->g = g;
    next->f = f;
    // A point enters the open list once. One still on it can only move up, as its f has not grown;
    // one already expanded takes the new cost and parent but is not expanded again.
    if (!next->byQueued) {
      Push(path.m_OpenList, next);
      next->byQueued = 1;
    } else if (next->nHeapIndex >= 0) {
      SiftUp(path.m_OpenList, static_cast<size_t>(next->nHeapIndex));
    }
  }
  return true;
}

void CRouteSearcher::BuildResult(CRoutePath& path, const t_RouteSearchNode& goal, DWORD dwElapsed) {
  path.m_ResultPoints.clear();
  // Parent links never form a loop; the node count bounds the walk all the same.
  size_t left = m_Nodes.GetCount();
  for (const Node* n = &goal; n && left > 0; n = n->pParent, --left)
    path.m_ResultPoints.push_back({n->x, n->y});
  std::reverse(path.m_ResultPoints.begin(), path.m_ResultPoints.end());
  path.m_ptResultStart = path.m_ptStart;
  path.m_ptResultGoal = path.m_ptGoal;
  path.m_byDone = 1;
  path.m_byPending = 0;
  path.m_byFresh = 0;
  path.m_OpenList.clear();
  // Must come after the walk over the parent links, since it gives the nodes up for reuse.
  ClearSearch();
  path.m_pSearcher = nullptr;
  path.m_dwSearchTime += dwElapsed;
}

void CRouteSearcher::Abandon(CRoutePath& path) {
  ClearSearch();
  path.Reset(false);
}

// Tests one step to a neighbour. The distance is not checked: the signs of dx and dy alone choose
// the bit.
bool CRouteSearcher::CanStep(POINT from, POINT to, const RECT& rcLimit) const {
  if (!m_pMap || !m_pMap->IsLatticePoint(from.x, from.y) || !m_pMap->IsLatticePoint(to.x, to.y)) return false;
  const RouteNodeAttr attr = m_pMap->GetNodeAttr(from.x, from.y);
  const bool limited = !IntRectIsEmpty(rcLimit);
  if ((attr & NODE_BLOCKED_MASK) || (limited && !IntRectContains(rcLimit, from.x, from.y))) return false;
  // Staying put is allowed once the point itself is free and inside the limit.
  if (Same(from, to)) return true;
  if (m_pMap->IsBlocked(to.x, to.y) || (limited && !IntRectContains(rcLimit, to.x, to.y))) return false;
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  // From (4, 4) to (5, 3), dx is 1 and dy is -1, which picks NODE_STEP_UP_RIGHT.
  RouteNodeAttr bit;
  if (dy == 0)
    bit = dx < 0 ? NODE_STEP_LEFT : NODE_STEP_RIGHT;
  else if (dx == 0)
    bit = dy < 0 ? NODE_STEP_UP : NODE_STEP_DOWN;
  else if (dx > 0)
    bit = dy < 0 ? NODE_STEP_UP_RIGHT : NODE_STEP_DOWN_RIGHT;
  else
    bit = dy < 0 ? NODE_STEP_UP_LEFT : NODE_STEP_DOWN_LEFT;
  return (attr & bit) != 0;
}
