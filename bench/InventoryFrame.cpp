// The UI frame with the inventory window open and 200 items on its pages:
// the mouse moves over the item grid and clicks now and then, so each frame
// picks the cell under it and dispatches the move to the icon view.
#include "UiInput.h"

#include <CGWInventoryFrame.h>
#include <CGWScreen.h>
#include <CGWUISystem.h>

#include <benchmark/benchmark.h>

namespace {

void BM_InventoryOpen200Items(benchmark::State& state) {
  CGWUISystem ui(800, 600);
  auto* desktop = new CGWScreen;
  desktop->InitScreenWindow(&ui, 0, 0, 800, 600, GWS_INPUTPASS);
  ui.Init(nullptr, desktop);
  {
    CGWInventoryFrame inventory;
    inventory.Create(&ui, u"inventoryframe", 392, 126, 408, 400, 0x20105582 | GWS_VISIBLE, 0, nullptr, nullptr, 2,
                     0, 0);
    for (int page = 0; page < CGWInventoryFrame::kPageCount; ++page) inventory.Page(page).SetMaxItemCount(-1);
    for (uint32_t i = 1; i <= 200; ++i) {
      inventory.Page(0).InsertItem(-1, CGWInventoryFrame::kItemIconSet, i, 0, u"item", int(i % 7), i, 0);
      inventory.Page(1 + int(i % 4)).InsertItem(-1, CGWInventoryFrame::kItemIconSet, i, 0, u"test", 0, i, 0);
    }
    UiInput input;
    const RECT grid = inventory.Page(0).ClientRectScreen();
    int step = 0;
    for (auto _ : state) {
      input.MoveTo(grid.left + (step * 7) % 300, grid.top + (step * 3) % 78);
      if (step % 16 == 0) input.Button(0, true);
      if (step % 16 == 1) input.Button(0, false);
      input.Step(16);
      benchmark::DoNotOptimize(ui.ProcessInput(input.Mapper(), false, 0));
      ++step;
    }
    ui.Term();
  }
}
BENCHMARK(BM_InventoryOpen200Items);

}  // namespace
