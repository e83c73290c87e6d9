// Loading a generated quiz application through the content readers, beside
// tinyxml2 parsing the same files alone. The content is what an editor
// writes: indented, every question, answer and level name its own
// "@string/" key, a string table per language holding every text.
//
// Fairness: both sides parse the same in-memory files into fresh documents
// every iteration; ours then runs the readers. A third side, timed apart,
// parses and decodes every attribute value and text once: tinyxml2 decodes a
// string on its first access, so this is the least any reader of its
// documents does; ratio_vs_tinyxml2_decoded compares ours with it. A fourth
// side reads what our readers read and builds nothing
// (names_read_vs_decoded). They run interleaved in one
// benchmark (the order swaps every iteration), glibc trimming is off for
// both, and each side frees its own result outside the timing
// (bench/side_by_side.h). The ratio is a counter of the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "content/application.h"
#include "platform/engine/xml_parse.h"
#include "qxapi/pool/block_pool.h"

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

// The orders a string table is written in: the main document's own order,
// shuffled (a fixed seed), or grouped by kind as editors keep tables (the
// question texts, then the answers, then the chapter and level names).
enum class TableOrder { kReference = 0, kShuffled = 1, kGrouped = 2 };

// Every key of the main document with a text of its language.
std::string generateStringTable(int chapters, bool french,
                                TableOrder order = TableOrder::kReference) {
  const char* question = french ? "Quelle est la réponse à la question" : "What is the answer to";
  const char* answer = french ? "Réponse" : "Answer";
  enum Kind { kQuestion, kAnswer, kName };
  struct Entry {
    Kind kind;
    std::string line;
  };
  std::vector<Entry> entries;
  auto entry = [&entries](Kind kind, const std::string& name, const std::string& text) {
    entries.push_back({kind, "    <string name=\"" + name + "\">" + text + "</string>\n"});
  };
  entry(kName, "app_name", french ? "Quiz de mesure" : "Bench Quiz");
  for (int c = 1; c <= chapters; ++c) {
    entry(kName, "chapter_" + std::to_string(c),
          std::string(french ? "Chapitre " : "Chapter ") + std::to_string(c));
    for (int l = 1; l <= kLevels; ++l) {
      entry(kName, "level_" + std::to_string(c) + "_" + std::to_string(l),
            std::string(french ? "Niveau " : "Level ") + std::to_string(l));
      for (int q = 0; q < kQuestions; ++q) {
        entry(kQuestion, key(c, l, q, ""),
              std::string(question) + " number " + std::to_string(q) + " of level " +
                  std::to_string(l) + "?");
        if (q % 4 == 0 || q % 4 == 3) {
          for (int a = 1; a <= 4; ++a) {
            entry(kAnswer, key(c, l, q, ("_a" + std::to_string(a)).c_str()),
                  std::string(answer) + " " + std::to_string(a) + " to " + std::to_string(q));
          }
        }
      }
    }
  }
  if (order == TableOrder::kShuffled) {
    std::mt19937 random(20240611);
    std::shuffle(entries.begin(), entries.end(), random);
  } else if (order == TableOrder::kGrouped) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.kind < b.kind; });
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
  for (const Entry& e : entries) out += e.line;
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

Files makeFiles(int chapters, TableOrder order = TableOrder::kReference) {
  char pattern[] = "/tmp/content_load_bench_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  Files out;
  out.manifest = writeAndRead(dir, "LorvaneManifest.xml", kManifest);
  out.market = writeAndRead(dir, "MarketData.xml", kMarket);
  out.medias = writeAndRead(dir, "MediasData.xml", kMedias);
  out.design = writeAndRead(dir, "Design.xml", kDesign);
  out.tables[0] = writeAndRead(dir, "StringsTable.xml", generateStringTable(chapters, false, order));
  out.tables[1] = writeAndRead(dir, "StringsTable-fr.xml", generateStringTable(chapters, true, order));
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

// What the readers read of a document, with nothing built: every element's
// and attribute's name, every attribute value and every element's first
// text, walked through the sibling links the readers use. Timed apart, as
// the floor it is set against is.
size_t readNames(const tinyxml2::XMLNode* node) {
  size_t sum = 0;
  for (const tinyxml2::XMLNode* child = node->FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    const tinyxml2::XMLElement* e = child->ToElement();
    if (e == nullptr) continue;
    sum += static_cast<unsigned char>(e->Name()[0]);
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
      sum += static_cast<unsigned char>(a->Name()[0]) + static_cast<unsigned char>(a->Value()[0]);
    }
    const tinyxml2::XMLNode* first = e->FirstChild();
    if (first != nullptr && first->ToText() != nullptr) {
      sum += static_cast<unsigned char>(first->Value()[0]);
    }
    sum += readNames(e);
  }
  return sum;
}

struct Loaded {
  Document table, main;
  std::unique_ptr<LorvaneRuntime::LorvaneApplication> app;
};

