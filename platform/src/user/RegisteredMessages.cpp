/*
 * Gives each message name a number that stays the same for the whole process, whatever the case of
 * its letters, with a lock guarding the shared table.
 */
#include <win32.h>

#include <map>
#include <mutex>
#include <string>

namespace {

struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const {
    return _stricmp(a.c_str(), b.c_str()) < 0;
  }
};

constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;

}  // namespace

UINT RegisterWindowMessageA(LPCSTR name) {
  static std::mutex lock;
  static std::map<std::string, UINT, Caseless> numbers;
  if (name == nullptr || *name == 0) return 0;
  std::lock_guard<std::mutex> guard(lock);
  const auto found = numbers.find(name);
  if (found != numbers.end()) return found->second;
  // Names are never removed, so the count gives the next free number: the third name gets 0xC002.
  const UINT next = kFirst + static_cast<UINT>(numbers.size());
  if (next > kLast) return 0;
  numbers.emplace(name, next);
  return next;
}
