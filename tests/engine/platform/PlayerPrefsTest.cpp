/*
 * Exercises the preference store both in memory and over its SQLite file. The fixtures give each
 * test a database path in a temporary folder and close the store before and after, because the
 * store is shared static state. Value tests run against both backings, while the file tests look
 * at the database through separate SQLite connections or reopen it to see what was really saved.
 * Locks, crashes and damaged files are produced with forked processes, raw SQL and overwritten
 * bytes. A test that forks closes the store first, then reopens it in the process that needs it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::PlayerPrefs;

// Binary mode keeps the bytes as they are, so that two reads can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The parent folder must exist already, as the stream does not create
// it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The files next to the database that Open set aside, by name.
std::vector<std::string> AsideFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
            // The match is anywhere in the name, so a write-ahead log that was moved along with
            // its database is listed as well.
            names.push_back(e.path().filename().string());
        }
    // Directory order is unspecified. Sorted, a name comes before the same name with "-wal" added,
    // so the database itself is first of the two.
    std::sort(names.begin(), names.end());
    return names;
}

// The store in a folder of its own that is removed afterwards.
class PlayerPrefsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        // The store is static and may still be open from an earlier test, so it is closed before
        // the files are touched.
        PlayerPrefs::Close();
        // The process id and the test name keep tests that run in parallel out of each other's
        // files.
        dir = fs::temp_directory_path() / ("dalgona-prefs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // A nested folder checks that Open creates the folders it needs.
        db = dir / "nested" / "prefs.db";
    }
    void TearDown() override {
        // Closing comes first: a close may still write to the database, which must not happen
        // after its folder is gone.
        PlayerPrefs::Close();
        fs::remove_all(dir);
        eng::Log::SetStderrEnabled(true);
    }
    fs::path dir;
    fs::path db;
};

// The same behaviour is expected of the in-memory store and of the file.
class PlayerPrefsValuesTest : public PlayerPrefsFileTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // The base must run first, as it closes the store and sets the path that Open needs. With
        // the parameter false nothing is opened, and the test runs on the in-memory store.
        PlayerPrefsFileTest::SetUp();
        if (GetParam()) {
            ASSERT_TRUE(PlayerPrefs::Open(db.string()));
        }
    }
};

TEST_P(PlayerPrefsValuesTest, ValuesRoundTripInTheirOwnType) {
    // The values are compared for equality, not closeness: 0.1f has no exact binary form and
    // 1e-38f is below the smallest normal float, so a detour through rounded text would show.
    const float floats[] = {
        0.5f, -0.0f, 1e-38f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(), 0.1f};
    const std::int32_t ints[] = {0, 1, -1, INT32_MIN, INT32_MAX};
    // These cover an empty string, UTF-8 text of several bytes per character, a zero byte in the
    // middle and a long value. The length 3 is given because a plain literal would end at the zero
    // byte.
    const std::string strings[] = {"", "Player", "C\xC3\xB4te d\xE2\x80\x99Ivoire", std::string("a\0b", 3),
                                   std::string(5000, 'x')};
    for (std::int32_t v : ints) {
        PlayerPrefs::SetInt("LevelNum", v);
        // The default 42 is not among the values written, so a read that fell back to it cannot
        // pass.
        EXPECT_EQ(PlayerPrefs::GetInt("LevelNum", 42), v);
    }
    for (float v : floats) {
        PlayerPrefs::SetFloat("VolumeLoop", v);
        float got = PlayerPrefs::GetFloat("VolumeLoop", 42.f);
        EXPECT_EQ(got, v);
    }
    for (const std::string& v : strings) {
        PlayerPrefs::SetString("Name", v);
        EXPECT_EQ(PlayerPrefs::GetString("Name", "default"), v);
    }
}

TEST_P(PlayerPrefsValuesTest, MissingKeysReadTheDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelNum"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("VolumeLoop"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("VolumeLoop", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Name", "Player"), "Player");
    // A missing key is not created by reading it.
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelNum"));
}

TEST_P(PlayerPrefsValuesTest, AKeyOfAnotherTypeReadsTheDefault) {
    PlayerPrefs::SetInt("K", 5);
    // The integer 5 is not converted to 5.0 or "5": a read of another type acts as if the key were
    // missing, although HasKey still finds it.
    EXPECT_EQ(PlayerPrefs::GetFloat("K", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("K", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("K"));

    // Writing another type replaces the value and its type.
    PlayerPrefs::SetString("K", "7");
    // The text "7" could be parsed as a number, yet the integer read must give its default 9.
    EXPECT_EQ(PlayerPrefs::GetInt("K", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("K"), "7");
    PlayerPrefs::SetFloat("K", 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("K", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("K"), 1.5f);
}

TEST_P(PlayerPrefsValuesTest, DeleteRemovesKeys) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetFloat("B", 2.f);
    PlayerPrefs::SetString("C", "3");
    PlayerPrefs::DeleteKey("A");
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_EQ(PlayerPrefs::GetInt("A", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));
    // Deleting a key that does not exist is allowed and must not disturb the calls that follow.
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
}

TEST_P(PlayerPrefsValuesTest, AllEntriesAndJsonKeepTypes) {
    PlayerPrefs::SetString("Name", "Mi\xC3\xB1o");
    PlayerPrefs::SetInt("LevelNum", 3);
    PlayerPrefs::SetFloat("VolumeLoop", 0.1f);
    auto entries = PlayerPrefs::AllEntries();
    ASSERT_EQ(entries.size(), 3u);
    // The entries come back sorted by key and not in the order written: Name was set first, but
    // LevelNum is listed before it.
    EXPECT_EQ(entries[0].key, "LevelNum");
    EXPECT_EQ(std::get<std::int32_t>(entries[0].value), 3);
    EXPECT_EQ(entries[1].key, "Name");
    EXPECT_EQ(std::get<std::string>(entries[1].value), "Mi\xC3\xB1o");
    EXPECT_EQ(std::get<float>(entries[2].value), 0.1f);
    // The float must be printed in its own shortest form. Widened to double first, 0.1f would
    // appear as 0.10000000149011612.
    EXPECT_EQ(PlayerPrefs::ToJson().dump(), "{\"LevelNum\":3,\"Name\":\"Mi\xC3\xB1o\",\"VolumeLoop\":0.1}");
}

INSTANTIATE_TEST_SUITE_P(Backing, PlayerPrefsValuesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_F(PlayerPrefsFileTest, ReopenKeepsValuesAndCloseFallsBackToMemory) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::CurrentPath(), db.string());
    PlayerPrefs::SetInt("LevelNum", 12);
    PlayerPrefs::SetFloat("VolumeOneShot", 0.25f);
    PlayerPrefs::SetString("Name", "Kim");
    PlayerPrefs::Close();

    EXPECT_TRUE(PlayerPrefs::CurrentPath().empty());
    // Values from the file do not carry over into the in-memory store that takes its place.
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelNum"));
    PlayerPrefs::SetInt("LevelNum", 99);  // in memory: must not reach the file

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    // The 12 comes from the file, which also shows that the 99 set while the store was closed was
    // dropped and not merged on opening.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("VolumeOneShot"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Kim");
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_TRUE(AsideFiles(db.parent_path()).empty());
}

TEST_F(PlayerPrefsFileTest, WritesAreVisibleToAnotherConnectionAtOnce) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("LevelNum", 4);
    sqlite3* other = nullptr;
    // A second connection sees only committed data, so finding the row proves that SetInt had
    // committed by the time it returned. The store stays open, so Close cannot be what saved it.
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT ival FROM prefs WHERE key = 'LevelNum'", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 4);
    sqlite3_finalize(s);
    sqlite3_close(other);
}

// What another connection reads of an integer key; nullopt when the key is not there.
std::optional<int> StoredInt(const fs::path& db, const char* key) {
    // The key is pasted into the SQL as it stands, so it must not contain a single quote. A failed
    // open or query also gives nullopt, the same as a missing key.
    sqlite3* other = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(db.c_str(), &other, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = std::string("SELECT ival FROM prefs WHERE key = '") + key + "'";
        if (sqlite3_prepare_v2(other, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int(s, 0);
        // Finalizing a null statement does nothing, so this is fine when the prepare failed.
        sqlite3_finalize(s);
    }
    sqlite3_close(other);
    return value;
}

TEST_F(PlayerPrefsFileTest, AWriteGroupCommitsWhenTheOutermostGroupEnds) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("Day", 1);
    {
        PlayerPrefs::WriteGroup group;
        PlayerPrefs::SetInt("Day", 2);
        {
            // The end of the inner group must not commit: Hour is still unseen by the other
            // connection after this block.
            PlayerPrefs::WriteGroup inner;
            PlayerPrefs::SetInt("Hour", 7);
            PlayerPrefs::DeleteKey("Gone");
        }
        EXPECT_EQ(PlayerPrefs::GetInt("Day"), 2) << "reads see the group's writes at once";
        EXPECT_EQ(StoredInt(db, "Day"), 1) << "nothing is committed before the outermost group ends";
        EXPECT_EQ(StoredInt(db, "Hour"), std::nullopt);
    }
    EXPECT_EQ(StoredInt(db, "Day"), 2);
    EXPECT_EQ(StoredInt(db, "Hour"), 7);

    {
        PlayerPrefs::WriteGroup group;
        PlayerPrefs::SetInt("Day", 3);
        // The group object outlives the connection here. Its destructor then runs on a closed
        // store and has to cope with that.
        PlayerPrefs::Close();
    }
    EXPECT_EQ(StoredInt(db, "Day"), 3) << "closing inside a group keeps what it wrote";
    {
        PlayerPrefs::WriteGroup group;  // in memory: nothing to commit
        PlayerPrefs::SetInt("Day", 4);
    }
    // The 4 lives only in memory, as the store was closed above, and the file keeps the 3.
    EXPECT_EQ(PlayerPrefs::GetInt("Day"), 4);
    EXPECT_EQ(StoredInt(db, "Day"), 3);
}

// A process that dies inside a group leaves none of the group's values; once the group has ended
// all of them are kept.
TEST_F(PlayerPrefsFileTest, AWriteGroupIsKeptWholeOrNotAtAll) {
    fs::create_directories(db.parent_path());
    // The unfinished group has to come first: both passes use the same file, and the values kept
    // by the finished one would still be there for the other.
    for (const bool endTheGroup : {false, true}) {
        SCOPED_TRACE(endTheGroup ? "group ended" : "died inside the group");
        PlayerPrefs::Close();  // the child must not inherit an open connection
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!PlayerPrefs::Open(db.string())) _exit(3);
            {
                PlayerPrefs::WriteGroup group;
                PlayerPrefs::SetInt("Year", 2031);
                PlayerPrefs::SetInt("Month", 5);
                // _exit runs no destructors, so the group is never ended, just as in a crash.
                if (!endTheGroup) _exit(0);
            }
            // The store is not closed here either, so what the parent finds was saved by the end
            // of the group and not by Close.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(db.string()));
        EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
        // Both keys must agree with the flag: finding only one of them would mean the group had
        // been split.
        EXPECT_EQ(PlayerPrefs::HasKey("Year"), endTheGroup);
        EXPECT_EQ(PlayerPrefs::HasKey("Month"), endTheGroup);
    }
}

TEST_F(PlayerPrefsFileTest, AnUnusablePathKeepsTheStoreInMemory) {
    fs::create_directories(dir);
    // A plain file stands where a folder is needed, so the path cannot be created whatever the
    // permissions are.
    WriteBytes(dir / "file", "x");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open((dir / "file" / "prefs.db").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "file").string()));
    PlayerPrefs::SetInt("LevelNum", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 2);
}

// Another process holds the write lock: writes go on at once in memory, one line says so, and the
// values reach the file with the first write after the lock is released.
TEST_F(PlayerPrefsFileTest, ALockHeldByAnotherProcessNeitherBlocksNorLosesWrites) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("LevelNum", 1);
    PlayerPrefs::Close();  // the child must not inherit an open connection
    int locked[2], release[2];
    // One pipe tells the parent that the lock is held, the other tells the child to let go. The
    // test thus needs no sleeps to get the order right.
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(locked[0]);
        close(release[1]);
        sqlite3* h = nullptr;
        // The parent opens the store meanwhile: wait out its brief lock instead of failing at once.
        if (sqlite3_open(db.c_str(), &h) != SQLITE_OK || sqlite3_busy_timeout(h, 5000) != SQLITE_OK ||
            sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        char c = 1;
        // The child blocks in the read until the parent sends a byte. Should the parent die, the
        // read returns 0 and the child exits instead of holding the lock on.
        if (write(locked[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(4);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        _exit(0);
    }
    // Only the child writes "locked" and reads "release": a child that gave up ends the read below.
    close(locked[1]);
    close(release[0]);
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    char c = 0;
    ASSERT_EQ(read(locked[0], &c, 1), 1) << "the other process could not take the lock";
    {
        LogCapture log;
        // Two plain writes and one in a group all meet the lock. They must be readable at once and
        // together give a single log line, not one each.
        PlayerPrefs::SetInt("LevelNum", 2);
        PlayerPrefs::SetString("Name", "Mi");
        {
            PlayerPrefs::WriteGroup group;
            PlayerPrefs::SetFloat("Volume", 0.5f);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 2);
        EXPECT_EQ(PlayerPrefs::GetString("Name"), "Mi");
        EXPECT_EQ(log.Lines().size(), 1u) << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_TRUE(log.Contains("kept in memory"));
    }
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child to exit makes sure the lock is gone before the next write.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // This write concerns another key, yet it has to bring LevelNum, Name and Volume to the file
    // along with Day.
    PlayerPrefs::SetInt("Day", 3);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Mi");
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("Day"), 3);
    for (int fd : {locked[0], release[1]}) close(fd);
}

// A store that cannot be opened for writing (its write-ahead log cannot be made, as in a read-only
// folder; permissions do not stop the root user the tests may run as) keeps the saved progress.
TEST_F(PlayerPrefsFileTest, AStoreThatCannotBeWrittenIsStillRead) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("LevelNum", 7);
    PlayerPrefs::Close();
    // A folder that occupies the log's name keeps SQLite from creating the file there.
    fs::create_directories(db.string() + "-wal");
    LogCapture log;
    // Open reports false because it cannot write, but the saved values are loaded all the same.
    EXPECT_FALSE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 7);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be written"));
    PlayerPrefs::SetInt("LevelNum", 8);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 8);
    // The store is closed while the folder still blocks writing. Close makes a last attempt to
    // save, so removing the folder first would let the 8 reach the file.
    PlayerPrefs::Close();
    fs::remove_all(db.string() + "-wal");
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 7);  // the file was left as it was
}

// The values a store could not take reach the file without another write: RetryWrites tries again
// 1 s after the failure, then 2 s after that, and Close tries once more.
struct RetryCase {
    const char* name;
    bool readOnlyAtOpen;  // the store can only be read from the start, else another connection locks it
    bool lastTryAtClose;  // lifted just before quitting, else while the frame loop still retries
};

class PlayerPrefsRetryTest : public PlayerPrefsFileTest, public ::testing::WithParamInterface<RetryCase> {
  protected:
    // The values in the file as another connection reads them.
    std::pair<int, std::string> FileValues() {
        sqlite3* h = nullptr;
        // The pair stays at -1 and an empty string when nothing can be read, which matches none of
        // the expected values.
        std::pair<int, std::string> out{-1, ""};
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(
                    h, "SELECT ival, sval FROM prefs WHERE key IN ('LevelNum', 'Name') ORDER BY key", -1, &s,
                    nullptr) == SQLITE_OK) {
                // ORDER BY key puts LevelNum before Name, so the first row gives the number and
                // the second the text. Both keys have to exist for this to hold.
                if (sqlite3_step(s) == SQLITE_ROW) out.first = sqlite3_column_int(s, 0);
                if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 1))
                    out.second = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(h);
        return out;
    }
};

TEST_P(PlayerPrefsRetryTest, ValuesKeptInMemoryReachTheFileOnceItCanBeWritten) {
    const RetryCase& c = GetParam();
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    PlayerPrefs::SetInt("LevelNum", 1);
    PlayerPrefs::SetString("Name", "Player");
    // Used only in the locked cases, where it is a second connection in this same process. In the
    // read-only cases it stays null.
    sqlite3* locker = nullptr;
    const std::string wal = db.string() + "-wal";
    LogCapture log;
    if (c.readOnlyAtOpen) {
        // The store has to be closed first, since the blocked log matters when the file is opened
        // again.
        PlayerPrefs::Close();
        fs::create_directories(wal);  // no write-ahead log can be made: the store opens for reading only
        ASSERT_FALSE(PlayerPrefs::Open(db.string()));
    } else {
        ASSERT_EQ(sqlite3_open(db.c_str(), &locker), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // From here on memory holds 5 and "Mi" while the file still holds 1 and "Player".
    PlayerPrefs::SetInt("LevelNum", 5);
    PlayerPrefs::SetString("Name", "Mi");
    PlayerPrefs::RetryWrites(100.0);  // the first retry is due a second later
    PlayerPrefs::RetryWrites(100.5);
    PlayerPrefs::RetryWrites(101.0);  // fails: the next one is 2 s later
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 5);

    if (c.readOnlyAtOpen) {
        fs::remove_all(wal);
    } else {
        ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(locker);
    }
    if (c.lastTryAtClose) {
        // The next retry is not due before 103.0, so Close has to try without regard to the
        // schedule.
        PlayerPrefs::Close();
    } else {
        // The attempt at 101.0 failed and the wait doubled to 2 s, which makes the next one due at
        // 103.0. At 102.5 the file could be written already but must still hold the old values.
        PlayerPrefs::RetryWrites(102.5);
        EXPECT_EQ(FileValues(), std::make_pair(1, std::string("Player"))) << "retried before it was due";
        PlayerPrefs::RetryWrites(103.0);
    }
    EXPECT_EQ(FileValues(), std::make_pair(5, std::string("Mi")));
    size_t warnings = 0;
    // Counts the lines of level Warning and above, over the first failure, the failed retry and
    // the later success.
    for (const auto& line : log.Lines()) warnings += line.level >= LogLevel::Warning;
    EXPECT_EQ(warnings, 1u) << "one failure, one line";

    // Written for good: the next session reads them.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "Mi");
}

// Two causes of failure are combined with two moments of recovery: during the retries and just
// before closing.
INSTANTIATE_TEST_SUITE_P(Stores, PlayerPrefsRetryTest,
                         ::testing::Values(RetryCase{"LockReleased", false, false},
                                           RetryCase{"LockReleasedBeforeQuit", false, true},
                                           RetryCase{"ReadOnlyStoreBecomesWritable", true, false},
                                           RetryCase{"ReadOnlyStoreWritableBeforeQuit", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case leaves a file at the database path that is not a usable store.
struct BadFile {
    const char* name;
    // Called with the database path once its parent folder exists. It must leave a file there that
    // Open is expected to reject.
    void (*make)(const fs::path& db);
};

void MakeGarbage(const fs::path& db) {
    WriteBytes(db, "this is not a database, just some text the user left here\n");
    // The log beside the database lets the test check that both files are moved together.
    WriteBytes(db.string() + "-wal", "stale log");
}

// A sound SQLite file that belongs to something else: it opens without error but has no prefs
// table.
void MakeForeignDatabase(const fs::path& db) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_exec(h, "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

void MakeWrongColumns(const fs::path& db) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_exec(h,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
                 "PRAGMA application_id = 1147235431; PRAGMA user_version = 1;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

void MakeDamagedPages(const fs::path& db) {
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    // 400 values of 200 bytes are about 80,000 bytes, or some 20 pages of 4096, well above the
    // four that are checked for below.
    for (int i = 0; i < 400; ++i)
        PlayerPrefs::SetString("K" + std::to_string(i), std::string(200, 'a' + i % 26));
    PlayerPrefs::Close();  // the last connection folds the WAL back into the file
    std::string bytes = ReadBytes(db);
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Overwrites bytes 8192 to 12287, the third page of 4096 bytes. The first page with the file
    // header stays intact, so the file still looks like a database and the damage lies deeper.
    std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xA5');
    WriteBytes(db, bytes);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class PlayerPrefsBadFileTest : public PlayerPrefsFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PlayerPrefsBadFileTest, IsLoggedKeptAsideAndReplacedByAnEmptyStore) {
    fs::create_directories(db.parent_path());
    GetParam().make(db);
    // A failed ASSERT inside make returns only from make, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    // Read before Open, which moves this file away and puts a new one in its place.
    const std::string original = ReadBytes(db);
    const bool hadWal = fs::exists(db.string() + "-wal");

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, db.string())) << "the error names the file";

    auto aside = AsideFiles(db.parent_path());
    ASSERT_FALSE(aside.empty());
    // The list is sorted, so the first name is the database and not its log.
    EXPECT_TRUE(aside[0].rfind("prefs.db.corrupt-", 0) == 0) << aside[0];
    // The length stands in for the form of the time stamp: 17 characters up to the dash and 15 for
    // date and time, 32 in all. It also shows that no suffix follows.
    EXPECT_EQ(aside[0].size(), std::string("prefs.db.corrupt-YYYYMMDD-HHMMSS").size()) << aside[0];
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content.
    EXPECT_TRUE(ReadBytes(db.parent_path() / aside[0]) == original) << "the bad file is kept as it was";
    if (hadWal) {
        // The log must carry the same stamped name as its database, as SQLite pairs the two by
        // name.
        EXPECT_TRUE(fs::exists(db.parent_path() / (aside[0] + "-wal")));
    }

    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
    // The replacement must be a working store on disk and not just an empty one in memory, hence
    // the write, close and reopen.
    PlayerPrefs::SetInt("LevelNum", 3);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerPrefsBadFileTest,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage},
                                           BadFile{"ForeignDatabase", MakeForeignDatabase},
                                           BadFile{"WrongColumns", MakeWrongColumns},
                                           BadFile{"DamagedPages", MakeDamagedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsFileTest, AnEmptyFileBecomesAStoreWithoutComplaint) {
    fs::create_directories(db.parent_path());
    // SQLite takes a file of zero bytes for a new, empty database, so this is no damage and
    // nothing is set aside.
    WriteBytes(db, "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(db.string()));
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_TRUE(AsideFiles(db.parent_path()).empty());
    PlayerPrefs::SetInt("LevelNum", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 1);
}

std::string IntegrityOf(const fs::path& db) {
    sqlite3* h = nullptr;
    std::string verdict = "cannot open";
    // Opened for writing because the first connection after a kill may have to recover the
    // write-ahead log.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            verdict = sqlite3_errmsg(h);
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return verdict;
}

// Writes iteration after iteration until killed; reports each finished iteration through the pipe.
[[noreturn]] void WriterChild(const std::string& db, int reportFd) {
    if (!PlayerPrefs::Open(db)) _exit(3);
    // Iteration n of a previous child may be half written: redo it, so I, F and S stay one step apart at
    // most.
    for (std::int32_t n = std::max(PlayerPrefs::GetInt("I", 0), 1);; ++n) {
        PlayerPrefs::SetInt("I", n);
        // Halves are exact in a float at these sizes, so the reader can double F to get the
        // iteration back.
        PlayerPrefs::SetFloat("F", float(n) * 0.5f);
        PlayerPrefs::SetString("S", "v" + std::to_string(n));
        // The report follows the three writes, so a number in the pipe means that its iteration
        // was completely saved.
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST_F(PlayerPrefsFileTest, AKilledWriterNeverLosesACommittedValue) {
    const unsigned seed = std::random_device{}();
    // The seed is shown with a failure so that the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(1, 15);
    fs::create_directories(db.parent_path());

    std::int32_t prevI = 0;  // I after the previous kill
    std::int32_t prevS = 0;  // the iteration whose three values were all committed
    int totalReported = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayerPrefs::Close();  // the child must not inherit an open connection
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(db.string(), fds[1]);
        }
        // The parent must drop its copy of the write end, otherwise the read loop below would
        // never reach the end of the pipe.
        close(fds[1]);
        // The random delay of 1 to 15 ms lets the kill land at different points of an iteration.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that gave up with code 3 or 4 counts as exited and not as signalled, so its own
        // errors are not taken for a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own, status " << status;

        bool reported = false;
        std::int32_t last = 0, n = 0;
        // What the child wrote before it died stays in the pipe. The last number read is the
        // newest iteration known to be finished.
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            reported = true;
            last = n;
            ++totalReported;
        }
        close(fds[0]);

        // Checked before Open, which would move a damaged file aside and hide the damage behind an
        // empty store.
        ASSERT_EQ(IntegrityOf(db), "ok");
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(db.string()));
        ASSERT_FALSE(log.Contains(LogLevel::Error, "")) << log.Lines()[0].text;

        const std::int32_t i = PlayerPrefs::GetInt("I", 0);
        const float f = PlayerPrefs::GetFloat("F", 0.f);
        const std::string s = PlayerPrefs::GetString("S", "");
        const std::int32_t lo = reported ? last : prevI;
        const std::int32_t hi = reported ? last + 1 : std::max(prevI, 1);
        EXPECT_GE(i, lo);
        EXPECT_LE(i, hi);

        // The cast drops any fraction, and the check that follows converts back to make sure there
        // was none. An F of 3.5 gives iteration 7.
        const std::int32_t iterF = std::int32_t(f * 2.f);
        ASSERT_EQ(float(iterF) * 0.5f, f) << "F is no value an iteration wrote";
        std::int32_t iterS = 0;
        if (!s.empty()) {
            ASSERT_EQ(s[0], 'v') << s;
            iterS = std::stoi(s.substr(1));
            ASSERT_EQ(s, "v" + std::to_string(iterS)) << "S is no value an iteration wrote";
        }
        // Within an iteration I is written first, then F, then S.
        EXPECT_LE(iterF, i);
        EXPECT_GE(iterF, i - 1);
        EXPECT_LE(iterS, iterF);
        EXPECT_GE(iterS, i - 1);
        // The reported iteration is the floor for S, the last of the three to be written. Without
        // a report S must at least not fall behind the round before.
        EXPECT_GE(iterS, reported ? last : prevS) << "a finished iteration was lost";
        // Later rounds build on this file and these values, so one failure would set off many
        // more.
        if (HasFailure()) return;
        prevI = i;
        prevS = iterS;
    }
    PlayerPrefs::Close();
    // Without any finished write the test proves nothing.
    EXPECT_GT(totalReported, 0);
    // None of the kills may have made Open treat the store as corrupt and start a new one.
    EXPECT_TRUE(AsideFiles(db.parent_path()).empty());
}

}  // namespace
