#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>

#include "engine/Application.h"
#include "engine/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// 'Dalg' in the database header, so a foreign SQLite file is never mistaken for ours.
constexpr int kApplicationId = 0x44616c67;
constexpr int kSchemaVersion = 1;

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// STRICT makes SQLite enforce the column types; WITHOUT ROWID keeps the table the only schema object.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " ival INTEGER,"
    " fval REAL,"
    " sval TEXT"
    ") STRICT, WITHOUT ROWID";

struct Column {
    const char* name;
    const char* type;
    int notNull;
    int pk;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1, 1},  {"kind", "INTEGER", 1, 0}, {"ival", "INTEGER", 0, 0},
    {"fval", "REAL", 0, 0}, {"sval", "TEXT", 0, 0},
};

enum class OpenResult { Ok, NotAStore, Unusable };

// Seconds from a failed write to its first retry; each failed retry doubles the wait up to the last.
constexpr double kFirstRetry = 1.0;
constexpr double kLastRetry = 16.0;

// Resets a cached statement when the call that used it returns, whichever way it returns.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* s) : stmt(s) {}
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* stmt;
};

void BindKey(sqlite3_stmt* s, int index, std::string_view key) {
    // A null pointer would bind SQL NULL; an empty key is still a key.
    sqlite3_bind_text(s, index, key.data() ? key.data() : "", int(key.size()), SQLITE_STATIC);
}

using Value = decltype(PrefEntry::value);
static_assert(std::is_same_v<std::variant_alternative_t<kInt, Value>, std::int32_t> &&
                  std::is_same_v<std::variant_alternative_t<kFloat, Value>, float> &&
                  std::is_same_v<std::variant_alternative_t<kString, Value>, std::string>,
              "the kind column stores the variant's index");

// Reads are served from a mirror of the table: this SQLite build has no lookaside allocator, so every
// statement step would reach malloc, and the game reads preferences in its frame loop. Writes go to the
// database first, each its own transaction, and the mirror follows.
struct Store {
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value, std::less<>> mirror;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* all = nullptr;
    int groupDepth = 0;  // WriteGroups alive
    // Keys whose value (or removal) is newer in the mirror than in the file: their write failed
    // (another process held the lock, the disk was full, the store could only be read) and is tried
    // again with the next write and by RetryWrites.
    std::set<std::string, std::less<>> pending;
    bool failureReported = false;  // one line per run of failures, not one per write
    // The path of a store that could only be opened for reading: a retry opens it for writing.
    std::string readOnlyPath;
    // When RetryWrites next tries the pending values (its clock); unset: a second after the next call.
    std::optional<double> nextRetry;
    double retryWait = kFirstRetry;

    ~Store() { Shut(); }

    void Shut() {
        // Closed inside a WriteGroup: what the group wrote so far is kept.
        if (db && !sqlite3_get_autocommit(db)) {
            std::string error;
            if (!Exec("COMMIT", error))
                Log::Error("PlayerPrefs: a group of writes failed to commit (" + error + ")");
        }
        for (sqlite3_stmt** s : {&set, &del, &delAll, &all}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
        mirror.clear();
        pending.clear();
        failureReported = false;
        readOnlyPath.clear();
        nextRetry.reset();
        retryWait = kFirstRetry;
    }

    // Says once that writes fail, until one succeeds again.
    void ReportWriteFailure(std::string_view what) {
        if (failureReported) return;
        failureReported = true;
        Log::Warning("PlayerPrefs: cannot write to " + path + " (" + std::string(what) +
                     "); values are kept in memory and written when the store can be written again");
    }

    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }

    // Runs a one-row pragma and gives back its first column as an integer.
    bool PragmaInt(const char* sql, long long& out) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
        bool ok = sqlite3_step(s) == SQLITE_ROW;
        if (ok) out = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return ok;
    }

    bool Prepare(std::string& error) {
        struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } const statements[] = {
            {&set,
             "INSERT INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
             "fval = excluded.fval, sval = excluded.sval"},
            {&del, "DELETE FROM prefs WHERE key = ?1"},
            {&delAll, "DELETE FROM prefs"},
            {&all, "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key"},
        };
        for (auto& st : statements) {
            if (sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.stmt, nullptr) !=
                SQLITE_OK) {
                error = sqlite3_errmsg(db);
                return false;
            }
        }
        return true;
    }

    bool CreateSchema(std::string& error) {
        std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                          "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if (Exec(sql.c_str(), error)) return true;
        std::string ignored;
        Exec("ROLLBACK", ignored);
        return false;
    }

    // The schema must be exactly ours: one table with our columns, our id and version.
    bool SchemaMatches(std::string& why) {
        long long appId = 0, version = 0;
        if (!PragmaInt("PRAGMA application_id", appId) || appId != kApplicationId) {
            why = "foreign application id";
            return false;
        }
        if (!PragmaInt("PRAGMA user_version", version) || version != kSchemaVersion) {
            why = "unknown schema version " + std::to_string(version);
            return false;
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                               &s, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return false;
        }
        size_t n = 0;
        bool same = true;
        while (sqlite3_step(s) == SQLITE_ROW) {
            if (n >= std::size(kColumns)) {
                same = false;
                break;
            }
            const Column& c = kColumns[n++];
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(s, i);
                return std::string_view(t ? reinterpret_cast<const char*>(t) : "");
            };
            same = same && text(0) == c.name && text(1) == c.type && sqlite3_column_int(s, 2) == c.notNull &&
                   sqlite3_column_int(s, 3) == c.pk;
        }
        sqlite3_finalize(s);
        if (!same || n != std::size(kColumns)) {
            why = "unexpected columns in table prefs";
            return false;
        }
        return true;
    }

    // On NotAStore the connection is left open: closing it would delete a WAL file SQLite could not use,
    // and the caller wants to keep that file aside with the database.
    // busyMs is how long opening may wait for another process's lock.
    OpenResult OpenFile(const std::string& file, std::string& why, int busyMs = 2000) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            Shut();
            return OpenResult::Unusable;
        }
        sqlite3_extended_result_codes(db, 1);
        // A second instance of the game may hold the write lock for a moment.
        sqlite3_busy_timeout(db, busyMs);

        // The first read of the file tells garbage (NOTADB) and damage (CORRUPT) from plain I/O trouble.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(check, 0);
                verdict = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
        sqlite3_finalize(check);
        int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            return OpenResult::NotAStore;
        }
        if (rc != SQLITE_OK) {
            Shut();
            return OpenResult::Unusable;
        }
        if (verdict != "ok") {
            why = "integrity check failed: " + verdict;
            return OpenResult::NotAStore;
        }

        long long objects = 0;
        if (!PragmaInt("SELECT count(*) FROM sqlite_schema", objects)) {
            why = sqlite3_errmsg(db);
            Shut();
            return OpenResult::Unusable;
        }
        // Only a file known to be ours is touched: switching to WAL rewrites the header of a foreign one.
        if (objects != 0 && (objects != 1 || !SchemaMatches(why))) {
            if (why.empty()) why = "unexpected schema objects";
            return OpenResult::NotAStore;
        }
        // WAL with synchronous=FULL makes every committed Set survive a crash or power loss.
        sqlite3_stmt* mode = nullptr;
        std::string journal;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(mode, 0);
            journal = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(mode);
        if (journal != "wal")
            Log::Warning("PlayerPrefs: " + file + " cannot use a write-ahead log (journal mode '" + journal +
                         "'); writes stay durable but slower.");
        if (!Exec("PRAGMA synchronous = FULL", why)) {
            Shut();
            return OpenResult::Unusable;
        }

        if (objects == 0) {
            if (!CreateSchema(why)) {
                Shut();
                return OpenResult::Unusable;
            }
        }
        if (!Prepare(why) || !Load(why)) {
            Shut();
            return OpenResult::Unusable;
        }
        path = file;
        sqlite3_busy_timeout(db, 0);
        return OpenResult::Ok;
    }

    // Reads a store that cannot be opened for writing into the mirror and closes it again; the file
    // is opened immutable, so nothing (not even a lock or a write-ahead log) is written beside it.
    bool ReadOnly(const std::string& file) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return false;
        std::string uri = "file:";
        for (char c : file) {
            if (c == '%')
                uri += "%25";
            else if (c == '?')
                uri += "%3f";
            else if (c == '#')
                uri += "%23";
            else
                uri += c;
        }
        uri += "?immutable=1";
        std::string why;
        bool ok =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key", -1, &all,
                               nullptr) == SQLITE_OK &&
            Load(why);
        std::map<std::string, Value, std::less<>> kept;
        if (ok) kept.swap(mirror);
        Shut();
        mirror.swap(kept);
        return ok;
    }

    bool Load(std::string& why) {
        StatementUse use(all);
        int rc;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                            size_t(sqlite3_column_bytes(all, 0)));
            Value value;
            switch (sqlite3_column_int(all, 1)) {
                case kInt:
                    value = std::int32_t(sqlite3_column_int64(all, 2));
                    break;
                case kFloat:
                    value = float(sqlite3_column_double(all, 3));
                    break;
                default: {
                    const unsigned char* t = sqlite3_column_text(all, 4);
                    value = t ? std::string(reinterpret_cast<const char*>(t),
                                            size_t(sqlite3_column_bytes(all, 4)))
                              : std::string();
                }
            }
            mirror.insert_or_assign(std::move(key), std::move(value));
        }
        if (rc == SQLITE_DONE) return true;
        why = sqlite3_errmsg(db);
        return false;
    }

    // Writes one key's mirrored value to the file; false when the file cannot take it now.
    bool WriteRow(const std::string& key, const Value& value) {
        StatementUse use(set);
        BindKey(set, 1, key);
        sqlite3_bind_int(set, 2, int(value.index()));
        if (auto* i = std::get_if<std::int32_t>(&value)) sqlite3_bind_int(set, 3, *i);
        // SQLite turns NaN into NULL, which reads back as 0 after a restart.
        if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(set, 4, *f);
        if (auto* t = std::get_if<std::string>(&value))
            sqlite3_bind_text(set, 5, t->data(), int(t->size()), SQLITE_STATIC);
        const int rc = sqlite3_step(set);
        if (rc == SQLITE_DONE) return true;
        ReportWriteFailure(sqlite3_errmsg(db));
        return false;
    }

    // Removes one key's row; false when the file cannot take it now.
    bool DeleteRow(const std::string& key) {
        StatementUse use(del);
        BindKey(del, 1, key);
        if (sqlite3_step(del) == SQLITE_DONE) return true;
        ReportWriteFailure(sqlite3_errmsg(db));
        return false;
    }

    // Writes (or removes) every pending key's row; false at the first the file cannot take, the
    // rest kept for later.
    bool FlushPending() {
        for (auto p = pending.begin(); p != pending.end();) {
            auto m = mirror.find(*p);
            if (m != mirror.end() ? !WriteRow(m->first, m->second) : !DeleteRow(*p)) return false;
            p = pending.erase(p);
        }
        failureReported = false;
        nextRetry.reset();
        retryWait = kFirstRetry;
        return true;
    }

    // Marks a key's change for the file and writes what is pending, when there is a file to write.
    // With nothing pending the key is written directly, so a write in steady play adds no node to the
    // set.
    void Changed(const std::string& key) {
        if (!db && readOnlyPath.empty()) return;  // a store in memory only
        if (db && pending.empty()) {
            auto m = mirror.find(key);
            if (m != mirror.end() ? WriteRow(m->first, m->second) : DeleteRow(key)) {
                failureReported = false;
                return;
            }
            pending.insert(key);  // the failure is reported; the frame loop tries again
            return;
        }
        pending.insert(key);
        if (db) FlushPending();
    }

    // The mirror takes the value at once, so the running session sees it whatever the file does; the
    // file gets it, and any earlier values it could not take, unless it is locked or full. The busy
    // timeout is zero after opening: a frame never waits for another process's lock.
    void Write(std::string_view key, Value value) {
        auto it = mirror.find(key);
        if (it != mirror.end())
            it->second = std::move(value);
        else
            it = mirror.emplace(std::string(key), std::move(value)).first;
        Changed(it->first);
    }

    // A string that replaces a string is copied into the mirror's own buffer, which keeps its room:
    // a value rewritten as it grows (a list of drawn entries) stops allocating once the room is there.
    void WriteString(std::string_view key, std::string_view value) {
        auto it = mirror.find(key);
        std::string* held = it == mirror.end() ? nullptr : std::get_if<std::string>(&it->second);
        if (!held) return Write(key, std::string(value));
        held->assign(value);
        Changed(it->first);
    }

    // The store could only be read when it was opened: opens it for writing, keeping this run's values
    // over the file's. False, with everything as it was, while it still cannot be written.
    bool Reopen() {
        auto keptMirror = std::move(mirror);
        auto keptPending = std::move(pending);
        const std::string file = readOnlyPath;
        const std::optional<double> keptRetry = nextRetry;
        const double keptWait = retryWait;
        mirror.clear();
        std::string why;
        const OpenResult result = OpenFile(file, why, 0);
        if (result != OpenResult::Ok) Shut();
        mirror = std::move(keptMirror);
        pending = std::move(keptPending);
        if (result != OpenResult::Ok) {
            readOnlyPath = file;
            nextRetry = keptRetry;
            retryWait = keptWait;
            failureReported = true;  // said when the store was opened
            return false;
        }
        Log::Info("PlayerPrefs: " + file + " can be written again; this run's changes are saved");
        return true;
    }

    // One try at the pending values, opening a store that could only be read; true when none is left.
    bool TryPending() {
        if (pending.empty()) return true;
        if (!db && (readOnlyPath.empty() || !Reopen())) return false;
        return FlushPending();
    }

    void Retry(double now) {
        if (pending.empty()) return;
        if (!nextRetry) {
            nextRetry = now + retryWait;
            return;
        }
        if (now < *nextRetry || TryPending()) return;
        retryWait = std::min(retryWait * 2, kLastRetry);
        nextRetry = now + retryWait;
    }

    template <class T>
    const T* Find(std::string_view key) const {
        auto it = mirror.find(key);
        return it == mirror.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

Store store;

std::string CorruptStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the database and its WAL/SHM companions aside, keeping SQLite's naming so the kept copy opens.
bool MoveAside(const std::string& file, std::string& aside, std::string& error) {
    std::string base = file + ".corrupt-" + CorruptStamp();
    aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(file + suffix, ec)) continue;
        fs::rename(file + suffix, aside + suffix, ec);
        if (ec) {
            // Left in place, a stale WAL would be replayed into the fresh store.
            fs::remove(file + suffix, ec);
        }
    }
    return true;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dbPath) {
    store.Shut();
    std::error_code ec;
    fs::path parent = fs::path(dbPath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot create the folder of " + dbPath + ": " + ec.message() +
                   "; preferences are kept in memory only.");
        return false;
    }
    std::string why;
    OpenResult result = store.OpenFile(dbPath, why);
    if (result == OpenResult::NotAStore) {
        std::string aside, error;
        bool moved = MoveAside(dbPath, aside, error);
        store.Shut();
        if (!moved) {
            Log::Error("PlayerPrefs: " + dbPath + " is not a readable preference store (" + why +
                       ") and cannot be moved aside (" + error + "); preferences are kept in memory only.");
            return false;
        }
        Log::Error("PlayerPrefs: " + dbPath + " is not a readable preference store (" + why + "); kept as " +
                   aside + ", starting with an empty store.");
        why.clear();
        result = store.OpenFile(dbPath, why);
    }
    if (result != OpenResult::Ok) {
        store.Shut();
        // A store that cannot be written (a read-only folder, a full disk) still holds the progress.
        if (store.ReadOnly(dbPath)) {
            Log::Warning("PlayerPrefs: " + dbPath + " cannot be written (" + why +
                         "); its values are read, and changes are kept in memory until it can be.");
            store.readOnlyPath = dbPath;
            return false;
        }
        Log::Error("PlayerPrefs: cannot open " + dbPath + ": " + why +
                   "; preferences are kept in memory only.");
        return false;
    }
    return true;
}

