// Loading a generated quiz application through the content readers, beside
// tinyxml2 parsing the same files alone. The content is what an editor
// writes: indented, every question, answer and level name its own
// "@string/" key, a string table per language holding every text.
//
// Fairness: both sides parse the same in-memory files into fresh documents
// every iteration; ours then runs the readers. A third side, timed apart,
// parses and decodes every attribute value and text once: tinyxml2 decodes a
// string on its first access, so this is the least any reader of its
// documents does; ratio_vs_tinyxml2_decoded compares ours with it. They run interleaved in one
// benchmark (the order swaps every iteration), glibc trimming is off for
// both, and each side frees its own result outside the timing
// (bench/side_by_side.h). The ratio is a counter of the same run.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "content/application.h"
#include "platform/engine/xml_parse.h"

namespace {

constexpr int kLevels = 20;
constexpr int kQuestions = 30;

std::string key(int c, int l, int q, const char* part) {
  return "c" + std::to_string(c) + "_l" + std::to_string(l) + "_q" + std::to_string(q) + part;
}

std::string generateMainDocument(int chapters) {
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out +=
      "<application name=\"@string/app_name\" version=\"1\" versionCode=\"1\" id=\"bench\"\n"
      "             language=\"en\" keyboard=\"qwerty\">\n"
      "    <manifest dataType=\"quiz\"/>\n    <src>\n";
  for (int c = 1; c <= chapters; ++c) {
    const std::string cs = std::to_string(c);
    out += "        <chapter id=\"" + cs + "\" name=\"@string/chapter_" + cs +
           "\" articleLength=\"20\">\n";
    for (int l = 1; l <= kLevels; ++l) {
      const std::string ls = std::to_string(l);
      out += "            <article chapterId=\"" + cs + "\" id=\"" + ls +
             "\" name=\"@string/level_" + cs + "_" + ls + "\" questionLength=\"30\">\n";
      for (int q = 0; q < kQuestions; ++q) {
        const std::string in = "                    ";
        const std::string text = "@string/" + key(c, l, q, "");
        switch (q % 4) {
          case 0:
          case 3:
            out +=
                "                <question type=\"clicker\" answerLength=\"4\" "
                "gratification=\"standard\">\n";
            out += in + "<question>" + text + "</question>\n";
            for (int a = 1; a <= 4; ++a) {
              out += in + "<answer" + (a == 1 ? " attribute=\"true\"" : "") + ">@string/" +
                     key(c, l, q, ("_a" + std::to_string(a)).c_str()) + "</answer>\n";
            }
            out += in + "<trueAnswer>1</trueAnswer>\n";
            if (q % 4 == 0) out += in + "<image src=\"/assets/Images/q" + ls + ".png\"/>\n";
            out += in + "<timer interval=\"30\" unit=\"seconds\"/>\n";
            break;
          case 1:
            out += "                <question type=\"keyboard reactor\" answerLength=\"1\">\n";
            out += in + "<question>" + text + "</question>\n";
            out += in + "<answer attribute=\"true\">" + std::to_string(q * 7) + "</answer>\n";
            out += in + "<timer interval=\"20000\" unit=\"milliseconds\"/>\n";
            break;
          default:
            out +=
                "                <question type=\"text zone\" answerLength=\"2\" "
                "mistakesManagement=\"true\">\n";
            out += in + "<question>" + text + "</question>\n";
            out += in + "<answer attribute=\"false\"></answer>\n";
            out += in + "<answer attribute=\"true\">\n";
            out += in + "    <optionalValue>the</optionalValue>\n";
            out += in + "    <requiredValue>Seine</requiredValue>\n";
            out += in + "</answer>\n";
            out += in + "<timer interval=\"1\" unit=\"minutes\"/>\n";
            break;
        }
        out += "                </question>\n";
      }
      out += "            </article>\n";
    }
    out += "        </chapter>\n";
  }
  out += "    </src>\n</application>\n";
  return out;
}

// Every key of the main document with a text of its language.
std::string generateStringTable(int chapters, bool french) {
  const char* question = french ? "Quelle est la réponse à la question" : "What is the answer to";
  const char* answer = french ? "Réponse" : "Answer";
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
  auto entry = [&out](const std::string& name, const std::string& text) {
    out += "    <string name=\"" + name + "\">" + text + "</string>\n";
  };
  entry("app_name", french ? "Quiz de mesure" : "Bench Quiz");
  for (int c = 1; c <= chapters; ++c) {
    entry("chapter_" + std::to_string(c),
          std::string(french ? "Chapitre " : "Chapter ") + std::to_string(c));
    for (int l = 1; l <= kLevels; ++l) {
      entry("level_" + std::to_string(c) + "_" + std::to_string(l),
            std::string(french ? "Niveau " : "Level ") + std::to_string(l));
      for (int q = 0; q < kQuestions; ++q) {
        entry(key(c, l, q, ""), std::string(question) + " number " + std::to_string(q) +
                                    " of level " + std::to_string(l) + "?");
        if (q % 4 == 0 || q % 4 == 3) {
          for (int a = 1; a <= 4; ++a) {
            entry(key(c, l, q, ("_a" + std::to_string(a)).c_str()),
                  std::string(answer) + " " + std::to_string(a) + " to " + std::to_string(q));
          }
        }
      }
    }
  }
  out += "</resources>\n";
  return out;
}

const char kManifest[] =
    "<LorvaneManifest name=\"Bench\" id=\"bench\" chapterLength=\"50\" versionName=\"1\" "
    "versionNumber=\"1\" defaultLanguage=\"en\"/>";
const char kMarket[] =
    "<MarketData versionCode=\"1\" version=\"1\"><Properties Title=\"Bench\" "
    "PrivacyPolicyLink=\"https://example.invalid\"/><Monetisation EarnLifeRewardedAdId=\"x\"/>"
    "<Affiliation Unit=\"u\" Value=\"1\"/><Coperation Brackenly=\"b\"/></MarketData>";
const char kMedias[] =
    "<MediasData id=\"1\" versionCode=\"1\" version=\"1\"><Sounds gameMusicPath=\"Sounds/m.wav\" "
    "clickSoundPath=\"Sounds/c.wav\"/><Settings musicVolume=\"0.5\"/></MediasData>";
const char kDesign[] =
    "<Design id=\"1\" versionCode=\"1\" developerName=\"Bench\"><Sprites button=\"b.png\" "
    "favicon=\"f.png\"/><Gamifigation hudCoins=\"c.png\"/><Parallax frame_0=\"p.png\"/></Design>";

// The application's files, written to a temporary folder and read back.
struct Files {
  std::string manifest, market, medias, design, main;
  std::string tables[2];  // English, French
};

std::string writeAndRead(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  { std::ofstream(path, std::ios::binary) << text; }
  std::ifstream in(path, std::ios::binary);
  std::stringstream back;
  back << in.rdbuf();
  std::remove(path.c_str());
  return back.str();
}

Files makeFiles(int chapters) {
  char pattern[] = "/tmp/content_load_bench_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  Files out;
  out.manifest = writeAndRead(dir, "LorvaneManifest.xml", kManifest);
  out.market = writeAndRead(dir, "MarketData.xml", kMarket);
  out.medias = writeAndRead(dir, "MediasData.xml", kMedias);
  out.design = writeAndRead(dir, "Design.xml", kDesign);
  out.tables[0] = writeAndRead(dir, "StringsTable.xml", generateStringTable(chapters, false));
  out.tables[1] = writeAndRead(dir, "StringsTable-fr.xml", generateStringTable(chapters, true));
  out.main = writeAndRead(dir, "Bench.xml", generateMainDocument(chapters));
  std::remove(dir);
  return out;
}

using Document = std::unique_ptr<tinyxml2::XMLDocument>;

Document parse(const std::string& text) {
  auto doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
  doc->Parse(text.data(), text.size());
  return doc;
}

// As the data provider parses a package document: the attribute check, then
// tinyxml2.
Document parseChecked(const std::string& text) {
  auto doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
  engine::parseXml(doc.get(), text.data(), text.size(), nullptr);
  return doc;
}

struct Parsed {
  Document manifest, market, medias, design, table, main;
};

Parsed parseAll(const Files& f, int language) {
  return Parsed{parse(f.manifest), parse(f.market),           parse(f.medias),
                parse(f.design),   parse(f.tables[language]), parse(f.main)};
}

// The least a tinyxml2 reader does beyond the parse: every attribute value
// and text decoded once (tinyxml2 decodes a string on its first access).
size_t touchStrings(const tinyxml2::XMLNode* node) {
  size_t sum = 0;
  for (const tinyxml2::XMLNode* child = node->FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    if (const tinyxml2::XMLElement* e = child->ToElement()) {
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
        sum += static_cast<unsigned char>(a->Value()[0]);
      }
      sum += touchStrings(e);
    } else if (const tinyxml2::XMLText* t = child->ToText()) {
      sum += static_cast<unsigned char>(t->Value()[0]);
    }
  }
  return sum;
}

