// Reading a generated class source of about 2 MB with the Java-like reader
// from a memory stream, beside Lua 5.4 compiling the equivalent chunk. Both
// run in every iteration, one after the other; each benchmark reports its
// own side's time and the ratio of ours to Lua's as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <lua.hpp>
#include <string>

#include "qxapi/script/java_reader.h"

namespace {

// Both generators loop to this count, so the two texts declare the same functions and differ only
// in syntax and length.
constexpr int kMethods = 7000;

// The text is built on the first call and kept for the life of the process; later calls hand back
// the same string. readJava asks for it before its clock starts, so building it is never timed.
const std::string& javaSource() {
  static const std::string text = [] {
    std::string out = "package bench.gen;\nimport bench.gen.Other;\npublic class Big {\n";
    out += "  public static int main() {\n    m0();\n  }\n";
    for (int m = 0; m < kMethods; ++m) {
      const std::string k = std::to_string(m);
      out += "  int m" + k + "(int a, String b) {\n";
      out += "    int i = 0;\n    int n = " + k + ";\n    String s = \"text " + k + "\";\n";
      out += "    while (i < n) {\n      i = i + 1;\n      s = s + \"x\";\n";
      out += "      System.out.println(\"value \" + i);\n    }\n";
      out += "    if (i == n) {\n      f(i, n, s);\n    }\n  }\n";
    }
    out += "}\n";
    return out;
  }();
  return text;
}

const std::string& luaSource() {
  static const std::string text = [] {
    // The chunk is compiled and never run, so names such as f that nothing defines do no harm, and
    // the first line merely stands in for the Java import.
    std::string out = "local Other = require\nfunction main()\n  m0()\nend\n";
    for (int m = 0; m < kMethods; ++m) {
      const std::string k = std::to_string(m);
      out += "function m" + k + "(a, b)\n";
      out += "  local i = 0\n  local n = " + k + "\n  local s = \"text " + k + "\"\n";
      out += "  while i < n do\n    i = i + 1\n    s = s .. \"x\"\n";
      out += "    print(\"value \" .. i)\n  end\n";
      out += "  if i == n then\n    f(i, n, s)\n  end\nend\n";
    }
    return out;
  }();
  return text;
}

using Clock = std::chrono::steady_clock;

double readJava() {
  const std::string& src = javaSource();
  // fmemopen takes a non-const buffer, but mode "r" only reads it, so the shared string stays
  // unchanged.
  FILE* f = fmemopen(const_cast<char*>(src.data()), src.size(), "r");
  std::vector<QX_Instruction*> nodes;
  const auto start = Clock::now();
  // One setting is passed to every call of the loop, which ends at the first null node.
  PARSING_SETTING setting;
  while (QX_Instruction* n = takeJavaInstruction(f, setting)) nodes.push_back(n);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::fclose(f);
  // The source has three top-level parts: the package line, the import and the class that holds
  // all the methods. Any other count aborts, so a reading that stopped early never yields a time.
  if (nodes.size() != 3) std::abort();
  for (QX_Instruction* n : nodes) delete n;  // freeing is not measured on either side
  return seconds;
}

double loadLua(lua_State* L) {
  const std::string& src = luaSource();
  const auto start = Clock::now();
  const int status = luaL_loadbuffer(L, src.data(), src.size(), "big");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (status != LUA_OK) std::abort();
  // The compiled chunk is still on the stack here. Dropping it first lets the full collection free
  // it, so the next round doesn't start with this round's garbage.
  lua_settop(L, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  return seconds;
}

// Runs both sides each iteration; reports `ours` or Lua's time.
void interleaved(benchmark::State& state, bool reportOurs) {
  // No libraries are opened, since compiling needs none. The same state serves every iteration.
  lua_State* L = luaL_newstate();
  double ours = 0;
  double lua = 0;
  for (auto _ : state) {
    const double a = readJava();
    const double b = loadLua(L);
    ours += a;
    lua += b;
    // Both sides have run by now, but only the chosen one counts as the iteration's time; the
    // ratio uses both totals either way.
    state.SetIterationTime(reportOurs ? a : b);
  }
  lua_close(L);
  state.counters["ratio_vs_lua"] = lua > 0 ? ours / lua : 0;
  // The two texts differ in length, so throughput uses the size of the side being reported.
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations()) *
      static_cast<int64_t>(reportOurs ? javaSource().size() : luaSource().size()));
}

void BM_JavaReader_Source(benchmark::State& state) { interleaved(state, true); }
BENCHMARK(BM_JavaReader_Source)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LuaLoad_Source(benchmark::State& state) { interleaved(state, false); }
BENCHMARK(BM_LuaLoad_Source)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
