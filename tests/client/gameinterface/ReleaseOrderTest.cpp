// The order in which the game interface deletes its services, seen by the
// program's own operator delete: this test program replaces the global
// allocation functions and, while recording, notes every freed address.
#include <CGameInterfaceCl.h>
#include <CImageBankMap.h>
#include <CImageSrcRegistry.h>
#include <DX9_CNRenderManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Room for 65536 addresses in a fixed array: a container that grew while recording would itself
// allocate and free, and so call back into the operators below.
constexpr size_t kMaxFrees = 1 << 16;
void* g_freed[kMaxFrees];
std::atomic<size_t> g_freeCount{0};
std::atomic<bool> g_recording{false};

// Each call claims its slot with fetch_add, so two threads that free at once never write the same
// one. The count goes on rising past the end of the array while the addresses are dropped, which
// is why the reader must clamp it to kMaxFrees.
void Record(void* p) {
  if (p == nullptr || !g_recording.load()) return;
  const size_t at = g_freeCount.fetch_add(1);
  if (at < kMaxFrees) g_freed[at] = p;
}

void* Allocate(size_t size) {
  // malloc(0) may return null, which operator new would take for exhausted memory, so a request
  // for nothing becomes one byte.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Plain allocations through malloc, so that the sanitizers still see every
// pair; the aligned forms stay the library's.
void* operator new(size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
// The other replaced forms of delete end up here, so a free is noted once whichever form the
// compiler picks. The address is noted before the memory goes back to malloc.
void operator delete(void* p) noexcept {
  Record(p);
  std::free(p);
}
void operator delete[](void* p) noexcept {
  operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
  operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}

namespace {

qvk::CNBaseAppWnd* FakeWindow() {
  static char storage;
  return reinterpret_cast<qvk::CNBaseAppWnd*>(&storage);
}

TEST(GameInterfaceReleaseOrder, ServicesGoInTheOrderOppositeToTheirDependence) {
  CGameInterfaceCl gi;
  ASSERT_TRUE(gi.Create(FakeWindow()));
  // The services in the order they must be deleted.
  const std::vector<std::pair<void*, std::string>> expected = {{gi.m_pSound2, "second sound"},
                                                               {gi.m_pGameOption, "game options"},
                                                               {gi.m_pImageSrcRegistry, "image sources"},
                                                               {gi.m_pImageBankMap, "image banks"},
                                                               {gi.m_pStaticData, "static data"},
                                                               {gi.m_pColorMap, "colour mapper"},
                                                               {gi.m_pImageMap, "image map"},
                                                               {gi.m_pSharedFileMap, "shared-file map"},
                                                               {gi.m_pPkdFileMap, "packed-archive map"},
                                                               {gi.m_pWinMsgRouter, "message router"},
                                                               {gi.m_pWindowsIME, "IME"},
                                                               {gi.m_pKeyMapMan, "key-map manager"},
                                                               {gi.m_pInput, "input"},
                                                               {gi.m_pIconMan, "icon manager"},
                                                               {gi.m_pFontMan, "font manager"},
                                                               {gi.m_pRenderMan, "render manager"},
                                                               {gi.m_pGraphics, "graphics"},
                                                               {gi.m_pVrpSys, "virtual-process system"},
                                                               {gi.m_pFileSys, "file system"},
                                                               {gi.m_pBaseGame, "game object"}};
  // Keyed by address, the map shrinks if two services share one, so the equal sizes below prove
  // them distinct. The check for null then proves that Create made every service in the list.
  const std::map<void*, std::string> names(expected.begin(), expected.end());
  ASSERT_EQ(names.size(), expected.size());
  ASSERT_EQ(names.count(nullptr), 0u);

  // Only Release runs between the two flag changes, which keeps the test's own allocations out of
  // the record. The count goes back to 0 first, so that reading starts at slot 0.
  g_freeCount = 0;
  g_recording = true;
  gi.Release();
  g_recording = false;

  // Frees of other memory are skipped, and the services are kept in the order they were freed.
  // Matching works by address, so a pointer held by the interface must equal the one that operator
  // delete receives. A service that is never freed leaves the list short, and the comparison
  // fails.
  std::vector<std::pair<void*, std::string>> order;
  for (size_t i = 0; i < std::min(g_freeCount.load(), kMaxFrees); ++i) {
    const auto found = names.find(g_freed[i]);
    if (found != names.end()) order.push_back(*found);
  }
  EXPECT_EQ(order, expected);
}

}  // namespace
