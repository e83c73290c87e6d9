// Reading a generated multi-megabyte document: our text form and C-file form
// beside tinyxml2 parsing the same markup.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <string>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/markup_reader.h"

namespace {

const std::string& document() {
  static const std::string text = [] {
    std::string out = "<catalog version=\"3\">\n";
    for (int i = 0; i < 40000; ++i) {
      std::string n = std::to_string(i);
      out += "\t<item id=\"" + n + "\" name='item " + n + "' price=\"12.50\">\n";
      out += "\t\t<title lang=\"en\">A title for entry number " + n + "</title>\n";
      out += "\t\t<note>Some plain text content that runs for a while</note>\n";
      out += "\t\t<flag on=\"true\"/>\n";
      out += "\t</item>\n";
    }
    out += "</catalog>\n";
    return out;
  }();
  return text;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document().size()));
}

void BM_MarkupTextForm(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    bool isComment = false;
    int cursor = 0;
    QX_Node* root = takeNode(text.c_str(), isComment, &cursor);
    benchmark::DoNotOptimize(root);
    if (root == nullptr || root->children.size() != 40000) state.SkipWithError("bad tree");
    state.PauseTiming();  // reading is measured, not freeing
    delete root;
    state.ResumeTiming();
  }
  setBytes(state);
}
BENCHMARK(BM_MarkupTextForm)->Unit(benchmark::kMillisecond);

void BM_MarkupFileForm(benchmark::State& state) {
  FILE* file = tmpfile();
  fwrite(document().data(), 1, document().size(), file);
  for (auto _ : state) {
    rewind(file);
    bool isComment = false;
    QX_Node* root = takeNode(file, isComment);
    benchmark::DoNotOptimize(root);
    if (root == nullptr || root->children.size() != 40000) state.SkipWithError("bad tree");
    state.PauseTiming();
    delete root;
    state.ResumeTiming();
  }
  fclose(file);
  setBytes(state);
}
BENCHMARK(BM_MarkupFileForm)->Unit(benchmark::kMillisecond);

void BM_Tinyxml2Parse(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    auto* parsed = new tinyxml2::XMLDocument;
    parsed->Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(parsed->RootElement());
    if (parsed->Error()) state.SkipWithError("tinyxml2 failed");
    state.PauseTiming();
    delete parsed;
    state.ResumeTiming();
  }
  setBytes(state);
}
BENCHMARK(BM_Tinyxml2Parse)->Unit(benchmark::kMillisecond);

}  // namespace
