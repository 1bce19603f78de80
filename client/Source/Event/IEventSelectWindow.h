// The selection window as event scripts use it: the play screen's selection
// frame installs itself here while it exists. A pick goes back to the
// waiting native object (CEventExFuncCl::OnSelected).
#pragma once

#include <cstdint>
#include <string>

class CEventExFuncCl;

class IEventSelectWindow {
 public:
  virtual ~IEventSelectWindow() = default;
  // Appends a choice (an answered list is cleared first).
  virtual void AddChoice(const std::u16string& text, int32_t nValue) = 0;
  // Opens and shows the window with the waiter as its receiver; false when
  // it cannot be opened.
  virtual bool OpenFor(CEventExFuncCl* pWaiter) = 0;
  // The waiter goes away: the window must not call it any more.
  virtual void Forget(CEventExFuncCl* pWaiter) = 0;
};

// The installed window, or null.
IEventSelectWindow* GetEventSelectWindow();
void SetEventSelectWindow(IEventSelectWindow* pWindow);
