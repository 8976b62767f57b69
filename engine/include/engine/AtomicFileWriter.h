#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// Writes a file under a temporary name of its own beside it (ending in kPartialSuffix) and renames it into
/// place once it is flushed to disk, so the path always names nothing, the old file or the whole new
/// one, even after a kill or a power cut. Dropped without a commit, it removes the temporary file.
/// Not for sharing between threads; one thread may write it and hand it on.
class AtomicFileWriter {
  public:
    /// Ends the name of a file being written; such a file is never whole.
    static constexpr std::string_view kPartialSuffix = ".download";

    /// Creates the temporary file for path.
    explicit AtomicFileWriter(std::string path);
    /// Discards the temporary file unless committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Appends bytes; false (and the writer stays failed) when the disk refuses them.
    bool Write(const void* data, size_t size);
    /// Flushes the bytes to disk, closes and renames the file into place; false when any step failed,
    /// and then nothing is left at the temporary name.
    bool Commit();
    /// Closes and removes the temporary file; the path keeps what it had.
    void Discard();
    /// No step failed so far.
    bool ok() const { return error.empty(); }
    /// The first failure, as "cannot write PATH: reason"; empty while all went well.
    const std::string& failure() const { return error; }
    /// Bytes written so far.
    size_t size() const { return written; }
    /// The final path.
    const std::string& path() const { return target; }

  private:
    void Fail(const char* step);
    std::string target, partial, error;
    int fd = -1;
    size_t written = 0;
    bool committed = false;
};

}  // namespace eng
