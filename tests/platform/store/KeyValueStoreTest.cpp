#include "platform/store/KeyValueStore.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second connection to the store file, as the sqlite3 tool would open it.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
    }
    ~RawDb() { sqlite3_close_v2(db_); }

    void Exec(const std::string& sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
        sqlite3_free(err);
    }

    // "kind|typeof(value)|quote(value)" of a row, or nothing when absent.
    std::optional<std::string> Row(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT kind, typeof(value), quote(value) FROM kv WHERE key = ?",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<std::string> out;
        if (sqlite3_step(s) == SQLITE_ROW) {
            out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "|" +
                  reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + "|" +
                  reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        }
        sqlite3_finalize(s);
        return out;
    }

    int Count() {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM kv", -1, &s, nullptr);
        int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "breakin-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "store.sqlite").string();
        Log::SetEcho(false);
        listener_ = Log::AddListener([this](LogLevel level, std::string_view m) {
            (level == LogLevel::Error     ? errors_
             : level == LogLevel::Warning ? warnings_
                                          : infos_)
                .emplace_back(m);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        Log::SetEcho(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<KeyValueStore> Open() {
        auto s = KeyValueStore::Open(path_);
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Moved-aside copies of the store in the folder, without their companions.
    std::vector<std::string> MovedAside() {
        const std::regex companion(".*-(wal|shm|journal)");
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.rfind("store.sqlite.corrupt-", 0) == 0 && !std::regex_match(name, companion))
                out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    std::string path_;
    int listener_ = 0;
    std::vector<std::string> errors_, warnings_, infos_;
};

// Values of every kind, including the awkward ones, come back bit for bit
// after the store is closed and opened again.
TEST_F(StoreTest, ValuesSurviveReopen) {
    using Setter = std::function<void(KeyValueStore&)>;
    using Checker = std::function<void(const KeyValueStore&)>;
    struct Case {
        std::string key;
        Setter set;
        Checker check;
    };
    const float denorm = std::numeric_limits<float>::denorm_min();
    const std::string nul("a\0b", 3);
    const std::string longText(20000, 'x');
    auto intCase = [](std::string key, int32_t v) {
        return Case{key, [=](KeyValueStore& s) { s.SetInt(key, v); },
                    [=](const KeyValueStore& s) { EXPECT_EQ(s.GetInt(key, 99), v) << key; }};
    };
    auto floatCase = [](std::string key, float v) {
        return Case{key, [=](KeyValueStore& s) { s.SetFloat(key, v); },
                    [=](const KeyValueStore& s) {
                        float got = s.GetFloat(key, 99.0f);
                        if (std::isnan(v)) {
                            EXPECT_TRUE(std::isnan(got)) << key;
                        } else {
                            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(v))
                                << key;
                        }
                    }};
    };
    auto stringCase = [](std::string key, std::string v) {
        return Case{key, [=](KeyValueStore& s) { s.SetString(key, v); },
                    [=](const KeyValueStore& s) { EXPECT_EQ(s.GetString(key, "def"), v) << key; }};
    };
    const std::vector<Case> cases = {
        intCase("Money", 1487),
        intCase("int_min", std::numeric_limits<int32_t>::min()),
        intCase("int_max", std::numeric_limits<int32_t>::max()),
        intCase("", -1),  // the empty key is a key like any other
        floatCase("half", 0.5f),
        floatCase("neg_zero", -0.0f),
        floatCase("denorm", denorm),
        floatCase("float_max", std::numeric_limits<float>::max()),
        floatCase("inf", -std::numeric_limits<float>::infinity()),
        floatCase("nan", std::numeric_limits<float>::quiet_NaN()),
        stringCase("empty", ""),
        stringCase("utf8", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x94\x92"),
        stringCase("nul", nul),
        stringCase("long", longText),
        stringCase("k\xC3\xA9y with spaces", "quote ' and \" and ;"),
    };

    {
        auto s = Open();
        ASSERT_TRUE(s->IsPersistent());
        for (auto& c : cases)
            c.set(*s);
        for (auto& c : cases)
            c.check(*s);
    }  // closing commits without an explicit EndFrame
    auto s = Open();
    for (auto& c : cases) {
        EXPECT_TRUE(s->HasKey(c.key)) << c.key;
        c.check(*s);
    }
    EXPECT_THAT(errors_, ::testing::IsEmpty());
    EXPECT_THAT(warnings_, ::testing::IsEmpty());
}

// A value read as another kind than it was stored with reads as the default,
// both in the running store and after reopening.
TEST_F(StoreTest, KindMismatchReadsDefault) {
    {
        auto s = Open();
        s->SetInt("i", 5);
        s->SetFloat("f", 2.5f);
        s->SetString("s", "7");
        s->SetInt("changed", 1);
        s->SetString("changed", "now text");
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(s->GetFloat("i", -1.0f), -1.0f);
            EXPECT_EQ(s->GetString("i", "d"), "d");
            EXPECT_EQ(s->GetInt("f", -1), -1);
            EXPECT_EQ(s->GetString("f", "d"), "d");
            EXPECT_EQ(s->GetInt("s", -1), -1);
            EXPECT_EQ(s->GetFloat("s", -1.0f), -1.0f);
            EXPECT_EQ(s->GetLong("s", -1), -1);
            EXPECT_EQ(s->GetInt("changed", -1), -1);
            EXPECT_EQ(s->GetString("changed", "d"), "now text");
            if (pass == 0) {
                s.reset();
                s = Open();
            }
        }
    }
    RawDb raw(path_);
    EXPECT_EQ(raw.Row("i"), "int|integer|5");
    EXPECT_EQ(raw.Row("f"), "float|real|2.5");
    EXPECT_EQ(raw.Row("s"), "string|text|'7'");
    EXPECT_EQ(raw.Row("changed"), "string|text|'now text'");
}

// Writes are visible to the writer at once and reach the file at the end of
// the frame, all of a frame's writes together.
TEST_F(StoreTest, FrameCommitsItsWrites) {
    auto s = Open();
    RawDb raw(path_);

    s->SetInt("one", 1);
    EXPECT_EQ(s->GetInt("one"), 1);
    EXPECT_EQ(raw.Row("one"), std::nullopt);
    s->EndFrame();
    EXPECT_EQ(raw.Row("one"), "int|integer|1");
    EXPECT_FALSE(s->HasPendingWrites());

    for (int i = 0; i < 100; ++i)
        s->SetInt(fmt::format("k{}", i), i);
    s->SetFloat("one", 1.25f);
    EXPECT_EQ(raw.Count(), 1);
    EXPECT_EQ(raw.Row("one"), "int|integer|1");
    s->EndFrame();
    EXPECT_EQ(raw.Count(), 101);
    EXPECT_EQ(raw.Row("k99"), "int|integer|99");
    EXPECT_EQ(raw.Row("one"), "float|real|1.25");

    s->DeleteKey("one");
    EXPECT_FALSE(s->HasKey("one"));
    EXPECT_TRUE(raw.Row("one").has_value());
    s->EndFrame();
    EXPECT_EQ(raw.Row("one"), std::nullopt);
    EXPECT_THAT(errors_, ::testing::IsEmpty());
}

TEST_F(StoreTest, DeleteAllRemovesEveryKey) {
    {
        auto s = Open();
        s->SetInt("a", 1);
        s->SetString("b", "x");
        s->EndFrame();
    }
    {
        // A row the store skips at load (unknown kind) must go as well.
        RawDb raw(path_);
        raw.Exec("INSERT INTO kv VALUES('odd', 'bool', 1)");
    }
    {
        auto s = Open();
        s->SetFloat("c", 3.0f);  // pending when everything is erased
        s->DeleteAll();
        for (const char* k : {"a", "b", "c", "odd"})
            EXPECT_FALSE(s->HasKey(k)) << k;
        s->SetInt("after", 2);  // a write after the erase in the same frame stays
        s->EndFrame();
        RawDb raw(path_);
        EXPECT_EQ(raw.Count(), 1);
    }
    auto s = Open();
    for (const char* k : {"a", "b", "c", "odd"})
        EXPECT_FALSE(s->HasKey(k)) << k;
    EXPECT_EQ(s->GetInt("after"), 2);
}

// Flush puts everything into the main file, so it holds even without the log.
TEST_F(StoreTest, FlushWritesTheMainFile) {
    auto s = Open();
    s->SetString("level", "12");
    s->EndFrame();
    s->SetInt("Money", 300);
    s->Flush();
    EXPECT_FALSE(s->HasPendingWrites());

    fs::path copy = dir_ / "copy.sqlite";
    fs::copy_file(path_, copy);  // without the -wal file
    RawDb raw(copy.string());
    EXPECT_EQ(raw.Row("level"), "string|text|'12'");
    EXPECT_EQ(raw.Row("Money"), "int|integer|300");
}

// A killed process (no destructor, no close) keeps what was committed.
TEST_F(StoreTest, CommittedWritesSurviveAKill) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto s = KeyValueStore::Open(path_);
        s->SetInt("Level", 7);
        s->SetString("launch_dates", "a;b");
        s->EndFrame();
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(fs::exists(path_ + "-wal"));  // the data is still only in the log

    auto s = Open();
    EXPECT_EQ(s->GetInt("Level"), 7);
    EXPECT_EQ(s->GetString("launch_dates"), "a;b");
    EXPECT_THAT(errors_, ::testing::IsEmpty());
}

// Keys of all kinds written with SQL by hand load; rows the store does not
// write are ignored with one warning and read as absent.
TEST_F(StoreTest, LoadsHandEditedRows) {
    {
        RawDb raw(path_);
        raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, kind TEXT, value)");
        raw.Exec(
            "INSERT INTO kv VALUES('a', 'int', 42), ('b', 'float', 1.5), ('c', 'float', 3),"
            "('d', 'string', 'x'), ('bad_kind', 'bool', 1), ('bad_value', 'int', 'text'),"
            "('too_big', 'int', 4294967296), ('blob', 'string', x'00ff')");
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("a"), 42);
    EXPECT_EQ(s->GetFloat("b"), 1.5f);
    EXPECT_EQ(s->GetFloat("c"), 3.0f);
    EXPECT_EQ(s->GetString("d"), "x");
    for (const char* k : {"bad_kind", "bad_value", "too_big", "blob"})
        EXPECT_FALSE(s->HasKey(k)) << k;
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_THAT(warnings_[0], HasSubstr("4 rows"));
    EXPECT_THAT(warnings_[0], HasSubstr("\"too_big\""));
    EXPECT_THAT(errors_, ::testing::IsEmpty());

    s->SetInt("bad_kind", 5);  // overwriting a skipped row repairs it
    s->EndFrame();
    RawDb raw(path_);
    EXPECT_EQ(raw.Row("bad_kind"), "int|integer|5");
}

TEST_F(StoreTest, LongKeepsLowThirtyTwoBits) {
    struct Case {
        int64_t stored;
        int64_t read;
    };
    const Case cases[] = {
        {(int64_t{1} << 32) + 5, 5},
        {-1, -1},
        {int64_t{1} << 31, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<int64_t>::min(), 0},
        {0x7fffffff80000000LL, std::numeric_limits<int32_t>::min()},
    };
    {
        auto s = Open();
        for (size_t i = 0; i < std::size(cases); ++i)
            s->SetLong(fmt::format("l{}", i), cases[i].stored);
        EXPECT_EQ(s->GetLong("absent"), 0);
        EXPECT_EQ(s->GetLong("absent", 12), 12);
    }
    auto s = Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s->GetLong(fmt::format("l{}", i)), cases[i].read) << cases[i].stored;
        EXPECT_EQ(s->GetInt(fmt::format("l{}", i)), cases[i].read);  // it is an int in the store
    }
}