// The descriptor records parse their own text; the two big documents are
// parsed and read in the data provider's order: the table, then the main
// document, each read right after its parse. Both are kept until the
// result is freed, as the peer keeps its documents.
Loaded load(const Files& f, int language) {
  Loaded out;
  out.app = std::make_unique<LorvaneRuntime::LorvaneApplication>();
  LorvaneRuntime::LorvaneApplication& app = *out.app;
  app.manifest->Load(f.manifest.data(), f.manifest.size());
  app.marketData->Load(f.market.data(), f.market.size());
  app.mediasData->Load(f.medias.data(), f.medias.size());
  app.design->Load(f.design.data(), f.design.size());
  out.table = parseChecked(f.tables[language]);
  app.LoadStringTable(out.table.get());
  out.main = parseChecked(f.main);
  app.Load(out.main.get());
  return out;
}

// The model's pairs, questions and answers come from pools: their blocks in
// use less the pools' heap slabs, for the memory figure.
long long pooledModelBytes() {
  using namespace LorvaneRuntime;
  return qxapi::pool::beyondHeap<LorvaneStringPair>() + qxapi::pool::beyondHeap<LorvaneAnswer>() +
         qxapi::pool::beyondHeap<LorvaneQuestion>();
}

size_t questionCount(const LorvaneRuntime::LorvaneApplication& app) {
  size_t n = 0;
  for (const auto* chapter : app.chapters) {
    for (const auto* article : chapter->articles) n += article->questions.size();
  }
  return n;
}

void loadApplication(benchmark::State& state, TableOrder order) {
  bench::steadyHeap();
  const int chapters = static_cast<int>(state.range(0));
  const Files f = makeFiles(chapters, order);
  bench::Side ours, peer, touched, named;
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
          },
          pooledModelBytes);
    };
    auto runPeer = [&] {
      bench::runSide(
          peer, [&] { return parseAll(f, language); }, [](Parsed& p) { p = Parsed{}; });
    };
    // The parse, then `walk` over the two big documents.
    auto runWalk = [&](bench::Side& side, size_t (*walk)(const tinyxml2::XMLNode*)) {
      return bench::runSide(
          side,
          [&] {
            Parsed p = parseAll(f, language);
            benchmark::DoNotOptimize(walk(p.table.get()) + walk(p.main.get()));
            return p;
          },
          [](Parsed& p) { p = Parsed{}; });
    };
    auto runTouched = [&] { return runWalk(touched, touchStrings); };
    auto runNamed = [&] { return runWalk(named, readNames); };
    state.SetIterationTime(bench::interleave(round++, runOurs, runPeer));
    bench::interleave(round, runTouched, runNamed);
  }
  if (questions != static_cast<size_t>(chapters) * kLevels * kQuestions || !resolved) {
    state.SkipWithError("the load did not read the whole application");
  }
  bench::report(state, ours, peer, "tinyxml2");
  state.counters["ratio_vs_tinyxml2_decoded"] = ours.seconds / touched.seconds;
  // What reading the names and texts the readers read costs over the floor.
  state.counters["names_read_vs_decoded"] = named.seconds / touched.seconds;
  state.counters["questions"] = static_cast<double>(questions);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(f.main.size() + f.tables[0].size()));
}

void BM_LoadApplication(benchmark::State& state) { loadApplication(state, TableOrder::kReference); }

// Argument 1: the string table's order (0 reference, 1 shuffled, 2 grouped).
void BM_LoadApplicationTableOrder(benchmark::State& state) {
  loadApplication(state, static_cast<TableOrder>(state.range(1)));
}

// ---- the whole program, from its start to the home screen ----------------
//
// The game, started on a quiz folder of the generated files, runs a script
// that waits out the welcome screen and shows the home screen, then exits.
// Beside it, a program that only reads and parses (tinyxml2) exactly the
// files the game opened for reading in an untimed run, as many times as it
// opened them (listed with strace). Both are fresh processes, timed from the
// spawn to the exit, interleaved, with the files in the page cache; the game
// keeps one writable folder, as a player starting it again does.

#if defined(QUIZGAME_EXE) && defined(PARSE_ONLY_EXE)

// Runs `args` with standard input and output on /dev/null (or output to
// `out`); answers the seconds from the spawn to the exit, negative when the
// program could not run or failed.
double runProgram(const std::vector<std::string>& args, const char* out = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  int status = 0;
  const bool ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                  WEXITSTATUS(status) == 0;
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return ok ? std::chrono::duration<double>(end - start).count() : -1.0;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files an strace log shows opened for reading, in order, outside the
// system's folders and the script.
std::vector<std::string> filesRead(const std::string& log, const std::string& script) {
  std::vector<std::string> files;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find("openat(");
    const size_t first = line.find('"', open);
    const size_t last = first == std::string::npos ? first : line.find('"', first + 1);
    if (open == std::string::npos || last == std::string::npos) continue;
    const std::string path = line.substr(first + 1, last - first - 1);
    const std::string rest = line.substr(last);
    if (rest.find("O_RDONLY") == std::string::npos || rest.find("O_DIRECTORY") != std::string::npos ||
        rest.find("= -1") != std::string::npos || path == script || path.empty() ||
        path[0] != '/') {
      continue;
    }
    static const char* const kSystem[] = {"/usr/", "/lib", "/etc/", "/proc/", "/sys/", "/dev/"};
    bool system = false;
    for (const char* prefix : kSystem) system = system || path.rfind(prefix, 0) == 0;
    if (!system) files.push_back(path);
  }
  return files;
}

