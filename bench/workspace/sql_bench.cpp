// The markup-backed table store against in-memory SQLite on the same 10,000
// rows of three text fields, in one process: inserts (ours: a row node built
// from the three values and inserted, as a caller does; SQLite: the values
// bound to one prepared INSERT in a transaction), 1,000 removes by value
// (SQLite: delete the first row equal in all three fields, no index), then
// inserts into a second table while the first holds 10,000 rows. Each
// iteration builds both sides afresh and times the phases, the side that
// goes first alternating; the ratios (ours / SQLite) are counters. Six
// repetitions run in the same process, each reported on its own row, so
// that a side that slows down as the process ages shows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/workspace/sql.h"

namespace {

constexpr int kRows = 10000;
constexpr int kRemoves = 1000;

struct Values {
  std::string name, group, date;
};

// Rows as an editor of a class list writes them.
const std::vector<Values>& rows() {
  static const std::vector<Values> v = [] {
    std::vector<Values> out;
    char buf[64];
    for (int i = 0; i < kRows; ++i) {
      Values r;
      std::snprintf(buf, sizeof buf, "pupil-%05d", i);
      r.name = buf;
      std::snprintf(buf, sizeof buf, "class %d%c", 1 + i % 6, 'A' + i % 4);
      r.group = buf;
      std::snprintf(buf, sizeof buf, "20%02d-%02d-%02d", 10 + i % 12, 1 + i % 12, 1 + i % 28);
      r.date = buf;
      out.push_back(r);
    }
    return out;
  }();
  return v;
}

// A caller's row: the node built from its values, as for insert or remove.
void fillRow(QX_Node* row, const char* table, const Values& v) {
  row->addAttribute("table", table);
  row->addAttribute("name", v.name);
  row->addAttribute("group", v.group);
  row->addAttribute("date", v.date);
}

void insertRow(qxapi::sql::QX_SQL* store, const char* table, const Values& v) {
  QX_Node row("row");
  fillRow(&row, table, v);
  store->insert(&row);
}

void removeRow(qxapi::sql::QX_SQL* store, const char* table, const Values& v) {
  QX_Node row("row");
  fillRow(&row, table, v);
  store->remove(&row);
}

// The rows removed: spread over the table, each named by all three values.
std::vector<int> removed() {
  std::vector<int> out;
  for (int i = 0; i < kRemoves; ++i) out.push_back((i * 7919) % kRows);
  return out;
}

class Timer {
 public:
  template <typename F>
  void run(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double total = 0;
};

void ours(Timer* insert, Timer* remove, Timer* second, const std::vector<int>& gone) {
  auto store = std::make_unique<qxapi::sql::QX_SQL>("school");
  for (const char* t : {"a", "b"}) {
    store->createTable(t);
    for (const char* f : {"name", "group", "date"}) store->addField(t, f, "TEXT");
  }
  insert->run([&] {
    for (const Values& v : rows()) insertRow(store.get(), "a", v);
  });
  second->run([&] {
    for (const Values& v : rows()) insertRow(store.get(), "b", v);
  });
  remove->run([&] {
    for (int i : gone) removeRow(store.get(), "a", rows()[static_cast<size_t>(i)]);
  });
}

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void insertAll(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  exec(db, "BEGIN");
  for (const Values& v : rows()) {
    sqlite3_bind_text(st, 1, v.name.c_str(), static_cast<int>(v.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, v.group.c_str(), static_cast<int>(v.group.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, v.date.c_str(), static_cast<int>(v.date.size()), SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  exec(db, "COMMIT");
  sqlite3_finalize(st);
}

void theirs(Timer* insert, Timer* remove, Timer* second, const std::vector<int>& gone) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  exec(db, "CREATE TABLE a(name TEXT, \"group\" TEXT, date TEXT)");
  exec(db, "CREATE TABLE b(name TEXT, \"group\" TEXT, date TEXT)");
  insert->run([&] { insertAll(db, "INSERT INTO a VALUES(?, ?, ?)"); });
  second->run([&] { insertAll(db, "INSERT INTO b VALUES(?, ?, ?)"); });
  remove->run([&] {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "DELETE FROM a WHERE rowid = (SELECT rowid FROM a WHERE name = ?1 AND "
                       "\"group\" = ?2 AND date = ?3 LIMIT 1)",
                       -1, &st, nullptr);
    exec(db, "BEGIN");
    for (int i : gone) {
      const Values& v = rows()[static_cast<size_t>(i)];
      sqlite3_bind_text(st, 1, v.name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, v.group.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, v.date.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    exec(db, "COMMIT");
    sqlite3_finalize(st);
  });
  sqlite3_close(db);
}

void BM_TableStoreAgainstSqlite(benchmark::State& state) {
  // Freed pages stay with the process, so neither side pays for pages that
  // the other side's teardown handed back to the system.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const std::vector<int> gone = removed();
  static bool warmedUp = false;
  if (!warmedUp) {
    // One untimed round of each side, so that neither pays for first touches.
    Timer w[6];
    ours(&w[0], &w[1], &w[2], gone);
    theirs(&w[3], &w[4], &w[5], gone);
    warmedUp = true;
  }
  Timer oi, orm, os, ti, trm, ts;
  static bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      ours(&oi, &orm, &os, gone);
      theirs(&ti, &trm, &ts, gone);
    } else {
      theirs(&ti, &trm, &ts, gone);
      ours(&oi, &orm, &os, gone);
    }
    oursFirst = !oursFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["insert_ms"] = 1000 * oi.total / n;
  state.counters["sqlite_insert_ms"] = 1000 * ti.total / n;
  state.counters["insert_ratio"] = oi.total / ti.total;
  state.counters["remove_ms"] = 1000 * orm.total / n;
  state.counters["sqlite_remove_ms"] = 1000 * trm.total / n;
  state.counters["remove_ratio"] = orm.total / trm.total;
  state.counters["second_insert_ms"] = 1000 * os.total / n;
  state.counters["sqlite_second_insert_ms"] = 1000 * ts.total / n;
  state.counters["second_insert_ratio"] = os.total / ts.total;
}

}  // namespace

BENCHMARK(BM_TableStoreAgainstSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(6)
    ->ReportAggregatesOnly(false);