TEST_F(StoreTest, CurrentIsClearedWhenItsStoreGoes) {
    auto s = KeyValueStore::OpenInMemory();
    KeyValueStore::SetCurrent(s.get());
    EXPECT_EQ(KeyValueStore::Current(), s.get());
    s.reset();
    EXPECT_EQ(KeyValueStore::Current(), nullptr);
}

// Files that are not a sound store: each is moved aside whole (with its log
// companions), one error line says what and where, and an empty store starts.
TEST_F(StoreTest, DamagedFileIsMovedAsideAndStoreStartsFresh) {
    // A store with enough rows to span several pages.
    auto makeValidStore = [this] {
        auto s = KeyValueStore::Open(path_);
        for (int i = 0; i < 300; ++i)
            s->SetString(fmt::format("key{}", i), std::string(100, 'v'));
    };
    auto validBytes = [&] {
        makeValidStore();
        return ReadBytes(path_);
    };
    std::string garbage(4096, '\0');
    std::srand(7);
    for (char& c : garbage)
        c = static_cast<char>(std::rand());

    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;  // pattern found in the error line
        bool companions = false;
    };
    const Case cases[] = {
        {"text file", [&] { WriteBytes(path_, "{\"Money\": 100}\n"); }, "not a database"},
        {"random bytes", [&] { WriteBytes(path_, garbage); }, "not a database"},
        // SQLite itself would take these two for an empty database and overwrite them.
        {"one byte", [&] { WriteBytes(path_, "x"); }, "not a database"},
        {"header only", [&] { WriteBytes(path_, validBytes().substr(0, 16)); }, "not a database"},
        {"truncated to half",
         [&] {
             std::string b = validBytes();
             WriteBytes(path_, b.substr(0, b.size() / 2));
         },
         "malformed"},
        {"truncated to 50 bytes", [&] { WriteBytes(path_, validBytes().substr(0, 50)); },
         "malformed"},
        {"overwritten page",
         [&] {
             std::string b = validBytes();
             b.replace(2 * 4096, 8, 8, '\xff');
             WriteBytes(path_, b);
         },
         // SQLite notices this either while checking or while reading.
         "integrity check failed|malformed"},
        // Every row still reads; only the check sees that the next writes would fail.
        {"broken free list",
         [&] {
             std::string b = validBytes();
             b.replace(32, 8, std::string("\x00\x00\x27\x0f\x00\x00\x00\x05", 8));
             WriteBytes(path_, b);
         },
         "integrity check failed"},
        // Rows out of key order (swapped pages or flipped bits): every row
        // reads and the quick check passes, but writes would go to duplicate
        // rows and be lost.
        {"rows out of key order",
         [&] {
             {
                 auto s = KeyValueStore::Open(path_);
                 s->SetInt("aaaa_key", 1);
                 s->SetInt("launch_count", 5);
                 s->SetInt("zzzz_key", 9);
             }
             std::string b = ReadBytes(path_);
             const size_t a = b.find("aaaa_key"), z = b.find("zzzz_key");
             ASSERT_NE(a, std::string::npos);
             ASSERT_NE(z, std::string::npos);
             b.replace(a, 8, "zzzz_key");
             b.replace(z, 8, "aaaa_key");
             WriteBytes(path_, b);
         },
         "integrity check failed: row not in PRIMARY KEY order"},
        {"garbage with stale log",
         [&] {
             WriteBytes(path_, garbage);
             WriteBytes(path_ + "-wal", "log");
             WriteBytes(path_ + "-shm", "shm");
         },
         "not a database", true},
        {"folder in its place", [&] { fs::create_directory(path_); }, "folder"},
        {"another database",
         [&] { RawDb(path_).Exec("CREATE TABLE scores(name TEXT, points INT)"); }, "no kv table"},
        {"kv with other columns",
         [&] { RawDb(path_).Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, value)"); }, "columns"},
        {"kv is a view", [&] { RawDb(path_).Exec("CREATE VIEW kv AS SELECT 1 AS key"); },
         "not a table"},
    };
    const std::regex movedName(R"(store\.sqlite\.corrupt-\d{8}-\d{6})");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        const bool wasFolder = fs::is_directory(path_);
        const std::string before = wasFolder ? "" : ReadBytes(path_);
        errors_.clear();

        auto s = Open();
        ASSERT_EQ(errors_.size(), 1u);
        const std::vector<std::string> moved = MovedAside();
        ASSERT_FALSE(moved.empty());
        EXPECT_TRUE(std::regex_match(moved[0], movedName)) << moved[0];
        EXPECT_EQ(s->MovedAsidePath(), (dir_ / moved[0]).string());
        EXPECT_THAT(errors_[0], HasSubstr(path_));
        EXPECT_TRUE(std::regex_search(errors_[0], std::regex(c.reason))) << errors_[0];
        EXPECT_THAT(errors_[0], HasSubstr(s->MovedAsidePath()));
        if (wasFolder) {
            EXPECT_TRUE(fs::is_directory(s->MovedAsidePath()));
        } else {
            EXPECT_EQ(ReadBytes(s->MovedAsidePath()), before);  // moved, not rewritten
        }
        if (c.companions) {
            EXPECT_EQ(ReadBytes(s->MovedAsidePath() + "-wal"), "log");
            EXPECT_EQ(ReadBytes(s->MovedAsidePath() + "-shm"), "shm");
        }

        // The fresh store is empty, on disk, and keeps what is written to it.
        ASSERT_TRUE(s->IsPersistent());
        EXPECT_FALSE(s->HasKey("key1"));
        s->SetInt("Money", 10);
        s.reset();
        errors_.clear();
        s = Open();
        EXPECT_EQ(s->GetInt("Money"), 10);
        EXPECT_EQ(s->MovedAsidePath(), "");
        EXPECT_THAT(errors_, ::testing::IsEmpty());
    }
}

