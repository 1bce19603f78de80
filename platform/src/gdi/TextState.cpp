/*
 * Keeps one text state per device context, made with the stock font on first use.
 */
#include "TextState.h"

#include <map>

namespace gdi {
namespace {

struct TextStates {
  std::mutex lock;
  std::map<HDC, TextState> states;
};

TextStates& States() {
  // Not deleted, so it can still be used during static destruction.
  static TextStates* states = new TextStates;
  return *states;
}

}  // namespace

bool WithTextState(HDC dc, const std::function<void(TextState&)>& use) {
  if (dc == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  HGDIOBJ stock = StockFont();
  TextStates& states = States();
  std::lock_guard guard(states.lock);
  auto [it, added] = states.states.try_emplace(dc);
  if (added) {
    it->second.fontHandle = stock;
    it->second.font = FindFont(stock);
  }
  // Runs under a lock that is not recursive, so it must not call back into WithTextState or
  // ForgetTextState.
  use(it->second);
  return true;
}

void ForgetTextState(HDC dc) {
  TextStates& states = States();
  std::lock_guard guard(states.lock);
  states.states.erase(dc);
}

}  // namespace gdi
