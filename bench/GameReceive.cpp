// The game-server receive callback under a stream of actor messages: 100,000
// mixed presence messages (server flag, known-actor notices, id lists) and
// movement messages (placing, pose, motion) dispatched into a floor of 200
// actors through the callback, as the network pump hands them over. The
// messages are laid out once beforehand. One core; the counter reports
// messages per second, and the share of a 60 Hz frame that one frame's worth
// of messages takes at that rate is derived in the README.
#include <benchmark/benchmark.h>

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CVrpProcessCl.h"
#include "LatticeMaps.h"
#include "RecordingHooks.h"
#include "RecvPacketClToGs.h"
#include "t_ActorCreateInfo.h"

#include <Gam_CNVrpSys.h>
#include <Net_LeBytes.h>
#include <Sys_CustomAssert.h>
#include <layer/clock.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds a live world once, lays out a fixed list of byte messages against it, and then times
// nothing but handing that list to RecvPacketClToGs. The constants tie the parts together: actor
// ids run from kFirstUid to kFirstUid + kActors - 1 (1000 to 1199), and the floor, the hooks and
// the messages share kFloor. The actors must exist before the first dispatch, and whatever one
// pass changes in them stays for the next, since the world is not rebuilt.
constexpr int kActors = 200;
constexpr int kMessages = 100000;
constexpr uint32_t kFloor = 7;
constexpr uint64_t kFirstUid = 1000;
constexpr int kCellsX = 40, kCellsY = 60;

// Answers look-ups from the game's own actor manager. m_pManager is used without a null check, so
// World sets it before it installs the hooks.
class FloorHooks : public zorvtest::RecordingHooks {
 public:
  // The id and floor are filled in even when there is no own actor; only the return value tells
  // the caller that.
  bool GetOwnPlayer(t_NetOwnPlayer& out) override {
    out.m_pActor = m_pManager->GetOwnActor();
    out.m_qwId = kFirstUid;
    out.m_dwFloorId = kFloor;
    return out.m_pActor != nullptr;
  }
  CActorCl* FindActor(uint64_t qwId) override { return m_pManager->Find(qwId); }
  CActorManagerCl* m_pManager = nullptr;
};

// Hands out the addresses of its gi and hooks members while it is being built, so a World must
// stay where it was constructed and must not be copied or moved.
struct World {
  World() {
    qvk::NSetAssertOptions(11);
    layer::UseTestClock(true);
    // The test clock gets a fixed reading before any game object is made, and nothing here moves
    // it on afterwards.
    layer::SetTestClock(1000000);
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    // Setup failures abort in release builds too, where an assert would be compiled out together
    // with the call inside it.
    if (gi.m_pVrpSys->CreateProcess("main", process) == 0) std::abort();
    SetGameInterface(&gi);
    process->m_pNetContext = new CNetContextCl;
    if (!process->m_pNetContext->Create()) std::abort();
    process->m_pGameContext = game = new CGameContextCl;
    game->m_pActorManager = new CActorManagerCl;
    game->m_pFloorManager = new CFloorManagerCl;
    auto held = std::make_unique<CFloorCl>(game->m_pFloorManager);
    floor = held.get();
    floor->m_dwFloorId = kFloor;
    floor->m_pActorList = std::make_unique<CActorListCl>();
    // release() ends the unique_ptr's hold on the floor, so from here on the floor member is a
    // plain pointer that World does not delete.
    if (!game->m_pFloorManager->RegisterFloor(held.release())) std::abort();
    map = fieldtest::MakeLattice(std::vector<std::string>(kCellsY, std::string(kCellsX, '.')));
    floor->m_pActorList->Init(kFloor, map.get(), game->m_pActorManager);
    floor->m_pActorList->BuildQuadTree();
    hooks.m_pManager = game->m_pActorManager;
    process->m_pNetContext->m_pPlayHooks = &hooks;
    // Actor 0 is the own player, and its uid is the one GetOwnPlayer reports. Rows hold 20 actors
    // at even coordinates: actor 0 stands at (4, 4), actor 19 at (42, 4), actor 20 at (4, 6) and
    // actor 199 at (42, 22).
    for (int i = 0; i < kActors; ++i) {
      t_ActorCreateInfo info;
      info.m_qwUid = kFirstUid + static_cast<uint64_t>(i);
      info.m_dwKind = i == 0 ? 1 : 2;
      info.m_byOwn = i == 0 ? 1 : 0;
      info.m_dwFloorId = kFloor;
      info.m_nCellX = 2 * (i % 20) + 4;
      info.m_nCellY = 2 * (i / 20) + 4;
      info.m_nMotion = 1;
      if (floor->m_pActorList->Create(info) == nullptr) std::abort();
    }
    MakeMessages();
  }

