#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

KeyValueStore* g_current = nullptr;

// A frame never waits for another writer (say a second copy of the game): the
// commit fails and is retried after the next frame. Opening, Flush and the
// final commit may wait a little.
constexpr int kFrameBusyMs = 0;
constexpr int kWaitBusyMs = 1000;

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

// Errors that mean the file is not a sound store, so it must be moved aside.
// Anything else (locked, no permission, out of memory, disk trouble) leaves the
// file alone: it may be perfectly good.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) text += fmt::format(": {}", std::strerror(sys));
    return text;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The database file and the companions SQLite pairs with it by name. They move
// together: a journal left next to a fresh store would be replayed into it.
constexpr const char* kPieces[] = {"", "-wal", "-shm", "-journal"};

// Moves the file (or whatever is in its place) and its companions to
// "<path>.corrupt-<local time>", adding ".1", ".2", ... rather than replace an
// earlier one.
bool MoveAside(const std::string& path, std::string& target, std::string& why) {
    std::string base = path + ".corrupt-" + LocalStamp();
    target = base;
    for (int n = 1;; ++n) {
        bool taken = false;
        for (const char* piece : kPieces)
            taken = taken || Exists(target + piece);
        if (!taken) break;
        target = fmt::format("{}.{}", base, n);
    }
    // All or nothing: if one piece cannot move, the moved ones go back, so a
    // failure leaves the files as they were.
    std::vector<std::string> moved;
    auto undo = [&] {
        std::error_code ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            fs::rename(target + *it, path + *it, ignored);
        return false;
    };
    std::error_code ec;
    for (const char* suffix : kPieces) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            why = fmt::format("{}{}: {}", path, suffix, ec.message());
            return undo();
        }
        moved.push_back(suffix);
    }
    return true;
}

// Checks what SQLite cannot tell apart from an empty database: a short or
// foreign file that it would otherwise silently overwrite. Empty when fine;
// `damage` tells a file that is not a store from one that cannot be read
// (no permission, a disk error), which may be perfectly good.
std::string CheckFileKind(const std::string& path, bool& damage) {
    damage = true;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return "a folder is in its place";
    if (!fs::is_regular_file(st)) return "it is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        damage = false;
        return fmt::format("it cannot be read: {}", std::strerror(errno));
    }
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
    char head[16] = {};
    in.read(head, sizeof head);
    std::streamsize got = in.gcount();
    if (in.bad()) {
        damage = false;
        return fmt::format("it cannot be read: {}", std::strerror(errno));
    }
    if (got == 0) return {};  // an empty file is an empty database
    if (got < 16 || std::memcmp(head, kMagic, 16) != 0) return "file is not a database";
    return {};
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
}

}  // namespace

KeyValueStore* KeyValueStore::Current() {
    return g_current;
}
void KeyValueStore::SetCurrent(KeyValueStore* store) {
    g_current = store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore());
    store->path_ = path;
    constexpr const char* kMemoryOnly = "keeping values in memory only, nothing will be saved";

    // First run: the data folder may not exist yet.
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    bool damage = true;
    std::string why = CheckFileKind(path, damage);
    const bool kindOk = why.empty();
    Attach result = kindOk ? store->AttachFile(path, why, false)
                           : (damage ? Attach::Damaged : Attach::Unusable);
    // A store that cannot be written (a read-only folder, say) may still be
    // read: the player keeps their progress for this run.
    if (result == Attach::Unusable && kindOk && Exists(path)) {
        std::string readWhy;
        if (store->AttachFile(path, readWhy, true) == Attach::ReadOnly) result = Attach::ReadOnly;
    }
    switch (result) {
        case Attach::Ok:
            return store;
        case Attach::ReadOnly:
            Log::Errorf(
                "KeyValueStore: the store {} cannot be written ({}); its values are loaded but "
                "changes will not be saved",
                path, why);
            return store;
        case Attach::Unusable:
            // Left exactly where it is: it may be sound, and readable again
            // once its permissions are mended.
            Log::Errorf("KeyValueStore: cannot open the store {} ({}); left it untouched, {}", path,
                        why, kMemoryOnly);
            return store;
        case Attach::Damaged:
            break;
    }

    std::string target, moveWhy;
    if (!MoveAside(path, target, moveWhy)) {
        Log::Errorf(
            "KeyValueStore: {} is not a usable store ({}) and could not be moved aside ({}); "
            "left it untouched, {}",
            path, why, moveWhy, kMemoryOnly);
        return store;
    }
    store->movedAside_ = target;
    std::string freshWhy;
    if (store->AttachFile(path, freshWhy, false) != Attach::Ok) {
        Log::Errorf(
            "KeyValueStore: {} is not a usable store ({}); moved it to {}, but a new store "
            "could not be made there ({}); {}",
            path, why, target, freshWhy, kMemoryOnly);
        return store;
    }
    Log::Errorf(
        "KeyValueStore: {} is not a usable store ({}); moved it to {} and started an empty store",
        path, why, target);
    return store;
}

