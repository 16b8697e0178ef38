// Cost of the store on the frame: a write plus the end-of-frame commit, and a
// busy frame of 100 writes with its one commit, on a real file in a temp
// folder (TMPDIR picks the disk). Each case reports the median and the 99th
// percentile of single iterations besides the mean. The raw SQLite case is the
// same 100 writes committed one by one, for scale. Opening the store at
// start-up is measured with its integrity check.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>
#include "BenchSamples.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using platform::KeyValueStore;

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "breakin-store-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool Ok() const { return !dir_.empty(); }
    std::string File(const char* name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// A store the size of a seasoned player's record.
std::unique_ptr<KeyValueStore> OpenFilled(const std::string& path) {
    auto store = KeyValueStore::Open(path);
    for (int i = 0; i < 200; ++i)
        store->SetInt(fmt::format("col_c_{}", i), i);
    store->SetString("launch_dates", std::string(400, '1'));
    store->Flush();
    return store;
}

void BM_WriteAndFrameCommit(benchmark::State& state) {
    TempFolder tmp;
    if (!tmp.Ok()) return state.SkipWithError("no temp folder");
    auto store = OpenFilled(tmp.File("store.sqlite"));
    int32_t money = 0;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Start();
            store->SetInt("Money", ++money);
            store->EndFrame();
            samples.Stop();
        }
    }
    if (store->HasPendingWrites()) state.SkipWithError("commit failed");
}
BENCHMARK(BM_WriteAndFrameCommit)->Unit(benchmark::kMicrosecond);

void BM_FrameOf100Writes(benchmark::State& state) {
    TempFolder tmp;
    if (!tmp.Ok()) return state.SkipWithError("no temp folder");
    auto store = OpenFilled(tmp.File("store.sqlite"));
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back(fmt::format("booster_{}", i));
    int32_t v = 0;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Start();
            for (const std::string& k : keys)
                store->SetInt(k, ++v);
            store->EndFrame();
            samples.Stop();
        }
    }
    if (store->HasPendingWrites()) state.SkipWithError("commit failed");
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameOf100Writes)->Unit(benchmark::kMicrosecond);

// The explicit flush after a level advance: commit, then sync to the main file.
void BM_WriteAndFlush(benchmark::State& state) {
    TempFolder tmp;
    if (!tmp.Ok()) return state.SkipWithError("no temp folder");
    auto store = OpenFilled(tmp.File("store.sqlite"));
    int32_t level = 0;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Start();
            store->SetInt("level_index", ++level);
            store->Flush();
            samples.Stop();
        }
    }
}
BENCHMARK(BM_WriteAndFlush)->Unit(benchmark::kMicrosecond);

// For scale: the same 100 writes straight into SQLite (same table and
// statement), each its own commit.
void BM_Raw100AutocommitWrites(benchmark::State& state) {
    TempFolder tmp;
    if (!tmp.Ok()) return state.SkipWithError("no temp folder");
    std::string path = tmp.File("raw.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv VALUES(?1, 'int', ?2) ON CONFLICT(key) DO UPDATE SET value "
                       "= excluded.value",
                       -1, &put, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back(fmt::format("booster_{}", i));
    int v = 0;
    bool ok = true;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Start();
            for (const std::string& k : keys) {
                sqlite3_bind_text(put, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
                sqlite3_bind_int(put, 2, ++v);
                ok = ok && sqlite3_step(put) == SQLITE_DONE;
                sqlite3_reset(put);
            }
            samples.Stop();
        }
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    if (!ok) state.SkipWithError("raw write failed");
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Raw100AutocommitWrites)->Unit(benchmark::kMicrosecond);

// Start-up: opening a player's store checks it in full (integrity_check, as
// the quick check misses rows out of key order), loads every row and sets up
// the statements. The check alone, full and quick, on the same file shows
// what the stronger check adds. Rows: a seasoned player's record (about 200
// keys) and a store 25 times that.
void FillFile(const std::string& path, int rows) {
    auto store = KeyValueStore::Open(path);
    for (int i = 0; i < rows; ++i)
        store->SetInt(fmt::format("col_c_{}", i), i);
    store->SetString("launch_dates", std::string(400, '1'));
}

void BM_OpenAtStartUp(benchmark::State& state) {
    TempFolder tmp;
    if (!tmp.Ok()) return state.SkipWithError("no temp folder");
    const std::string path = tmp.File("store.sqlite");
    FillFile(path, static_cast<int>(state.range(0)));
    Samples samples(state);
    for (auto _ : state) {
        samples.Start();
        auto store = KeyValueStore::Open(path);
        benchmark::DoNotOptimize(store.get());
        store.reset();
        samples.Stop();
    }
}
BENCHMARK(BM_OpenAtStartUp)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CheckOnly(benchmark::State& state, const char* pragma) {
    TempFolder tmp;
    if (!tmp.Ok()) return state.SkipWithError("no temp folder");
    const std::string path = tmp.File("store.sqlite");
    FillFile(path, static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    bool ok = true;
    {
        Samples samples(state);
        for (auto _ : state) {
            samples.Start();
            ok = ok && sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) == SQLITE_OK;
            samples.Stop();
        }
    }
    sqlite3_close(db);
    if (!ok) state.SkipWithError("check failed");
}
BENCHMARK_CAPTURE(BM_CheckOnly, integrity_check, "PRAGMA integrity_check")
    ->Arg(200)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckOnly, quick_check, "PRAGMA quick_check")
    ->Arg(200)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