struct Loaded {
  Document table, main;
  std::unique_ptr<LorvaneRuntime::LorvaneApplication> app;
};

// The descriptor records parse their own text; the two big documents are
// parsed as the data provider does (the main document, then the table, both
// before either is read) and handed to the readers.
Loaded load(const Files& f, int language) {
  Loaded out;
  out.app = std::make_unique<LorvaneRuntime::LorvaneApplication>();
  LorvaneRuntime::LorvaneApplication& app = *out.app;
  app.manifest->Load(f.manifest.data(), f.manifest.size());
  app.marketData->Load(f.market.data(), f.market.size());
  app.mediasData->Load(f.medias.data(), f.medias.size());
  app.design->Load(f.design.data(), f.design.size());
  out.main = parseChecked(f.main);
  out.table = parseChecked(f.tables[language]);
  app.LoadStringTable(out.table.get());
  app.Load(out.main.get());
  return out;
}

size_t questionCount(const LorvaneRuntime::LorvaneApplication& app) {
  size_t n = 0;
  for (const auto* chapter : app.chapters) {
    for (const auto* article : chapter->articles) n += article->questions.size();
  }
  return n;
}

void BM_LoadApplication(benchmark::State& state) {
  bench::steadyHeap();
  const int chapters = static_cast<int>(state.range(0));
  const Files f = makeFiles(chapters);
  bench::Side ours, peer, touched;
  size_t questions = 0;
  bool resolved = true;
  int64_t round = 0;
  // One untimed round of each side first, so neither pays alone for faulting
  // in the heap the other then reuses.
  {
    bench::Side unused;
    bench::runSide(unused, [&] { return load(f, 0); }, [](Loaded& l) { l = Loaded{}; });
    bench::runSide(unused, [&] { return parseAll(f, 0); }, [](Parsed& p) { p = Parsed{}; });
  }
  for (auto _ : state) {
    const int language = static_cast<int>(round / 2 % 2);
    auto runOurs = [&] {
      return bench::runSide(
          ours, [&] { return load(f, language); },
          [&](Loaded& l) {
            questions = questionCount(*l.app);
            resolved =
                resolved &&
                l.app->chapters.back()->articles.back()->questions.back()->questionText.rfind(
                    "@string/", 0) != 0;
            l = Loaded{};
          });
    };
    auto runPeer = [&] {
      bench::runSide(
          peer, [&] { return parseAll(f, language); }, [](Parsed& p) { p = Parsed{}; });
    };
    auto runTouched = [&] {
      bench::runSide(
          touched,
          [&] {
            Parsed p = parseAll(f, language);
            benchmark::DoNotOptimize(touchStrings(p.table.get()) + touchStrings(p.main.get()));
            return p;
          },
          [](Parsed& p) { p = Parsed{}; });
    };
    state.SetIterationTime(bench::interleave(round++, runOurs, runPeer));
    runTouched();
  }
  if (questions != static_cast<size_t>(chapters) * kLevels * kQuestions || !resolved) {
    state.SkipWithError("the load did not read the whole application");
  }
  bench::report(state, ours, peer, "tinyxml2");
  state.counters["ratio_vs_tinyxml2_decoded"] = ours.seconds / touched.seconds;
  state.counters["questions"] = static_cast<double>(questions);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(f.main.size() + f.tables[0].size()));
}

// The attribute check every parse of the load runs before tinyxml2, alone on
// the same six files, beside the whole load (which runs it too), interleaved:
// check_share_of_load is the part of the load it costs.
void BM_AttributeCheckShare(benchmark::State& state) {
  bench::steadyHeap();
  const Files f = makeFiles(static_cast<int>(state.range(0)));
  bench::Side loads, checks;
  int crowded = 0;
  int64_t round = 0;
  {
    bench::Side unused;
    bench::runSide(
        unused, [&] { return load(f, 0); }, [](Loaded& l) { l = Loaded{}; });
  }
  for (auto _ : state) {
    const int language = static_cast<int>(round / 2 % 2);
    auto runLoad = [&] {
      return bench::runSide(
          loads, [&] { return load(f, language); }, [](Loaded& l) { l = Loaded{}; });
    };
    auto runCheck = [&] {
      bench::runSide(
          checks,
          [&] {
            int lines = 0;
            for (const std::string* text :
                 {&f.manifest, &f.market, &f.medias, &f.design, &f.tables[language], &f.main}) {
              lines += engine::crowdedElementLine(text->data(), text->size());
            }
            return lines;
          },
          [&](int& lines) { crowded += lines; });
    };
    state.SetIterationTime(bench::interleave(round++, runLoad, runCheck));
  }
  if (crowded != 0) state.SkipWithError("the check refused a file of the load");
  state.counters["check_share_of_load"] = loads.seconds > 0 ? checks.seconds / loads.seconds : 0;
  state.counters["check_ms"] =
      state.iterations() > 0 ? checks.seconds * 1e3 / static_cast<double>(state.iterations()) : 0;
}

}  // namespace

BENCHMARK(BM_AttributeCheckShare)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// 50 chapters is the target size; 10 and 200 show the growth.
BENCHMARK(BM_LoadApplication)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
// A second at 200 chapters would be one or two iterations: six make the
// ratio steadier.
BENCHMARK(BM_LoadApplication)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