// An empty file is an empty database: it is used, not moved aside.
TEST_F(StoreTest, EmptyFileIsUsedAsIs) {
    WriteBytes(path_, "");
    auto s = Open();
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_THAT(errors_, ::testing::IsEmpty());
    EXPECT_TRUE(MovedAside().empty());
}

// A second damaged file in the same place never replaces the first one moved.
TEST_F(StoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    WriteBytes(path_, "first");
    Open().reset();
    WriteBytes(path_, "second");
    Open().reset();
    std::vector<std::string> moved = MovedAside();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(dir_ / moved[0]), ReadBytes(dir_ / moved[1])};
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first", "second"));
}

// When no file can be made, the game still runs on a store in memory.
TEST_F(StoreTest, UncreatableFileFallsBackToMemory) {
    WriteBytes(dir_ / "not-a-folder", "x");
    path_ = (dir_ / "not-a-folder" / "store.sqlite").string();
    auto s = Open();
    EXPECT_FALSE(s->IsPersistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr(path_));
    EXPECT_THAT(errors_[0], HasSubstr("in memory"));
    s->SetInt("Money", 5);
    s->EndFrame();
    s->Flush();
    EXPECT_EQ(s->GetInt("Money"), 5);
    EXPECT_FALSE(s->HasPendingWrites());
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / "not-a-folder"), "x");
}

