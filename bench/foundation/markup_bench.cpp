// Reading quiz-style markup (declaration, indentation, attributes in both
// quote kinds, text, self-closing tags) of 100 KB to 100 MB: our document
// reader's text form and file form beside tinyxml2 and pugixml reading the
// same bytes; and node-tree files written and read back.
//
// Fairness: every side builds a fresh tree from the same input each
// iteration, in one benchmark, interleaved (the order turns every
// iteration), with glibc trimming off for all (bench/side_by_side.h); each
// side frees its own tree outside the timing. Ratios and peak heap bytes
// are counters of the same run.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "bench/side_by_side.h"
#include "qxapi/foundation/markup_detail.h"  // the node pools, for the memory figure
#include "qxapi/foundation/markup_document.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/string_key.h"

namespace {

std::string quizDocument(size_t bytes) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz name='Capitals' version=\"2\">\n";
  for (int i = 0; out.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    out += "\t<question type=\"clicker\" id='" + n + "' answerLength=\"4\">\n";
    out += "\t\t<text lang=\"en\">Which city is the capital of country number " + n + "?</text>\n";
    out += "\t\t<answer correct='true'>City " + n + "</answer>\n";
    out += "\t\t<answer>Another city</answer>\n\t\t<answer>A third one</answer>\n";
    out += "\t\t<image src=\"/Assets/Images/q" + n + ".png\"/>\n";
    out += "\t\t<timer interval='30' unit=\"seconds\"/>\n";
    out += "\t</question>\n";
  }
  out += "</quiz>\n";
  return out;
}

// A temporary file holding `text`; "" (the benchmark skipped) when it
// cannot be written.
std::string scratchFile(benchmark::State& state, const std::string& text) {
  char path[] = "/tmp/markup_bench_XXXXXX";
  const int fd = mkstemp(path);
  const bool written =
      fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) close(fd);
  if (written) return path;
  if (fd >= 0) std::remove(path);
  state.SkipWithError("no scratch file");
  return "";
}

struct Peers {
  bench::Side ours, tiny, pugi;
};