KeyValueStore::Attach KeyValueStore::AttachFile(const std::string& path, std::string& why,
                                                bool readOnlyCopy) {
    values_.clear();
    int rc = SQLITE_OK;
    if (!readOnlyCopy) {
        rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    } else {
        // Without a log next to it the file holds every committed value, and
        // can be read as it stands even where SQLite may create nothing.
        std::error_code ec;
        const bool log = fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0;
        char* uri = sqlite3_mprintf("file:%s%s", path.c_str(), log ? "" : "?immutable=1");
        rc = sqlite3_open_v2(uri, &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_free(uri);
    }
    auto fail = [&](int code) {
        why = Describe(db_, code);
        CloseDb();
        values_.clear();
        return IsDamage(code) ? Attach::Damaged : Attach::Unusable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kWaitBusyMs);
    // SQLite opens a file it may not write read-only instead of failing.
    const bool readOnly = readOnlyCopy || sqlite3_db_readonly(db_, "main") == 1;
    bool needTable = false;

    // Nothing is written before the file is known to be a sound store (or an
    // empty database): a file moved aside keeps its bytes.
    {
        Stmt check;
        // The full check: the quick one misses rows out of key order (after
        // swapped pages or flipped bits), and writes would then go to
        // duplicate rows and be lost. On a store this size it costs well
        // under a millisecond (bench/store).
        rc = Prepare(db_, "PRAGMA integrity_check", &check.s);
        if (rc != SQLITE_OK) return fail(rc);
        std::string problems;
        while ((rc = sqlite3_step(check.s)) == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
            std::string line = text ? text : "";
            if (line != "ok" && problems.empty()) problems = line;
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (!problems.empty()) {
            CloseDb();
            why = "integrity check failed: " + problems;
            return Attach::Damaged;
        }
    }

    // The kv table must have the shape this store writes. A database that holds
    // something else is not ours to write into.
    {
        Stmt table;
        rc = Prepare(db_, "SELECT type FROM sqlite_schema WHERE name = 'kv'", &table.s);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(table.s);
        if (rc == SQLITE_ROW) {
            auto type = reinterpret_cast<const char*>(sqlite3_column_text(table.s, 0));
            if (!type || std::strcmp(type, "table") != 0) {
                CloseDb();
                why = "its kv is not a table";
                return Attach::Damaged;
            }
            Stmt cols;
            rc = Prepare(db_, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid",
                         &cols.s);
            if (rc != SQLITE_OK) return fail(rc);
            std::vector<std::string> shape;
            while ((rc = sqlite3_step(cols.s)) == SQLITE_ROW) {
                auto name = reinterpret_cast<const char*>(sqlite3_column_text(cols.s, 0));
                auto type = reinterpret_cast<const char*>(sqlite3_column_text(cols.s, 1));
                std::string declared = type ? type : "";
                for (char& c : declared)
                    c = static_cast<char>(std::toupper(uint8_t(c)));
                shape.push_back(fmt::format("{} {} {}", name ? name : "", declared,
                                            sqlite3_column_int(cols.s, 2)));
            }
            if (rc != SQLITE_DONE) return fail(rc);
            const std::vector<std::string> expected = {"key TEXT 1", "kind TEXT 0", "value  0"};
            if (shape != expected) {
                CloseDb();
                why = "its kv table does not have the columns key, kind, value";
                return Attach::Damaged;
            }
        } else if (rc == SQLITE_DONE) {
            Stmt any;
            rc = Prepare(db_, "SELECT count(*) FROM sqlite_schema", &any.s);
            if (rc != SQLITE_OK) return fail(rc);
            rc = sqlite3_step(any.s);
            if (rc != SQLITE_ROW) return fail(rc);
            if (sqlite3_column_int(any.s, 0) != 0) {
                CloseDb();
                why = "it is another database: it has no kv table";
                return Attach::Damaged;
            }
            needTable = true;
        } else {
            return fail(rc);
        }
    }

    if (!readOnly) {
        // WAL with synchronous=NORMAL: a commit is a plain append to the log, and
        // a killed process loses nothing committed (the log is replayed on the
        // next open). Only a power cut can drop the last commits before the log
        // is synced; Flush() syncs it.
        rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (needTable) {
            // Without a rowid the key's index is the table: one b-tree per write.
            rc = sqlite3_exec(db_,
                              "CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT, value) "
                              "WITHOUT ROWID",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
    }

    rc = needTable ? SQLITE_OK : LoadRows();
    if (rc != SQLITE_OK) return fail(rc);

    // A writable file in a folder where SQLite can make no log is read fine
    // but refuses every write: find out now rather than at the first save.
    if (!readOnly) {
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (int primary = rc & 0xff; primary == SQLITE_READONLY ||
                                            primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
                                            primary == SQLITE_AUTH) {
            why = Describe(db_, rc);
            CloseDb();
            return Attach::ReadOnly;
        } else if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
            // Another copy of the game writing is fine: commits are retried.
            return fail(rc);
        }
    }

    if (readOnly) {
        if (why.empty())
            why = readOnlyCopy ? "no changes can be made there" : "the file is read-only";
        // Nothing can be written: keep what was read, in memory.
        CloseDb();
        return Attach::ReadOnly;
    }

    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
        {"INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
         &upsert_},
        {"DELETE FROM kv WHERE key = ?1", &delete_},
        {"DELETE FROM kv", &deleteAll_},
    };
    for (auto& [sql, slot] : statements) {
        rc = Prepare(db_, sql, slot);
        if (rc != SQLITE_OK) return fail(rc);
    }
    sqlite3_busy_timeout(db_, kFrameBusyMs);
    return Attach::Ok;
}

int KeyValueStore::LoadRows() {
    Stmt rows;
    int rc = Prepare(db_, "SELECT key, kind, value FROM kv", &rows.s);
    if (rc != SQLITE_OK) return rc;
    // Rows someone edited by hand into something this store does not write are
    // skipped (they read as absent) and reported once.
    std::vector<std::string> skipped;
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 0));
        std::string key = keyText ? std::string(keyText, sqlite3_column_bytes(rows.s, 0)) : "";
        auto kindText = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 1));
        std::string_view kind = kindText ? kindText : "";
        int type = sqlite3_column_type(rows.s, 2);
        bool ok = keyText != nullptr;
        if (ok && kind == kKindInt && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(rows.s, 2);
            ok = v >= std::numeric_limits<int32_t>::min() &&
                 v <= std::numeric_limits<int32_t>::max();
            if (ok) values_.emplace(std::move(key), static_cast<int32_t>(v));
        } else if (ok && kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows.s, 2)));
        } else if (ok && kind == kKindFloat && type == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            values_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else if (ok && kind == kKindString && type == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 2));
            values_.emplace(std::move(key), std::string(text, sqlite3_column_bytes(rows.s, 2)));
        } else {
            ok = false;
        }
        if (!ok) skipped.push_back(keyText ? fmt::format("\"{}\"", keyText) : "(null)");
    }
    if (rc != SQLITE_DONE) return rc;
    if (!skipped.empty()) {
        std::string list;
        for (size_t i = 0; i < skipped.size() && i < 10; ++i)
            list += (i ? ", " : "") + skipped[i];
        if (skipped.size() > 10) list += ", ...";
        Log::Warning(fmt::format(
            "KeyValueStore: {} ignores {} rows whose kind or value it does not know: {}", path_,
            skipped.size(), list));
    }
    return SQLITE_OK;
}

