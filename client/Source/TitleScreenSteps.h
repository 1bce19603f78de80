// What the tasks of the title-side screens share: the title state, the keys
// they read, the windows they make and end, the UI's input step and the
// screen's drawing.
#pragma once

#include <d3d9.h>

#include <cstdint>

class CGWBase;
class CTtlState;
namespace qvk {
class CNRenderIfaceBase;
class CNTaskSys;
struct t_NTaskFrameInfo;
}  // namespace qvk

// The game context's title state; null without a context.
CTtlState* GetTtlState();
// The key went down since the previous input step.
bool IsTitleKeyPressed(uint16_t wKey);
// The main window has the keyboard focus.
bool HasTitleKeyFocus();
// The mouse lies in the main window's client area (and, when asked, over no
// visible, enabled child window).
bool IsMouseInTitleClient(bool bCheckChildren);
// Creates the frame as a hidden 800 x 600 top-level window of the game
// context's UI system; false when it cannot be made (the object is then deleted).
bool CreateTitleFrame(CGWBase* pFrame, uint32_t nCtrlId);
// The top-level window of the control id; null when none.
CGWBase* FindTitleFrame(uint32_t nCtrlId);
// Destroys and deletes the top-level window of the control id.
void DestroyTitleFrame(uint32_t nCtrlId);
// Shows the top-level window of the control id when it is hidden.
void ShowTitleFrame(uint32_t nCtrlId);
// One step of the UI's input (the UI key mapper, id 3), kept from the windows
// while a mode change is pending; the UI system's input flags (0 without it).
uint32_t StepTitleUI(const qvk::t_NTaskFrameInfo& info);
// The UI system has a modal window open.
bool HasTitleModal();
// The windows of the UI system, every one of them.
void DrawTitleUI();
// A packet callback for the screens after the title: the title state, then the UI.
int32_t DrawTitleSideScreen(int32_t level, qvk::CNRenderIfaceBase* pIface, uintptr_t* pUserValues);
