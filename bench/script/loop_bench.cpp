// Running loops: a 10^6-iteration counting loop and a 2*10^4-iteration
// string-building loop, through the kernel and the run loop, beside Lua 5.4
// running the same loops with local variables. Both sides run in every
// iteration, one after the other; each benchmark reports its own side's
// time and the ratio of ours to Lua's as a counter, after one untimed
// round of each. Loading and compiling are not measured on either side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <lua.hpp>
#include <string>

#include "qxapi/script/kernel.h"
#include "qxapi/script/statement.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  const char* className;
  const char* body;  // statements of main
  const char* lua;
};

const Program kCount = {"CountLoop", "int i = 0; int n = 1000000; while (i < n) { i = i + 1; }",
                        "local i = 0 local n = 1000000 while i < n do i = i + 1 end"};
const Program kString = {
    "StringLoop",
    "String s = \"a\"; int i = 0; int n = 20000; while (i < n) { s = s + \"x\"; i = i + 1; }",
    "local s = 'a' local i = 0 local n = 20000 while i < n do s = s .. 'x' i = i + 1 end"};

const std::string& folder() {
  static const std::string path = [] {
    char name[] = "/tmp/qx_loop_bench_XXXXXX";
    return std::string(mkdtemp(name));
  }();
  return path;
}

void writeClass(const Program& p) {
  std::ofstream(folder() + "/" + p.className + ".java")
      << "public class " << p.className << " {\n  public static int main() {\n    " << p.body
      << "\n  }\n}\n";
}

double runOurs(const Program& p) {
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(folder());
  kernel.loadFromPackage(p.className);
  if (kernel.getClasses().empty()) std::abort();
  QX_InstructionBlock* root = kernel.getClasses()[0];
  const auto start = Clock::now();
  const int done = runInstructionBlock(root, INT64_MAX);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (done != 1) std::abort();
  return seconds;
}

double runLua(lua_State* L, const Program& p) {
  if (luaL_loadstring(L, p.lua) != LUA_OK) std::abort();
  const auto start = Clock::now();
  const int status = lua_pcall(L, 0, 0, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (status != LUA_OK) std::abort();
  lua_gc(L, LUA_GCCOLLECT, 0);
  return seconds;
}

void interleaved(benchmark::State& state, const Program& p, bool reportOurs) {
  writeClass(p);
  lua_State* L = luaL_newstate();
  // One untimed round of each side first: files, caches and allocators warm.
  runOurs(p);
  runLua(L, p);
  double ours = 0;
  double lua = 0;
  for (auto _ : state) {
    const double a = runOurs(p);
    const double b = runLua(L, p);
    ours += a;
    lua += b;
    state.SetIterationTime(reportOurs ? a : b);
  }
  lua_close(L);
  state.counters["ratio_vs_lua"] = lua > 0 ? ours / lua : 0;
}

void BM_Script_CountLoop(benchmark::State& state) { interleaved(state, kCount, true); }
void BM_Lua_CountLoop(benchmark::State& state) { interleaved(state, kCount, false); }
void BM_Script_StringLoop(benchmark::State& state) { interleaved(state, kString, true); }
void BM_Lua_StringLoop(benchmark::State& state) { interleaved(state, kString, false); }

BENCHMARK(BM_Script_CountLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Lua_CountLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Script_StringLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Lua_StringLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