KeyValueStore::~KeyValueStore() {
    if (g_current == this) g_current = nullptr;
    Commit(kWaitBusyMs);
    if (db_ && HasPendingWrites()) {
        Log::Errorf("KeyValueStore: closing {} with {} changes that could not be saved", path_,
                    dirty_.size() + (clearAll_ ? 1 : 0));
    }
    CloseDb();
}

void KeyValueStore::CloseDb() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);  // the last connection checkpoints the log
    db_ = nullptr;
}

template <class T>
const T* KeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    const float* v = Find<float>(key);
    return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

int64_t KeyValueStore::GetLong(std::string_view key, int64_t def) const {
    const int32_t* v = Find<int32_t>(key);
    return v ? static_cast<int64_t>(*v) : def;
}

void KeyValueStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    if (db_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void KeyValueStore::SetLong(std::string_view key, int64_t value) {
    // Conversion to a narrower signed type keeps the low bits (C++20).
    Put(key, static_cast<int32_t>(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<int32_t>(&value))
            out.push_back({key, "int", std::to_string(*i)});
        else if (const auto* f = std::get_if<float>(&value))
            out.push_back({key, "float", fmt::format("{}", *f)});
        else
            out.push_back({key, "string", std::get<std::string>(value)});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // Marked even when absent in memory: a row skipped at load goes too.
    if (db_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    if (db_) clearAll_ = true;
}

void KeyValueStore::EndFrame() {
    if (HasPendingWrites()) Commit(kFrameBusyMs);
}

void KeyValueStore::Flush() {
    if (!db_) return;
    Commit(kWaitBusyMs);
    if (failing_) return;
    // A checkpoint syncs the log and copies it into the main file, so what was
    // committed also survives a power cut.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        Log::Errorf("KeyValueStore: could not sync {} to disk ({})", path_, Describe(db_, rc));
    }
    sqlite3_busy_timeout(db_, kFrameBusyMs);
}

void KeyValueStore::Commit(int busyTimeoutMs) {
    if (!db_ || !HasPendingWrites()) return;
    if (busyTimeoutMs != kFrameBusyMs) sqlite3_busy_timeout(db_, busyTimeoutMs);
    size_t changes = dirty_.size() + (clearAll_ ? 1 : 0);
    bool ok = WriteTransaction();
    if (busyTimeoutMs != kFrameBusyMs) sqlite3_busy_timeout(db_, kFrameBusyMs);
    if (ok) {
        dirty_.clear();
        clearAll_ = false;
        if (failing_) Log::Infof("KeyValueStore: saving to {} works again", path_);
        failing_ = false;
#ifdef __EMSCRIPTEN__
        // The page's files live in memory; the page copies them to the
        // browser's storage (it batches requests that come while one runs).
        EM_ASM({
            if (Module.breakinPersist) Module.breakinPersist();
        });
#endif
        return;
    }
    // Keep the pending keys: memory still has the values and the next frame
    // tries again. Logged once per run of failures so a full disk does not
    // flood the log.
    if (!failing_) {
        Log::Errorf(
            "KeyValueStore: could not save {} changes to {} ({}); they stay readable in "
            "memory and saving is retried after every frame",
            changes, path_, sqlite3_errmsg(db_));
    }
    failing_ = true;
}

bool KeyValueStore::WriteTransaction() {
    auto run = [this](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);  // bindings are all set again before the next use
        return rc == SQLITE_DONE;
    };
    auto abandon = [&] {
        // Some errors roll the transaction back by themselves.
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (!run(begin_)) return abandon();
    if (clearAll_ && !run(deleteAll_)) return abandon();
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        sqlite3_stmt* s = it == values_.end() ? delete_ : upsert_;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values_.end()) {
            const Value& v = it->second;
            if (auto i = std::get_if<int32_t>(&v)) {
                sqlite3_bind_text(s, 2, kKindInt, -1, SQLITE_STATIC);
                sqlite3_bind_int(s, 3, *i);
            } else if (auto f = std::get_if<float>(&v)) {
                sqlite3_bind_text(s, 2, kKindFloat, -1, SQLITE_STATIC);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& str = std::get<std::string>(v);
                sqlite3_bind_text(s, 2, kKindString, -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
        }
        if (!run(s)) return abandon();
    }
    if (!run(commit_)) return abandon();
    return true;
}

}  // namespace platform
