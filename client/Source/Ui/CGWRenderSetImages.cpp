// The UI image list: the numbered pieces of the UI texture files that frames
// and controls draw. Pieces the list places itself stay clear of the tab
// faces, scroll bar, menu and guide pieces other controls cut from the same file.
#include "CGWRenderSet.h"
#include "CGWUISystem.h"

#include <cstdio>

namespace {

// A run of ids cut from one file (or from numbered files): id `first + k` is the
// rectangle {left + k * step, top, + width, + height}.
struct ImageRun {
  uint32_t first, last;
  const char* file;  // a printf pattern taking the file number when numbered
  int fileBase;      // the number of the first id's file; -1 for a fixed name
  int left, top, width, height, step;
};

constexpr ImageRun kRuns[] = {
    {2, 2, "UI\\image\\ui_003.tga", -1, 16, 8, 16, 23, 0},  // inactive caption: left cap
    {3, 3, "UI\\image\\ui_003.tga", -1, 64, 8, 16, 23, 0},  // middle
    {4, 5, "UI\\image\\ui_003.tga", -1, 112, 8, 16, 23, 0},  // right cap, also with boxes
    {7, 19, "UI\\image\\ui_003.tga", -1, 0, 136, 8, 8, 16},  // window edges and frame pieces
    {20, 36, "UI\\image\\ui_003.tga", -1, 0, 160, 16, 16, 24},  // caption boxes
    {56, 64, "UI\\image\\statusbar.tga", -1, 0, 48, 8, 8, 16},  // status-bar pieces
    {65, 73, "UI\\image\\ui_003.tga", -1, 0, 80, 8, 8, 16},  // white frame
    {75, 75, "UI\\image\\m_icon_13.tga", -1, 0, 0, 32, 32, 0},
    {76, 77, "UI\\image\\ui_003.tga", -1, 0, 112, 16, 16, 24},
    {78, 86, "UI\\image\\ui_003.tga", -1, 0, 96, 8, 8, 16},  // nine-piece frame background
    {87, 87, "UI\\image\\ui_000.tga", -1, 0, 0, 256, 256, 0},  // frame background fill
    {88, 90, "UI\\image\\ui_003.tga", -1, 136, 8, 16, 24, 48},  // active caption
    {91, 93, "UI\\image\\ui_003.tga", -1, 312, 264, 8, 14, 8},  // plate
    {94, 95, "UI\\image\\ui_007.tga", -1, 0, 0, 64, 64, 64},
    {96, 97, "UI\\image\\ui_003.tga", -1, 48, 112, 16, 16, 24},
    {98, 98, "UI\\image\\statusbar.tga", -1, 8, 8, 2, 11, 0},
    {99, 99, "UI\\image\\statusbar.tga", -1, 28, 8, 4, 11, 0},
    {100, 100, "UI\\image\\statusbar.tga", -1, 106, 8, 3, 11, 0},
    {101, 102, "UI\\image\\statusbar.tga", -1, 8, 24, 96, 6, 128},  // bars
    {103, 104, "UI\\image\\statusbar.tga", -1, 8, 32, 96, 6, 128},
    {105, 106, "UI\\image\\statusbar.tga", -1, 8, 40, 96, 6, 128},
    {107, 108, "UI\\image\\statusbar.tga", -1, 8, 56, 96, 6, 128},
    {109, 111, "UI\\image\\statusbar4.tga", -1, 0, 0, 32, 32, 32},
    {112, 113, "UI\\image\\eisyou_00.tga", -1, 0, 0, 64, 16, 64},
    {114, 116, "UI\\image\\ui_005.tga", -1, 0, 0, 16, 16, 16},
    {117, 128, "UI\\image\\short_%02d.tga", 1, 0, 0, 32, 32, 0},
    {129, 129, "UI\\image\\short_00.tga", -1, 0, 0, 32, 32, 0},
    {130, 130, "UI\\image\\kanban02.tga", -1, 0, 0, 128, 32, 0},
    {131, 135, "UI\\image\\con_%02d.tga", 0, 0, 0, 32, 32, 0},
    {136, 136, "UI\\image\\other_03.tga", -1, 0, 0, 64, 64, 0},
    {137, 139, "UI\\image\\name_waku.tga", -1, 0, 0, 8, 16, 8},
    {140, 140, "UI\\image\\facebase.tga", -1, 0, 0, 64, 64, 0},
    {141, 141, "UI\\image\\ptbg.tga", -1, 0, 0, 128, 128, 0},
    {142, 143, "UI\\image\\chat_win.tga", -1, 0, 0, 16, 16, 16},
};

}  // namespace

void CGWRenderSet::RegisterUIImages() {
  if (m_pUI == nullptr) return;
  CGWImageSrcManager* src = m_pUI->GetImageSrc();
  for (const ImageRun& run : kRuns) {
    for (uint32_t id = run.first; id <= run.last; ++id) {
      const int k = int(id - run.first);
      char file[64];
      if (run.fileBase < 0)
        std::snprintf(file, sizeof file, "%s", run.file);
      else
        std::snprintf(file, sizeof file, run.file, run.fileBase + k);
      const RECT rc{run.left + k * run.step, run.top, run.left + k * run.step + run.width, run.top + run.height};
      src->AddImage(id, file, &rc, 1.0f, 0xFFFFFFFF, 0, false);
    }
  }
}
