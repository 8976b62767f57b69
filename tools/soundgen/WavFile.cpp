/*
 * Writes a signal as a 16-bit mono PCM WAV file. The header and samples go to a part file beside
 * the target, which is renamed over it only once everything was written, so readers don't meet a
 * half-written file under the final name.
 */
#include "WavFile.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace soundgen {
namespace {
// Writes the low byte first, as WAV requires, whatever the host's byte order.
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    out.write(b, 4);
}
}  // namespace

bool WriteWav(const std::string& path, const Signal& signal, std::string& error) {
    // Several build folders may regenerate the same files at once: each writes its own part file.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".part";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temp + ": cannot be written";
            return false;
        }
        const uint32_t dataBytes = uint32_t(signal.samples.size() * 2);
        out.write("RIFF", 4);
        // The size counts what follows this field: 44 header bytes less the first 8, plus the
        // samples.
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, uint32_t(kRate));
        Put32(out, uint32_t(kRate * 2));
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (double v : signal.samples) {
            // Clamping first keeps louder samples from wrapping round to the opposite sign; -1.0
            // becomes -32767.
            const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
            Put16(out, uint16_t(int16_t(q)));
        }
        if (!out) {
            error = temp + ": write failed";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": cannot replace the file";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace soundgen