void reportAll(benchmark::State& state, const Peers& p, size_t bytes) {
  bench::report(state, p.ours, p.tiny, "tinyxml2");
  state.counters["ratio_vs_pugixml"] = p.ours.seconds / p.pugi.seconds;
  state.counters["pugixml_MB"] = static_cast<double>(p.pugi.peakBytes) / 1e6;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// One side that builds a document with `make` and frees it after.
template <class Make>
auto documentSide(bench::Side& side, Make make, long long (*pooled)() = nullptr) {
  return [&side, make, pooled] {
    return bench::runSide(
        side, make, [](auto& doc) { doc.reset(); }, pooled);
  };
}

// Runs the three sides in an order that turns every round; answers ours.
template <class A, class B, class C>
double interleave(int64_t round, A ours, B tiny, C pugi) {
  double seconds = 0;
  switch (round % 3) {
    case 0:
      seconds = ours();
      tiny();
      pugi();
      break;
    case 1:
      tiny();
      pugi();
      seconds = ours();
      break;
    default:
      pugi();
      seconds = ours();
      tiny();
  }
  return seconds;
}

void BM_MarkupTextForm(benchmark::State& state) {
  bench::steadyHeap();
  const std::string text = quizDocument(static_cast<size_t>(state.range(0)));
  auto oneRound = [&](Peers& into, int64_t round) {
    return interleave(
        round,
        documentSide(
            into.ours,
            [&] {
              auto doc = std::make_unique<QX_XMLDocument>();
              if (doc->load(text.c_str(), text.size()) != 1) state.SkipWithError("ours failed");
              return doc;
            },
            qxapi::markup_detail::pooledBytes),
        documentSide(into.tiny,
                     [&] {
                       auto doc = std::make_unique<tinyxml2::XMLDocument>();
                       if (doc->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
                         state.SkipWithError("tinyxml2 failed");
                       }
                       return doc;
                     }),
        documentSide(into.pugi, [&] {
          auto doc = std::make_unique<pugi::xml_document>();
          if (!doc->load_buffer(text.data(), text.size())) state.SkipWithError("pugi failed");
          return doc;
        }));
  };
  // One untimed round of every side first: each faults in the heap (and
  // ours its pools) before anything is timed.
  Peers warmUp;
  oneRound(warmUp, 0);
  Peers p;
  int64_t round = 0;
  for (auto _ : state) state.SetIterationTime(oneRound(p, round++));
  reportAll(state, p, text.size());
}

// One load in a fresh process for each side (markup_cold_main.cpp), what a
// program reading one document meets: its heap is new, so the tree's pages
// are faulted in while it is built. The sides take turns; each process
// prints the seconds its build took, which are the times compared.
#if defined(MARKUP_COLD_EXE)
double coldLoad(const char* side, const std::string& path, bench::Side& into) {
  const std::string command = std::string("'") + MARKUP_COLD_EXE + "' " + side + " '" + path + "'";
  FILE* out = popen(command.c_str(), "r");
  double seconds = -1;
  if (out != nullptr) {
    if (std::fscanf(out, "%lf", &seconds) != 1) seconds = -1;
    if (pclose(out) != 0) seconds = -1;
  }
  if (seconds > 0) into.seconds += seconds;
  return seconds;
}

void BM_MarkupColdLoad(benchmark::State& state) {
  const std::string text = quizDocument(static_cast<size_t>(state.range(0)));
  const std::string path = scratchFile(state, text);
  if (path.empty()) return;
  Peers p;
  int64_t round = 0;
  bool failed = false;
  auto side = [&](const char* name, bench::Side& into) {
    return [&, name] {
      const double s = coldLoad(name, path, into);
      failed = failed || s < 0;
      return s;
    };
  };
  for (auto _ : state) {
    const double seconds = interleave(round++, side("ours", p.ours), side("tinyxml2", p.tiny),
                                      side("pugixml", p.pugi));
    state.SetIterationTime(seconds > 0 ? seconds : 0);
  }
  std::remove(path.c_str());
  if (failed) state.SkipWithError("a cold load failed");
  state.counters["ratio_vs_tinyxml2"] = p.ours.seconds / p.tiny.seconds;
  state.counters["ratio_vs_pugixml"] = p.ours.seconds / p.pugi.seconds;
  state.counters["tinyxml2_ms"] = p.tiny.seconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["pugixml_ms"] = p.pugi.seconds * 1e3 / static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
#endif

// Argument 1: 0 reads through the path, 1 through an open FILE
// (`init(FILE*)`, tinyxml2's `LoadFile(FILE*)`).
void BM_MarkupFileForm(benchmark::State& state) {
  bench::steadyHeap();
  const std::string text = quizDocument(static_cast<size_t>(state.range(0)));
  const bool fromFile = state.range(1) == 1;
  const std::string path = scratchFile(state, text);
  if (path.empty()) return;
  Peers p;
  int64_t round = 0;
  for (auto _ : state) {
    double seconds = interleave(round++,
                                documentSide(
                                    p.ours,
                                    [&] {
                                      auto doc = std::make_unique<QX_XMLDocument>();
                                      if (!fromFile) {
                                        if (doc->load(path) != 1)
                                          state.SkipWithError("ours failed");
                                      } else {
                                        FILE* file = std::fopen(path.c_str(), "rb");
                                        if (file == nullptr || doc->init(file) == nullptr)
                                          state.SkipWithError("ours failed");
                                        if (file != nullptr) std::fclose(file);
                                      }
                                      return doc;
                                    },
                                    qxapi::markup_detail::pooledBytes),
                                documentSide(p.tiny,
                                             [&] {
                                               auto doc = std::make_unique<tinyxml2::XMLDocument>();
                                               tinyxml2::XMLError error = tinyxml2::XML_SUCCESS;
                                               if (!fromFile) {
                                                 error = doc->LoadFile(path.c_str());
                                               } else {
                                                 FILE* file = std::fopen(path.c_str(), "rb");
                                                 error = file ? doc->LoadFile(file)
                                                              : tinyxml2::XML_ERROR_FILE_NOT_FOUND;
                                                 if (file != nullptr) std::fclose(file);
                                               }
                                               if (error != tinyxml2::XML_SUCCESS)
                                                 state.SkipWithError("tinyxml2");
                                               return doc;
                                             }),
                                documentSide(p.pugi, [&] {
                                  auto doc = std::make_unique<pugi::xml_document>();
                                  if (!doc->load_file(path.c_str())) state.SkipWithError("pugi failed");
                                  return doc;
                                }));
    state.SetIterationTime(seconds);
  }
  std::remove(path.c_str());
  reportAll(state, p, text.size());
}

// Writing and reading back a node-tree file of a quiz document's tree; the
// benchmark's time is the read, the ratio read / write.
void BM_NodeTreeReadVersusWrite(benchmark::State& state) {
  bench::steadyHeap();
  updateStringKey();
  const std::string text = quizDocument(static_cast<size_t>(state.range(0)));
  QX_XMLDocument doc;
  doc.load(text.c_str(), text.size());
  // Stored children need the flag on every node that has some.
  std::vector<QX_Node*> todo{doc.getRootNode()};
  while (!todo.empty()) {
    QX_Node* n = todo.back();
    todo.pop_back();
    n->hasChildren = !n->children.empty();
    todo.insert(todo.end(), n->children.begin(), n->children.end());
  }
  FILE* file = std::tmpfile();
  bench::Side write, read;
  for (auto _ : state) {
    bench::runSide(
        write,
        [&] {
          std::rewind(file);
          qxapi::io::saveENode(doc.getRootNode(), file, nullptr);
          std::fflush(file);
          return 0;
        },
        [](int&) {});
    double seconds = bench::runSide(
        read,
        [&] {
          std::rewind(file);
          return std::unique_ptr<QX_Node>(qxapi::io::takeENode(file, nullptr));
        },
        [&](auto& tree) {
          if (!tree || tree->children.size() != doc.getRootNode()->children.size()) {
            state.SkipWithError("tree not read back");
          }
          tree.reset();
        });
    state.SetIterationTime(seconds);
  }
  std::fclose(file);
  state.counters["read_vs_write"] = read.seconds / write.seconds;
  state.counters["write_ms"] = write.seconds * 1e3 / static_cast<double>(state.iterations());
}

}  // namespace

// 100 KB and 10 MB are the target sizes; 1 and 100 MB show the growth.
BENCHMARK(BM_MarkupTextForm)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupTextForm)
    ->Arg(100 << 20)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupFileForm)
    ->Args({100 << 10, 0})
    ->Args({10 << 20, 0})
    ->Args({100 << 10, 1})
    ->Args({10 << 20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeTreeReadVersusWrite)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
#if defined(MARKUP_COLD_EXE)
BENCHMARK(BM_MarkupColdLoad)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupColdLoad)
    ->Arg(100 << 20)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif
