// Loading a large generated quiz application through the content readers,
// beside tinyxml2 parsing the same files alone. The files are written to a
// temporary folder once and read into memory, so both runs start from the
// same buffers.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/application.h"

namespace {

constexpr int kChapters = 50;
constexpr int kLevels = 20;
constexpr int kQuestions = 30;

std::string generateMainDocument() {
  std::string out;
  out.reserve(64u << 20);
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out +=
      "<application name=\"@string/app_name\" version=\"1\" versionCode=\"1\" id=\"bench\" "
      "language=\"en\" keyboard=\"qwerty\">\n<manifest dataType=\"quiz\"/>\n<src>\n";
  for (int c = 1; c <= kChapters; ++c) {
    out += "<chapter id=\"" + std::to_string(c) + "\" name=\"@string/chapter_" +
           std::to_string(c % 10) + "\" articleLength=\"20\">\n";
    for (int l = 1; l <= kLevels; ++l) {
      out += " <article chapterId=\"" + std::to_string(c) + "\" id=\"" + std::to_string(l) +
             "\" name=\"Level " + std::to_string(l) + "\" questionLength=\"30\">\n";
      for (int q = 0; q < kQuestions; ++q) {
        switch (q % 5) {
          case 0:
            out +=
                "  <question type=\"clicker\" answerLength=\"4\" gratification=\"standard\">"
                "<question>@string/question_" +
                std::to_string(q) +
                "</question>"
                "<answer attribute=\"true\">Paris</answer><answer>Lyon</answer>"
                "<answer>Nice</answer><answer>Lille</answer><trueAnswer>1</trueAnswer>"
                "<image src=\"/assets/Images/paris.png\"/>"
                "<timer interval=\"30\" unit=\"seconds\"/></question>\n";
            break;
          case 1:
            out +=
                "  <question type=\"keyboard reactor\" answerLength=\"1\">"
                "<question>Type the result: 7 x 8</question><answer attribute=\"true\">56</answer>"
                "<timer interval=\"20000\" unit=\"milliseconds\"/></question>\n";
            break;
          case 2:
            out +=
                "  <question type=\"text zone\" answerLength=\"1\" mistakesManagement=\"true\">"
                "<question>Which river flows through Paris?</question>"
                "<answer attribute=\"false\"></answer><answer attribute=\"true\">"
                "<optionalValue>the</optionalValue><requiredValue>Seine</requiredValue>"
                "<optionalValue>river</optionalValue></answer>"
                "<timer interval=\"1\" unit=\"minutes\"/></question>\n";
            break;
          case 3:
            out +=
                "  <question type=\"text zone\" answerLength=\"1\" gratification=\"plus one life\">"
                "<question>Name the three primary colours of paint.</question>"
                "<answer attribute=\"true\" group=\"true\"><value>red</value><value>yellow</value>"
                "<value>blue</value></answer><timer interval=\"45\" "
                "unit=\"seconds\"/></question>\n";
            break;
          default:
            out +=
                "  <question type=\"clicker\" answerLength=\"2\" view=\"wide\">"
                "<question>Sound travels faster in water than in air.</question>"
                "<answer attribute=\"true\">@string/true_text</answer>"
                "<answer>@string/false_text</answer><trueAnswer>1</trueAnswer></question>\n";
            break;
        }
      }
      out += " </article>\n";
    }
    out += "</chapter>\n";
  }
  out += "</src>\n</application>\n";
  return out;
}

std::string generateStringTable() {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
  out += "<string name=\"app_name\">Bench Quiz</string>\n";
  out += "<string name=\"true_text\">True</string>\n<string name=\"false_text\">False</string>\n";
  for (int i = 0; i < 10; ++i) {
    out += "<string name=\"chapter_" + std::to_string(i) + "\">Chapter " + std::to_string(i) +
           "</string>\n";
  }
  for (int i = 0; i < kQuestions; ++i) {
    out += "<string name=\"question_" + std::to_string(i) + "\">Question number " +
           std::to_string(i) + "?</string>\n";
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
  std::string manifest, market, medias, design, table, main;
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

const Files& files() {
  static const Files f = [] {
    char pattern[] = "/tmp/content_load_bench_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) std::abort();
    Files out;
    out.manifest = writeAndRead(dir, "LorvaneManifest.xml", kManifest);
    out.market = writeAndRead(dir, "MarketData.xml", kMarket);
    out.medias = writeAndRead(dir, "MediasData.xml", kMedias);
    out.design = writeAndRead(dir, "Design.xml", kDesign);
    out.table = writeAndRead(dir, "StringsTable.xml", generateStringTable());
    out.main = writeAndRead(dir, "Bench.xml", generateMainDocument());
    std::remove(dir);
    return out;
  }();
  return f;
}

void parse(const std::string& text) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  doc.Parse(text.data(), text.size());
  benchmark::DoNotOptimize(doc.RootElement());
}

void BM_Tinyxml2ParseOnly(benchmark::State& state) {
  const Files& f = files();
  for (auto _ : state) {
    for (const std::string* text :
         {&f.manifest, &f.market, &f.medias, &f.design, &f.table, &f.main}) {
      parse(*text);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.main.size()));
}

void BM_LoadApplication(benchmark::State& state) {
  const Files& f = files();
  size_t questions = 0;
  for (auto _ : state) {
    auto* app = new LorvaneRuntime::LorvaneApplication();
    app->manifest->Load(f.manifest.data(), f.manifest.size());
    app->marketData->Load(f.market.data(), f.market.size());
    app->mediasData->Load(f.medias.data(), f.medias.size());
    app->design->Load(f.design.data(), f.design.size());
    tinyxml2::XMLDocument table(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLDocument main(true, tinyxml2::PRESERVE_WHITESPACE);
    table.Parse(f.table.data(), f.table.size());
    main.Parse(f.main.data(), f.main.size());
    app->LoadStringTable(&table);
    app->Load(&main);
    questions = 0;
    for (const auto* chapter : app->chapters) {
      for (const auto* article : chapter->articles) questions += article->questions.size();
    }
    delete app;
  }
  state.counters["questions"] = static_cast<double>(questions);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.main.size()));
}

// The readers' share alone: the documents are parsed outside the timing.
void BM_ReadersOnly(benchmark::State& state) {
  const Files& f = files();
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    auto main = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    table->Parse(f.table.data(), f.table.size());
    main->Parse(f.main.data(), f.main.size());
    state.ResumeTiming();
    auto* app = new LorvaneRuntime::LorvaneApplication();
    app->LoadStringTable(table.get());
    app->Load(main.get());
    delete app;
    state.PauseTiming();
    table.reset();
    main.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_Tinyxml2ParseOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadApplication)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadersOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
