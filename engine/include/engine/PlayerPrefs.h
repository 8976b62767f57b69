#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// One stored preference with the type it was written as.
struct PrefEntry {
    /// The key as it was written.
    std::string key;
    /// The value in the type of its last write.
    std::variant<std::int32_t, float, std::string> value;
};

/// The persistent key-value store of 32-bit integers, 32-bit floats and UTF-8 strings.
/// Every Set is its own committed, durable SQLite transaction, so a crash keeps every value whose
/// Set returned; inside a WriteGroup the writes are committed together when the group ends. Reads come from
/// memory, so a value another process writes is seen after the next Open. Until Open is called (and again
/// after Close) the store lives in memory only.
class PlayerPrefs {
  public:
    /// Opens (creating folders and file as needed) the database at dbPath and makes it the store.
    /// A file that is not a readable store is logged, renamed to <dbPath>.corrupt-YYYYMMDD-HHMMSS
    /// (with its -wal and -shm files) and replaced by an empty store. Returns false when the file
    /// cannot be used at all; the store then keeps working in memory.
    static bool Open(const std::string& dbPath);
    /// Closes the database, trying once more to write what failed before; later calls use a fresh
    /// in-memory store.
    static void Close();
    /// The path of the open database, empty while the store is in memory.
    static const std::string& CurrentPath();
    /// Application::persistentDataPath() + "/prefs.db": $XDG_DATA_HOME (or ~/.local/share) + "/" +
    /// Application::productFolder() + "/prefs.db".
    static std::string DefaultPath();

    /// The integer stored under key, or def when the key is missing or holds another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
    /// Stores an integer under key, replacing any value of any type.
    static void SetInt(std::string_view key, std::int32_t value);
    /// The float stored under key, or def when the key is missing or holds another type.
    static float GetFloat(std::string_view key, float def = 0.f);
    /// Stores a float under key, replacing any value of any type.
    static void SetFloat(std::string_view key, float value);
    /// The string stored under key, or def when the key is missing or holds another type.
    static std::string GetString(std::string_view key, std::string_view def = {});
    /// Stores a string under key, replacing any value of any type.
    static void SetString(std::string_view key, std::string_view value);
    /// True when key holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes key and its value.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Nothing to do: every write is already durable. Kept for callers written against that habit.
    static void Save() {}
    /// Called once a frame: values a failed write left in memory (the file locked by another process,
    /// a full disk, a store that could only be opened for reading) are tried again 1 s after the
    /// failure, then after 2, 4, 8 and at most every 16 s, so the disk catches up without another
    /// write; a store that could only be read is opened for writing again on such a try. now is any
    /// clock's seconds, the same clock on every call. Never waits for a lock.
    static void RetryWrites(double now);
    /// RetryWrites on the steady clock.
    static void RetryWrites();

    /// While one lives, Sets and deletes share one transaction, committed when the outermost group
    /// ends: values that change together reach the disk with one flush instead of one each (each flush
    /// costs milliseconds), and a crash keeps all of them or none. Reads see every write at once.
    class WriteGroup {
      public:
        WriteGroup();
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;
    };

    /// count + 1, held at the largest int: a counter grown from a stored value (a level, a number of
    /// days) must not wrap around to negative when the store holds the largest value.
    static constexpr std::int32_t NextCount(std::int32_t count) {
        return count < INT32_MAX ? count + 1 : count;
    }

    /// Every stored key with its typed value, ordered by key.
    static std::vector<PrefEntry> AllEntries();
    /// The store as one JSON object mapping each key to a number or a string.
    static nlohmann::json ToJson();
};

}  // namespace eng
