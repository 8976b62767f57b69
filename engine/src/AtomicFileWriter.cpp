#include "engine/AtomicFileWriter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

AtomicFileWriter::AtomicFileWriter(std::string path)
    : target(std::move(path)), partial(target + ".XXXXXX" + std::string(kPartialSuffix)) {
    // A name of its own, so two downloads of the same file never write into each other's copy.
    fd = ::mkostemps(partial.data(), int(kPartialSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        Fail("open");
        partial.clear();
        return;
    }
    ::fchmod(fd, 0644);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed) Discard();
}

void AtomicFileWriter::Fail(const char* step) {
    if (error.empty()) error = "cannot write " + target + ": " + step + ": " + std::strerror(errno);
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (!ok() || fd < 0) return false;
    const auto* p = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            Fail("write");
            return false;
        }
        done += size_t(n);
        written += size_t(n);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (committed) return true;
    // On disk before the rename: after a power cut the name holds the old file or the whole new one.
    if (ok() && ::fsync(fd) != 0) Fail("fsync");
    if (fd >= 0 && ::close(fd) != 0) Fail("close");
    fd = -1;
    if (ok() && ::rename(partial.c_str(), target.c_str()) != 0) Fail("rename");
    if (!ok()) {
        if (!partial.empty()) ::unlink(partial.c_str());
        partial.clear();
        return false;
    }
    committed = true;
    return true;
}

void AtomicFileWriter::Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!committed && !partial.empty()) ::unlink(partial.c_str());
}

}  // namespace eng
