// The key-configuration list's cell clicks driven by scripted mouse through
// the UI system: which slot it waits on afterwards and what the default and
// clear buttons do to the engine's key bindings.
#include "CGWKeyConfigListCtrl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CVrpProcessCl.h"
#include "UiInputFixture.h"

#include <Gam_CNVrpSys.h>

#include <functional>

namespace {

using uitest::UiInputFixture;
using List = CGWKeyConfigListCtrl;

constexpr uint32_t kMapper = 2;
// Keyboard scan codes.
constexpr uint16_t kEsc = 1, kQ = 16, kA = 30, kD = 32, kZ = 44, kX = 45, kC = 46, kV = 47, kB = 48, kM = 50;
// The first number is the action. Two entries with the same action fill its first and second slot,
// so action 2, with a single entry, starts with an empty second slot. The entry with -1 ends the
// table.
const qvk::NKeyMapDef kDefaults[] = {
    {0, kA, 0, 0, "Jump"},  {0, kB, 0, 0, nullptr}, {1, kC, 0, 0, "Dash"},
    {1, kV, 0, 0, nullptr}, {2, kD, 0, 0, "Menu"},  {-1, 0, 0, 0, nullptr},
};
// One row for each action of the mapper. The row of zeros ends the list.
const CGWKeyConfigRow kRows[] = {{kMapper, 0, 4400}, {kMapper, 1, 4401}, {kMapper, 2, 4402}, {0, 0, 0}};

// The list's client area starts at (110, 110); rows are 36 high, their slots below y 16.
POINT At(int row, int part) {
  // Name and default lie in the upper band of a row, the key cells and clear below it. At(1,
  // kClear) gives (530, 110 + 36 + 25 = 171), which is client point (420, 61): row 1, 25 pixels
  // down.
  const int y = 110 + 36 * row + (part == List::kName || part == List::kDefault ? 5 : 25);
  const int x =
      part == List::kFirstKey ? 150 : (part == List::kSecondKey ? 350 : (part == List::kName ? 120 : 530));
  return {x, y};
}

// A running process whose game context holds only a key mapper manager
// with one mapper of three actions.
class KeyConfigTable : public UiInputFixture {
 public:
  // The set-up is done here and not in SetUp, because the tests build this fixture as a plain
  // local object and the test framework never calls SetUp on it.
  KeyConfigTable() {
    m_pMapper = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    m_pMapper->Create(&m_keyMaps, kDefaults, nullptr);
    m_game.m_pVrpSys = new qvk::CNVrpSys;
    m_game.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    process->m_pGameContext = new CGameContextCl;
    m_mappers = process->m_pGameContext->m_pKeyMapperMan = new qvk::CNKeyMapperManager(&m_keyMaps);
    m_mappers->AddKeyMapper(kMapper, m_pMapper);
    m_game.m_pVrpSys->CreateProcess("main", process);
    // Installed last, once the process and its key mappers are complete, because the game
    // interface is global and other code can reach the bindings through it.
    SetGameInterface(&m_game);
  }
  ~KeyConfigTable() override {
    // The UI ends first, while the list and the game still exist. The global pointer is then
    // cleared before the game is released, so it never points at a released game.
    Ui().Term();
    SetGameInterface(nullptr);
    m_game.Release();
  }
  // The base class leaves this pure virtual; an empty body lets the fixture be created as an
  // ordinary object.
  void TestBody() override {}
  // Kept apart from the constructor because ASSERT_TRUE returns from its function, which a
  // constructor does not allow. The height of 108 is exactly three rows of 36.
  void Make() {
    m_parent = MakeMouse("parent", Desktop(), {100, 100, 700, 400});
    ASSERT_TRUE(m_list.Create(&Ui(), nullptr, 10, 10, 448, 108, GWS_VISIBLE, 0, m_parent, m_parent, 9, 0, 0));
    m_list.SetEntries(kRows);
  }
  void Click(POINT pt) { Press(pt), Release(pt); }
  void ClickPart(int row, int part) { Click(At(row, part)); }
  uint16_t Key(int action, int slot) {
    return m_pMapper->GetKeyMapEntry(uint16_t(action))->m_Slot[slot].m_wKey;
  }
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  // Declared first and so destroyed last: the mapper and the manager were both given its address.
  qvk::CNKeyMapManager m_keyMaps;
  qvk::TNref_ptr<qvk::CNKeyMapper> m_pMapper;
  CGameInterfaceCl m_game;
  qvk::CNKeyMapperManager* m_mappers = nullptr;
  uitest::MouseWindow* m_parent = nullptr;
  List m_list;
};

TEST(KeyConfigListCtrl, PartsOfARow) {
  KeyConfigTable t;
  t.Make();
  // Points on both sides of each border: y 16 between the bands, x 200 between the key cells, x
  // 400 where default and clear begin, and y 36 between rows. Client point (10, 107) is 2 * 36 +
  // 35, the last line of row 2, while y 108 and x 448 are already outside.
  const struct {
    POINT client;
    int part, row;
  } rows[] = {{{0, 0}, List::kName, 0},         {{399, 15}, List::kName, 0},
              {{400, 15}, List::kDefault, 0},   {{199, 16}, List::kFirstKey, 0},
              {{200, 16}, List::kSecondKey, 0}, {{400, 35}, List::kClear, 0},
              {{10, 36}, List::kName, 1},       {{10, 107}, List::kFirstKey, 2},
              {{10, 108}, List::kNone, -1},     {{448, 5}, List::kNone, -1}};
  for (const auto& row : rows) {
    int hitRow = -1;
    EXPECT_EQ(t.m_list.HitPart(row.client, &hitRow), row.part) << row.client.x << "," << row.client.y;
    // The row is checked only for a hit; for kNone its value is left open.
    if (row.part != List::kNone) {
      EXPECT_EQ(hitRow, row.row);
    }
  }
}

struct Row {
  const char* input;
  std::function<void(KeyConfigTable&)> script;
  bool waiting;
  // Read only when waiting is true.
  int waitRow, waitPart;
  uint16_t keys[3][2];  // the actions' slots afterwards
};

// The bindings that kDefaults produces, expected wherever a row lists no keys.
constexpr uint16_t kStart[3][2] = {{kA, kB}, {kC, kV}, {kD, 0}};

TEST(KeyConfigListCtrl, ClickTable) {
  const int k1 = List::kFirstKey, k2 = List::kSecondKey;
  const Row rows[] = {
      {"a key cell starts the wait", [=](auto& t) { t.ClickPart(0, k1); }, true, 0, k1, {}},
      {"the same cell again ends it",
       [=](auto& t) { t.ClickPart(0, k1), t.ClickPart(0, k1); },
       false,
       0,
       0,
       {}},
      {"a first cell of another row ends a wait on a first cell",
       [=](auto& t) { t.ClickPart(0, k1), t.ClickPart(1, k1); },
       false,
       0,
       0,
       {}},
      {"a second cell of another row moves the wait there",
       [=](auto& t) { t.ClickPart(0, k1), t.ClickPart(1, k2); },
       true,
       1,
       k2,
       {}},
      {"pressed on one row, released on another: nothing starts, the wait ends",
       [=](auto& t) {
         // The wait on row 2 gives the drag something to end. Without it, a list that ignored the
         // drag altogether would pass too.
         t.ClickPart(2, k2);
         t.Press(At(0, k1)), t.Release(At(1, k1));
       },
       false,
       0,
       0,
       {}},
      {"clear while waiting on the row empties the slot",
       [=](auto& t) { t.ClickPart(0, k2), t.ClickPart(0, List::kClear); },
       false,
       0,
       0,
       {{kA, 0}, {kC, kV}, {kD, 0}}},
      {"clear without a wait on its row only ends the wait",
       [=](auto& t) { t.ClickPart(1, k1), t.ClickPart(0, List::kClear); },
       false,
       0,
       0,
       {}},
      {"default while waiting sets the slot back",
       [=](auto& t) {
         // The slot is first moved away from its default, so that going back to kA can be seen.
         t.m_pMapper->SetKey(0, 0, kX, 0);
         t.ClickPart(0, k1), t.ClickPart(0, List::kDefault);
       },
       false,
       0,
       0,
       {}},
      {"a default bound elsewhere is refused",
       [=](auto& t) {
         // Action 1 gives up kC, its default, and action 2 takes it in its second slot. Restoring
         // the default would bind kC twice, so the slot must keep kZ, and the wait still ends.
         t.m_pMapper->SetKey(1, 0, kZ, 0);
         t.m_pMapper->SetKey(2, 1, kC, 0);
         t.ClickPart(1, k1), t.ClickPart(1, List::kDefault);
       },
       false,
       0,
       0,
       {{kA, kB}, {kZ, kV}, {kD, kC}}},
      {"the name ends the wait",
       [=](auto& t) { t.ClickPart(2, k1), t.ClickPart(2, List::kName); },
       false,
       0,
       0,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    // Each row gets a fresh table, so bindings and waits changed by one script cannot reach the
    // next.
    KeyConfigTable t;
    t.Make();
    row.script(t);
    EXPECT_EQ(t.m_list.IsWaiting(), row.waiting);
    if (row.waiting) {
      EXPECT_EQ(t.m_list.GetWaitRow(), row.waitRow);
      EXPECT_EQ(t.m_list.GetWaitPart(), row.waitPart);
      EXPECT_EQ(t.Ui().GetFocus(), &t.m_list) << "the key arrives through the focus";
    }
    // An empty first key marks a row whose bindings must stay as they started. Rows that do list
    // keys therefore need a key in action 0's first slot.
    const bool same = row.keys[0][0] == 0;
    for (int a = 0; a < 3; ++a)
      for (int s = 0; s < 2; ++s)
        EXPECT_EQ(t.Key(a, s), same ? kStart[a][s] : row.keys[a][s]) << a << "/" << s;
    // However the script ended, even with a release on another row, the mouse must no longer be
    // captured.
    EXPECT_EQ(t.Ui().GetCapture(), nullptr);
  }
}

TEST(KeyConfigListCtrl, KeyUseAcrossTheBindings) {
  // Make is not called: CheckKeyUse is static and needs the bindings, not a list window.
  KeyConfigTable t;
  const struct {
    uint32_t entry;
    int slot;
    uint16_t key, mods;
    int answer;
  } rows[] = {
      {0, 0, kEsc, 4 /* Alt */, List::kKeyReserved},
      {0, 0, kM, 2 /* Ctrl */, List::kKeyReserved},
      {0, 0, kA, 0, List::kKeyFree},
      {0, 1, kA, 0, List::kKeyUsed},
      {1, 0, kA, 0, List::kKeyUsed},
      {0, 0, kQ, 0, List::kKeyFree},
      {0, 0, kA, 1 /* Shift */, List::kKeyFree},
  };
  // A slot does not conflict with itself: kA is free for action 0's first slot, which holds it,
  // but used for its second slot and for action 1. Modifiers count as part of the key, so Shift
  // with kA is free although plain kA is bound.
  for (const auto& row : rows)
    EXPECT_EQ(List::CheckKeyUse(kMapper, row.entry, row.slot, row.key, row.mods), row.answer)
        << row.entry << "/" << row.slot << " key " << row.key;
}

}  // namespace
