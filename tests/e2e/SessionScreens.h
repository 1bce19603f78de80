// The screens of a new user's session and where the user clicks on each, in
// client coordinates of the 800x600 window: one table for the session under
// Xvfb (which cannot look inside the client) and the headless one (which
// checks that every point lies on its control).
#pragma once

#include "CGWTitleAllFrame.h"
#include "CGWndTtlCharaMakeFrame.h"
#include "CGWndTtlCharaMakeWnd.h"
#include "CGWndTtlCharaSelFrame.h"
#include "CGWndTtlLoginFrame.h"
#include "CGWndTtlLoginWnd.h"
#include "CGWndTtlTutorOptWnd.h"
#include "CGWndTtlWorldSelFrame.h"
#include "CGWndTtlWorldSelWnd.h"
#include "GameModes.h"
#include "SampleSkinArt.h"

#include <cstdint>
#include <vector>

namespace e2e {

struct Point {
  const char* what;
  uint32_t control;
  int x;
  int y;
  uint32_t colour;  // 0xRRGGBB there once the screen is shown, the pointer elsewhere
};

// A point over the scene (a disabled button shows it): its colour says nothing.
constexpr uint32_t kAnyColour = 0xFFFFFFFF;

// The middle of a title button's face in the sample skin: up, pressed, hovered.
constexpr uint32_t kFaceUp = zorvtest::SampleSkinColours::kFaceUp & 0xFFFFFF;
constexpr uint32_t kFacePressed = zorvtest::SampleSkinColours::kFacePressed & 0xFFFFFF;
constexpr uint32_t kFaceHovered = zorvtest::SampleSkinColours::kFaceHovered & 0xFFFFFF;

// The client draws its cursor (16 x 16 about the pointer) over what it
// points at, so the pointer stands this far right of the point it clicks:
// the point itself stays in sight.
constexpr int kPointerAside = 12;

// Colours as the display shows them may differ in their lowest bits.
inline bool ColourNear(uint32_t a, uint32_t b) {
  if (b == kAnyColour) return true;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

inline Point PointerAt(const Point& p) {
  return {p.what, p.control, p.x + kPointerAside, p.y, kAnyColour};
}

struct Screen {
  const char* name;  // also the screenshot's file name
  uint32_t mode;
  uint32_t frame;
  std::vector<Point> points;
};

// Any account name and password log in at the loopback master server.
constexpr const char* kAccount = "newcomer";
constexpr const char* kPassword = "opensesame";
constexpr const char* kNewName = "Mina";

inline const Screen kTitleScreen{
    "title", kModeFirstTitle, CGWndTtlTitleStartFrame::kCtrlId,
    {{"start", CGWndTtlTitleStartFrame::kStartButton, 400, 416, kFaceUp}}};
inline const Screen kTermsScreen{
    "terms", kModeLicence, CGWndTtlLicenceFrame::kCtrlId, {{"agree", CGWndTtlLicenceWnd::kAgreeButton, 210, 503, kFaceUp}}};
// OK, and the one world listed and chosen (its row highlighted).
inline const Screen kWorldScreen{"worlds",
                                 kModeServerSelect,
                                 CGWndTtlWorldSelFrame::kCtrlId,
                                 {{"ok", CGWndTtlWorldSelWnd::kOkButton, 332, 360, kFaceUp},
                                  {"world", CGWndTtlWorldSelWnd::kWorldList, 420, 252, 0x4245E8}}};
inline const Screen kLoginScreen{"login",
                                 kModeServerSelect,
                                 CGWndTtlLoginFrame::kCtrlId,
                                 {{"account", CGWndTtlLoginWnd::kAccountEdit, 413, 258, 0xFFFFFF},
                                  {"password", CGWndTtlLoginWnd::kPasswordEdit, 413, 306, 0xFFFFFF},
                                  {"ok", CGWndTtlLoginWnd::kOkButton, 311, 374, kFaceUp}}};
// The third slot is empty until the making; making needs an empty slot chosen,
// and shows Make where the table has the backdrop's colour.
inline const Screen kSelectScreen{"select",
                                  kModeCharaSelect,
                                  CGWndTtlCharaSelFrame::kCtrlId,
                                  {{"third slot", CGWndTtlCharaSelFrame::kFirstSlot + 2, 290, 570, 0xCEBD94},
                                   {"make", CGWndTtlCharaSelFrame::kMakeButton, 718, 500, 0x335533},
                                   {"start", CGWndTtlCharaSelFrame::kStartButton, 640, 416, kFaceUp}}};
// Make, once the empty slot is chosen.
inline const Point kMakeShown{"make", CGWndTtlCharaSelFrame::kMakeButton, 718, 500, kFaceUp};
inline const Screen kMakeScreen{"making",
                                kModeCharaSelect,
                                CGWndTtlCharaMakeFrame::kCtrlId,
                                {{"name", CGWndTtlCharaMakeWnd::kNameEdit, 304, 123, 0xFFFFFF},
                                 {"ok", CGWndTtlCharaMakeWnd::kOkButton, 514, 529, kFaceUp}}};
// The tutorial options over the select screen, once Start is pressed.
inline const Screen kTutorialScreen{"tutorial",
                                    kModeCharaSelect,
                                    CGWndTtlCharaSelFrame::kCtrlId,
                                    {{"confirm", CGWndTtlTutorOptWnd::kConfirmButton, 410, 345, kFaceUp}}};

}  // namespace e2e
