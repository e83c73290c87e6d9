// Fair side-by-side timing for the benchmarks: two sides build the same
// result from the same input in one run, interleaved, each from a heap in
// the same state. Each side's result is freed outside its timing, by the
// side itself, so both hand the same kind of memory back. glibc's malloc
// trimming is turned off for the whole run: otherwise the side that frees
// one large tree gives its pages back to the system and alone pays for
// faulting them in again on the next iteration.
// Single-threaded; one SideBySide per benchmark function.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// Bytes the C heap holds for the program now (small blocks and mapped ones).
inline size_t heldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Keeps freed pages in the process and big blocks on the heap.
inline void steadyHeap() {
  static const bool done = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
  }();
  (void)done;
}

struct Side {
  double seconds = 0;
  size_t peakBytes = 0;  // most held above the start, read when built
};

// Builds with `build` (timed), measures what it holds, then frees with
// `release` (not timed). Answers the seconds the build took.
// `pooled`, when given, corrects the heap's count for memory the side keeps
// in pools of its own (blocks in use less the pool's slabs).
template <class Build, class Release>
double runSide(Side& side, Build build, Release release, long long (*pooled)() = nullptr) {
  const long long before = static_cast<long long>(heldBytes()) + (pooled ? pooled() : 0);
  const auto start = std::chrono::steady_clock::now();
  auto result = build();
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(result);
  const long long held = static_cast<long long>(heldBytes()) + (pooled ? pooled() : 0);
  side.peakBytes = std::max(side.peakBytes, held > before ? static_cast<size_t>(held - before) : 0);
  release(result);
  const double seconds = std::chrono::duration<double>(end - start).count();
  side.seconds += seconds;
  return seconds;
}

// Runs ours and the peer in an order that swaps every round; answers the
// seconds ours took.
template <class Ours, class Peer>
double interleave(int64_t round, Ours ours, Peer peer) {
  if (round % 2 == 0) {
    const double seconds = ours();
    peer();
    return seconds;
  }
  peer();
  return ours();
}

// Reports ours against the peer: the ratio of their times (ours / peer) and
// both peaks in MB. The benchmark's own time is ours (manual time).
inline void report(benchmark::State& state, const Side& ours, const Side& peer,
                   const std::string& peerName) {
  state.counters["ratio_vs_" + peerName] = peer.seconds > 0 ? ours.seconds / peer.seconds : 0;
  state.counters["ours_MB"] = static_cast<double>(ours.peakBytes) / 1e6;
  state.counters[peerName + "_MB"] = static_cast<double>(peer.peakBytes) / 1e6;
  state.counters[peerName + "_ms"] =
      state.iterations() > 0 ? peer.seconds * 1e3 / static_cast<double>(state.iterations()) : 0;
}

}  // namespace bench
