// The client's checks of the guide's commands: what the player did that a
// page waits for.
#include "CGWPlayWindows.h"
#include "CGWVimmickFrame.h"
#include "Guide/CVimmickHost.h"

namespace {

// A window the host does not find counts as not shown, so IsHidden holds for a missing window as
// well as for an invisible one.
bool Shown(CGWVimmickFrame& f, uint32_t dwId) {
  const CGWBase* wnd = f.Host().FindPlayWindow(dwId);
  return wnd != nullptr && (wnd->GetStyle() & GWS_VISIBLE) != 0;
}

bool GuideClosed(CGWVimmickFrame& f, uint32_t) {
  return !(f.GetStyle() & GWS_VISIBLE);
}
bool Spoke(CGWVimmickFrame& f, uint32_t) {
  return f.Host().TakeOwnChatLine();
}
// The window id is a template argument, so each instance has the plain signature RegisterCmdCheck
// is given and ignores its second argument.
template <uint32_t Id>
bool IsShown(CGWVimmickFrame& f, uint32_t) {
  return Shown(f, Id);
}
template <uint32_t Id>
bool IsHidden(CGWVimmickFrame& f, uint32_t) {
  return !Shown(f, Id);
}

}  // namespace

// The numbers are the commands' own: 31, 33 and 35 wait for a window to be shown, the number after
// each for the same window to be hidden.
void RegisterVimmickCmdChecks(CGWVimmickFrame& frame) {
  frame.RegisterCmdCheck(27, GuideClosed, 0);
  frame.RegisterCmdCheck(28, Spoke, 0);
  frame.RegisterCmdCheck(31, IsShown<kWndStatus>, 0);
  frame.RegisterCmdCheck(32, IsHidden<kWndStatus>, 0);
  frame.RegisterCmdCheck(33, IsShown<kWndTech>, 0);
  frame.RegisterCmdCheck(34, IsHidden<kWndTech>, 0);
  frame.RegisterCmdCheck(35, IsShown<kWndCooking>, 0);
  frame.RegisterCmdCheck(36, IsHidden<kWndCooking>, 0);
  frame.RegisterCmdCheck(38, IsHidden<kWndShop>, 0);
}