void PlayerPrefs::Close() {
    // The last chance for values a failed write left in memory; a failure was already reported.
    if (store.groupDepth == 0) store.TryPending();
    store.Shut();
}

void PlayerPrefs::RetryWrites(double now) {
    if (store.groupDepth == 0) store.Retry(now);
}

void PlayerPrefs::RetryWrites() {
    RetryWrites(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// A store opened or closed inside a group simply goes on: closing commits what the group wrote so far,
// and writes to a store opened mid-group commit one by one.
PlayerPrefs::WriteGroup::WriteGroup() {
    if (store.groupDepth++ > 0 || !store.db || !sqlite3_get_autocommit(store.db)) return;
    std::string error;
    if (!store.Exec("BEGIN IMMEDIATE", error)) store.ReportWriteFailure(error);
}

PlayerPrefs::WriteGroup::~WriteGroup() {
    if (--store.groupDepth > 0 || !store.db || sqlite3_get_autocommit(store.db)) return;
    std::string error, ignored;
    if (!store.Exec("COMMIT", error)) {
        Log::Error("PlayerPrefs: a group of writes failed to commit (" + error +
                   "); its values last for this run only");
        store.Exec("ROLLBACK", ignored);
    }
}

const std::string& PlayerPrefs::CurrentPath() {
    return store.path;
}

std::string PlayerPrefs::DefaultPath() {
    std::string dir = Application::persistentDataPath();
    return (dir.empty() ? Application::XdgDataHome() + "/" + Application::productFolder() : dir) +
           "/prefs.db";
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) {
    const std::int32_t* v = store.Find<std::int32_t>(key);
    return v ? *v : def;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    store.Write(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    const float* v = store.Find<float>(key);
    return v ? *v : def;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    store.Write(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = store.Find<std::string>(key);
    return v ? *v : std::string(def);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    store.WriteString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return store.mirror.find(key) != store.mirror.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto it = store.mirror.find(key); it != store.mirror.end()) store.mirror.erase(it);
    store.Changed(std::string(key));
}

void PlayerPrefs::DeleteAll() {
    if (store.db) {
        StatementUse use(store.delAll);
        if (sqlite3_step(store.delAll) == SQLITE_DONE) {
            store.mirror.clear();
            store.pending.clear();
            return;
        }
        store.ReportWriteFailure(sqlite3_errmsg(store.db));
    }
    // Removed one by one once the file can take it.
    for (auto& entry : store.mirror)
        if (store.db || !store.readOnlyPath.empty()) store.pending.insert(entry.first);
    store.mirror.clear();
}

std::vector<PrefEntry> PlayerPrefs::AllEntries() {
    std::vector<PrefEntry> entries;
    entries.reserve(store.mirror.size());
    for (auto& [key, value] : store.mirror) entries.push_back({key, value});
    return entries;
}

nlohmann::json PlayerPrefs::ToJson() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& e : AllEntries()) {
        if (auto* i = std::get_if<std::int32_t>(&e.value)) {
            out[e.key] = *i;
        } else if (auto* f = std::get_if<float>(&e.value)) {
            // Go through the float's shortest text so 0.1f dumps as 0.1, not 0.10000000149011612.
            char buf[32];
            auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;
            double d = 0;
            std::from_chars(buf, end, d);
            out[e.key] = d;
        } else {
            out[e.key] = std::get<std::string>(e.value);
        }
    }
    return out;
}

}  // namespace eng