// A quiz folder of the generated files, the script and a writable folder.
struct QuizFolder {
  std::string root, quiz, writable, script;
};

QuizFolder writeQuizFolder(int chapters, TableOrder order) {
  char pattern[] = "/tmp/home_start_bench_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  QuizFolder q{dir, std::string(dir) + "/Bench", std::string(dir) + "/data",
               std::string(dir) + "/script.txt"};
  for (const std::string& sub : {q.quiz, q.quiz + "/Assets", q.quiz + "/Values"}) {
    mkdir(sub.c_str(), 0700);
  }
  auto write = [](const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  write(q.quiz + "/LorvaneManifest.xml", kManifest);
  write(q.quiz + "/Assets/MarketData.xml", kMarket);
  write(q.quiz + "/Assets/MediasData.xml", kMedias);
  write(q.quiz + "/Assets/Design.xml", kDesign);
  write(q.quiz + "/Values/StringsTable.xml", generateStringTable(chapters, false, order));
  write(q.quiz + "/Values/StringsTable-fr.xml", generateStringTable(chapters, true, order));
  write(q.quiz + "/Bench.xml", generateMainDocument(chapters));
  // The welcome screen's delay and fade, then the home screen.
  write(q.script, "wait 3\nshow\n");
  return q;
}

// Argument 0: chapters; argument 1: the table's order.
void BM_WholeProgramToHome(benchmark::State& state) {
  const int chapters = static_cast<int>(state.range(0));
  const QuizFolder q = writeQuizFolder(chapters, static_cast<TableOrder>(state.range(1)));
  const std::vector<std::string> game = {QUIZGAME_EXE, "--content", q.quiz, "--writable",
                                         q.writable,   "--lang",    "en",   "--script",
                                         q.script};
  // An untimed start that must reach the home screen, then one under strace
  // for the list of files the game reads.
  const std::string shown = q.root + "/shown.txt";
  if (runProgram(game, shown.c_str()) < 0 ||
      readFile(shown).find("screen HomeScene") == std::string::npos) {
    state.SkipWithError("the game did not reach the home screen");
    return;
  }
  const std::string log = q.root + "/strace.txt";
  std::vector<std::string> traced = {"/usr/bin/strace", "-f", "-qq", "-e", "trace=openat", "-o",
                                     log};
  traced.insert(traced.end(), game.begin(), game.end());
  std::vector<std::string> peer = {PARSE_ONLY_EXE};
  if (runProgram(traced) >= 0) {
    const std::vector<std::string> files = filesRead(readFile(log), q.script);
    peer.insert(peer.end(), files.begin(), files.end());
  }
  if (peer.size() == 1 || runProgram(peer) < 0) {
    state.SkipWithError("no list of the files the game reads (strace)");
    return;
  }
  double ours = 0;
  double parsed = 0;
  int64_t round = 0;
  bool failed = false;
  for (auto _ : state) {
    const double seconds = bench::interleave(
        round++,
        [&] {
          const double s = runProgram(game);
          failed = failed || s < 0;
          ours += s;
          return s;
        },
        [&] {
          const double s = runProgram(peer);
          failed = failed || s < 0;
          parsed += s;
          return s;
        });
    state.SetIterationTime(seconds > 0 ? seconds : 0);
  }
  if (failed) state.SkipWithError("a run failed");
  state.counters["ratio_vs_parse_only"] = parsed > 0 ? ours / parsed : 0;
  state.counters["parse_only_ms"] = parsed * 1e3 / static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(peer.size() - 1);
  std::filesystem::remove_all(q.root);
}

#endif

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

BENCHMARK(BM_LoadApplicationTableOrder)
    ->ArgsProduct({{10, 50}, {0, 1, 2}})
    ->ArgNames({"chapters", "order"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_LoadApplicationTableOrder)
    ->ArgsProduct({{200}, {0, 1, 2}})
    ->ArgNames({"chapters", "order"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

#if defined(QUIZGAME_EXE) && defined(PARSE_ONLY_EXE)
// 50 chapters of 20 levels of 30 questions; argument 1: the table's order.
BENCHMARK(BM_WholeProgramToHome)
    ->ArgsProduct({{50}, {0, 1, 2}})
    ->ArgNames({"chapters", "order"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);
#endif
