// The script machine on a counted loop with arithmetic and a native call,
// beside Lua 5.4 running the same loop with its own C function, and the two
// in turn for a ratio taken under the same load.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "Event/CExFunc.h"
#include "Event/CIntpret.h"
#include "Event/CScriptInfo.h"
#include "YsbAssembler.h"

namespace {

constexpr int32_t kRounds = 1000000;
constexpr int32_t kModulus = 1000003;

// acc = (acc + n * 3 + f(n)) % 1000003 for n = kRounds down to 1, f(n) = n ^ 5.
// The script sets its own counters: its globals live in the image, so a run
// that began from the last run's n = 0 would count down through 2^32 values.
const std::string kListing = "; the benchmark's loop\n"
                             ".data n 0\n"
                             ".data acc 0\n"
                             "push " + std::to_string(kRounds) + "\nstore g:n\npop 0\n"
                             "push 0\nstore g:acc\npop 0\n"
                             "loop: push " + std::to_string(kModulus) + "\n"
                             "push g:acc\n"
                             "push g:n\npush 3\nmul\nadd\n"
                             "push g:n\ncallnative 0\ndrop 4\nadd\n"
                             "mod\n"  // the top is the left operand
                             "store g:acc\npop 0\n"
                             "dec g:n\njnz @loop\n"
                             "push g:acc\nend\n";

const std::string kLua = "local f = f\n"
                         "local acc = 0\n"
                         "for n = " + std::to_string(kRounds) + ", 1, -1 do acc = (acc + n * 3 + f(n)) % " +
                         std::to_string(kModulus) + " end\nreturn acc\n";

class XorFive : public CExFunc {
 public:
  bool Start() override { return true; }
  bool CallNative(uint32_t) override {
    m_nResult = GetArg(1, 0) ^ 5;
    return false;
  }
  bool IsBusy() override { return false; }
};

int LuaXorFive(lua_State* L) {
  lua_pushinteger(L, lua_tointeger(L, 1) ^ 5);
  return 1;
}

int32_t Expected() {
  int64_t acc = 0;
  for (int64_t n = kRounds; n >= 1; --n) acc = (acc + n * 3 + (n ^ 5)) % kModulus;
  return static_cast<int32_t>(acc);
}

class ScriptLoop {
 public:
  ScriptLoop() {
    const std::string bytes = zorvtest::AssembleYsb(kListing);
    if (!m_Script.LoadBytes("loop.ysb", {bytes.begin(), bytes.end()})) throw std::runtime_error("loop.ysb");
  }
  int32_t Run() {
    CIntpret in;
    if (in.Start(&m_Script, &m_Native, nullptr, nullptr, 0) != CIntpret::START_OK) throw std::runtime_error("start");
    while (in.Run()) {
    }
    return in.StackAt(in.GetStackTop() - 1);
  }

 private:
  CScriptInfo m_Script;
  XorFive m_Native;
};

class LuaLoop {
 public:
  LuaLoop() : m_L(luaL_newstate(), lua_close) {
    luaL_openlibs(m_L.get());
    lua_register(m_L.get(), "f", LuaXorFive);
    if (luaL_loadstring(m_L.get(), kLua.c_str()) != LUA_OK) throw std::runtime_error(lua_tostring(m_L.get(), -1));
    m_nChunk = luaL_ref(m_L.get(), LUA_REGISTRYINDEX);
  }
  int32_t Run() {
    lua_rawgeti(m_L.get(), LUA_REGISTRYINDEX, m_nChunk);
    if (lua_pcall(m_L.get(), 0, 1, 0) != LUA_OK) throw std::runtime_error(lua_tostring(m_L.get(), -1));
    const auto acc = static_cast<int32_t>(lua_tointeger(m_L.get(), -1));
    lua_pop(m_L.get(), 1);
    return acc;
  }

 private:
  std::unique_ptr<lua_State, void (*)(lua_State*)> m_L;
  int m_nChunk = LUA_NOREF;
};

template <class Loop>
void RunLoop(benchmark::State& state) {
  Loop loop;
  const int32_t expected = Expected();
  for (auto _ : state) {
    if (loop.Run() != expected) state.SkipWithError("the loop's sum is wrong");
  }
  state.SetItemsProcessed(state.iterations() * kRounds);
}

void BM_IntpretLoop(benchmark::State& state) { RunLoop<ScriptLoop>(state); }
void BM_LuaLoop(benchmark::State& state) { RunLoop<LuaLoop>(state); }

// Both in turn each iteration; "speed_vs_lua" above 1 means the script machine is the faster.
void BM_IntpretOverLua(benchmark::State& state) {
  ScriptLoop script;
  LuaLoop lua;
  const int32_t expected = Expected();
  std::chrono::duration<double> tScript{}, tLua{};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int32_t a = script.Run();
    const auto t1 = std::chrono::steady_clock::now();
    const int32_t b = lua.Run();
    const auto t2 = std::chrono::steady_clock::now();
    if (a != expected || b != expected) state.SkipWithError("the loop's sum is wrong");
    tScript += t1 - t0;
    tLua += t2 - t1;
  }
  state.counters["speed_vs_lua"] = tLua.count() / tScript.count();
}

BENCHMARK(BM_IntpretLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntpretOverLua)->Unit(benchmark::kMillisecond);

}  // namespace