// Permission cases; root ignores file permissions, so these run only as a
// user (ctest runs them as one, see StoreAsUser in CMakeLists.txt). A good
// store that cannot be read or written is never treated as damaged: it stays
// where it is, as it is, and the game runs on memory.
TEST_F(StoreTest, FilePermissionsWhenNotRoot) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    {
        auto s = Open();
        s->SetInt("Money", 9);
    }
    const std::string saved = ReadBytes(path_);
    // Read-only: the values load, changes stay in memory, the file stays.
    fs::permissions(path_, fs::perms::owner_read);
    {
        auto s = Open();
        EXPECT_EQ(s->GetInt("Money"), 9);
        EXPECT_FALSE(s->IsPersistent());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_THAT(errors_[0], HasSubstr("read-only"));
        EXPECT_TRUE(MovedAside().empty());
    }
    // Unreadable: left untouched, nothing saved, and the values are back once
    // the permissions are mended.
    fs::permissions(path_, fs::perms::none);
    errors_.clear();
    {
        auto s = Open();
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_THAT(errors_[0], HasSubstr("cannot be read: Permission denied"));
        EXPECT_THAT(errors_[0], HasSubstr("left it untouched"));
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_FALSE(s->IsPersistent());
        s->SetInt("Money", 1);
    }
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path_), saved);
    EXPECT_EQ(Open()->GetInt("Money"), 9);

    // A good store in a folder that cannot be changed: its values load, the
    // file stays as it is.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    errors_.clear();
    {
        auto s = Open();
        EXPECT_EQ(s->GetInt("Money"), 9);
        EXPECT_FALSE(s->IsPersistent());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_THAT(errors_[0], HasSubstr("cannot be written"));
        s->SetInt("Money", 2);
    }
    EXPECT_EQ(ReadBytes(path_), saved);
    fs::permissions(dir_, fs::perms::owner_all);

    // A damaged file in a folder that cannot be changed stays as it is; the
    // game runs on memory.
    WriteBytes(path_, "garbage");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    errors_.clear();
    auto s = Open();
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("could not be moved aside"));
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(ReadBytes(path_), "garbage");
    EXPECT_TRUE(MovedAside().empty());
}