  // Bytes 1-2 take the type and bytes 3-4 the whole size, header included, both little-endian. The
  // other bytes stay zero until the caller fills them, and size must fit in 16 bits.
  static std::vector<uint8_t> Message(uint16_t type, size_t size) {
    std::vector<uint8_t> m(size, 0);
    qvk::NPutLE16(m.data() + 1, type);
    qvk::NPutLE16(m.data() + 3, static_cast<uint16_t>(size));
    return m;
  }

  // The fixed seed and plain remainders give the same stream on each run. All three random values
  // are drawn for each message, even where a case ignores some, so a change to one case's fields
  // leaves the other messages alone.
  void MakeMessages() {
    std::mt19937 rng(40);
    for (int i = 0; i < kMessages; ++i) {
      // Gives 1001 to 1199, so the own player, 1000, is not named.
      const uint64_t uid = kFirstUid + 1 + rng() % (kActors - 1);
      const int16_t x = static_cast<int16_t>(2 * (rng() % kCellsX));
      const int16_t y = static_cast<int16_t>(2 * (rng() % kCellsY));
      std::vector<uint8_t> m;
      switch (i % 6) {
        case 0:  // server flag
          m = Message(65, 28);
          qvk::NPutLE64(m.data() + 12, uid);
          qvk::NPutLE32(m.data() + 20, kFloor);
          m[24] = static_cast<uint8_t>(i & 1);
          break;
        case 1:  // a known actor named again
          m = Message(363, 32);
          qvk::NPutLE64(m.data() + 20, uid);
          qvk::NPutLE32(m.data() + 28, kFloor);
          break;
        case 2: {  // an id list of eight
          m = Message(63, 32 + 8 * 8);
          qvk::NPutLE32(m.data() + 24, kFloor);
          qvk::NPutLE32(m.data() + 28, 8);
          // The remainder keeps the eight consecutive ids inside the known range, and they are
          // distinct because 8 is less than 199. For uid 1190 the remainder starts at 195, so the
          // list is 1196 to 1199 and then 1001 to 1004.
          for (size_t k = 0; k < 8; ++k)
            qvk::NPutLE64(m.data() + 32 + 8 * k, kFirstUid + 1 + (uid + k) % (kActors - 1));
          break;
        }
        case 3:  // placing
          m = Message(68, 32);
          qvk::NPutLE64(m.data() + 12, uid);
          qvk::NPutLE16(m.data() + 24, static_cast<uint16_t>(x));
          qvk::NPutLE16(m.data() + 26, static_cast<uint16_t>(y));
          m[28] = static_cast<uint8_t>(i % 8);
          m[29] = 1;
          break;
        case 4:  // a pose
          m = Message(72, 44);
          qvk::NPutLE64(m.data() + 12, uid);
          qvk::NPutLE32(m.data() + 20, kFloor);
          // The same coordinates as in the placing message, but written as 32-bit fields; they are
          // not negative, so the widening keeps their values.
          qvk::NPutLE32(m.data() + 24, static_cast<uint32_t>(x));
          qvk::NPutLE32(m.data() + 28, static_cast<uint32_t>(y));
          qvk::NPutLE32(m.data() + 32, static_cast<uint32_t>(i % 8));
          qvk::NPutLE16(m.data() + 36, 12);
          break;
        default:  // a motion
          m = Message(77, 28);
          qvk::NPutLE64(m.data() + 12, uid);
          qvk::NPutLE32(m.data() + 20, kFloor);
          // In this case i % 30 is 5, 11, 17, 23 or 29, so the motions sent are 6, 12, 18, 24 and
          // 30.
          qvk::NPutLE16(m.data() + 24, static_cast<uint16_t>(1 + i % 30));
          break;
      }
      messages.push_back(std::move(m));
    }
  }

  CGameInterfaceCl gi;
  CGameContextCl* game = nullptr;
  CFloorCl* floor = nullptr;
  std::unique_ptr<CFieldMapData> map;
  FloorHooks hooks;
  std::vector<std::vector<uint8_t>> messages;
};

void BM_DispatchActorMessages(benchmark::State& state) {
  // Built on the first call, outside the timed loop, and then shared by the later calls that the
  // library makes for calibration and repetitions. It is not deleted, so no teardown runs at exit.
  static World* world = new World;
  for (auto _ : state) {
    for (const auto& m : world->messages)
      RecvPacketClToGs(nullptr, m.data(), static_cast<int>(m.size()), static_cast<int>(m.size()));
  }
  // kIsRate divides the total by the elapsed time: 10 iterations in half a second would show
  // 2,000,000.
  state.counters["messages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kMessages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DispatchActorMessages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(false);

}  // namespace
