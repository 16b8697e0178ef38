#pragma once
// The persistent key-value store: 32-bit ints, floats and UTF-8 strings under
// string keys, kept in one SQLite file with the table
//   kv(key TEXT PRIMARY KEY, kind TEXT, value)
// where kind is "int", "float" or "string", so a player can look inside with
// the sqlite3 tool.
//
// Reads come from an in-memory copy loaded from the file when it is opened;
// the file is the source of truth at start-up. A write is visible to reads at
// once and is committed by EndFrame() (the frame loop calls it after every
// frame) or Flush(), whichever comes first; all writes of one frame go into
// one transaction. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
public:
    // Opens or creates the store at `path`. Never fails: a file that is not a
    // sound store is moved aside (see MovedAsidePath) and a fresh store is
    // made. A file that cannot be opened for another reason (permissions, a
    // read-only folder) is left exactly where it is: its values are loaded
    // when it can be read, and the store lives in memory only. Every such
    // case logs one error line.
    [[nodiscard]] static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    // A store that lives in memory only (tests, or when nothing can be saved).
    [[nodiscard]] static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();  // commits what is pending
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store game code uses. The application owns it; a store clears the
    // slot when it is destroyed while current.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

    // A read of a key that is absent, or holds another kind, returns `def`.
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    // 64-bit values kept as their low 32 bits; reading widens with the sign.
    int64_t GetLong(std::string_view key, int64_t def = 0) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void SetLong(std::string_view key, int64_t value);

    bool HasKey(std::string_view key) const;
    // Every key with its kind ("int", "float" or "string") and its value as
    // text, sorted by key (the development inspector lists them).
    struct Entry {
        std::string key, kind, value;
    };
    std::vector<Entry> Entries() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits pending writes and makes them durable against power loss.
    void Flush();
    // Commits the writes of the frame that just ended (one transaction).
    void EndFrame();

    // False when the store lives in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where a damaged file was moved when this store was opened; empty if none.
    const std::string& MovedAsidePath() const { return movedAside_; }
    // True while writes are waiting for a commit (also after a failed one).
    bool HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }

private:
    KeyValueStore() = default;

    using Value = std::variant<int32_t, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    enum class Attach { Ok, ReadOnly, Damaged, Unusable };
    // Opens the SQLite file, checks it is a sound store and loads its rows.
    // On anything but Ok the connection is closed again; `why` says what failed.
    // With `readOnlyCopy` the file is only read (for a store in a place that
    // cannot be written) and the result is ReadOnly on success.
    Attach AttachFile(const std::string& path, std::string& why, bool readOnlyCopy);
    int LoadRows();  // an SQLite result code
    void Commit(int busyTimeoutMs);
    bool WriteTransaction();
    void CloseDb();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::string path_;
    std::string movedAside_;
    Map values_;
    KeySet dirty_;           // keys whose row must be written or removed
    bool clearAll_ = false;  // every row must go before the dirty keys are written
    bool failing_ = false;   // the last commit failed; logged once until one succeeds
};

}  // namespace platform
