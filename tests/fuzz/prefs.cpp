// The preference store's value decoding: the bytes are rows written straight into a store file
// (as a damaged or hand-edited store would hold them), which the store then opens, reads and dumps.
// A row is: kind byte, key length byte, key, 8 bytes ival, 8 bytes fval, value length byte, value.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "SessionTools.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

namespace {

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
    template <typename T>
    T Raw() {
        T v{};
        const std::string b = Bytes(sizeof(T));
        std::memcpy(&v, b.data(), b.size());
        return v;
    }

  private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        eng::Log::SetStderrEnabled(false);
        char dir[] = "/tmp/dalgona-fuzz-prefs-XXXXXX";
        return std::string(mkdtemp(dir));
    }();
    const std::string path = folder + "/prefs.db";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::PlayerPrefs::Open(path);
    eng::PlayerPrefs::Close();

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        Reader in(data, size);
        while (insert && in.More()) {
            const int kind = in.Byte() % 4;  // 3 breaks the table's check
            const std::string key = in.Bytes(in.Byte());
            const auto ival = in.Raw<int64_t>();
            const auto fval = in.Raw<double>();
            const std::string sval = in.Bytes(in.Byte());
            sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, kind);
            sqlite3_bind_int64(insert, 3, ival);
            sqlite3_bind_double(insert, 4, fval);
            sqlite3_bind_text(insert, 5, sval.data(), int(sval.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);

    eng::World world;
    const eng::World::Scope current(world);
    eng::PlayerPrefs::Open(path);
    app::SessionTools::Dump();
    // The counters the game grows from stored values.
    eng::PlayerPrefs::SetInt("LevelNum", eng::PlayerPrefs::GetInt("LevelNum", 1));
    eng::PlayerPrefs::Close();
    return 0;
}