// A commit that fails (here: another process holds the write lock) is logged
// once, the values stay readable, and the commit is retried each frame.
TEST_F(StoreTest, FailedCommitIsLoggedAndRetried) {
    auto s = Open();
    s->SetInt("Money", 1);
    s->EndFrame();

    RawDb other(path_);
    other.Exec("BEGIN IMMEDIATE");
    s->SetInt("Money", 2);
    s->SetString("name", "x");
    s->EndFrame();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("could not save 2 changes"));
    EXPECT_THAT(errors_[0], HasSubstr(path_));
    EXPECT_TRUE(s->HasPendingWrites());
    EXPECT_EQ(s->GetInt("Money"), 2);
    s->SetInt("later", 3);
    s->EndFrame();
    EXPECT_EQ(errors_.size(), 1u);  // not repeated every frame

    other.Exec("COMMIT");
    s->EndFrame();
    EXPECT_FALSE(s->HasPendingWrites());
    EXPECT_EQ(other.Row("Money"), "int|integer|2");
    EXPECT_EQ(other.Row("name"), "string|text|'x'");
    EXPECT_EQ(other.Row("later"), "int|integer|3");
    EXPECT_EQ(errors_.size(), 1u);
    ASSERT_FALSE(infos_.empty());
    EXPECT_THAT(infos_.back(), HasSubstr("works again"));
}

}  // namespace
}  // namespace platform
