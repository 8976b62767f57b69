/*
 * Reads MP4 and QuickTime files into memory and runs Mp4Index over them through a read callback.
 * One test checks that the index of good files points at real picture starts, in order and inside
 * the file. The other damages single fields of a good file and expects a refusal with an exact
 * reason. Offsets used for the damage count from the start of a box's payload.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Asset.h"
#include "engine/video/Mp4Index.h"

using eng::Mp4Index;

namespace {

// A file that can't be opened gives an empty string, which the size check in the test below
// catches.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ReadIndex(Mp4Index& index, const std::string& bytes) {
    return index.Read(
        [&](uint64_t at, void* to, size_t n) {
            // Comparing n with what is left after at, and not at + n with the size, keeps a huge
            // offset from wrapping round. The first test must come first, or the subtraction
            // itself could wrap.
            if (at > bytes.size() || n > bytes.size() - at) return false;
            std::memcpy(to, bytes.data() + at, n);
            return true;
        },
        bytes.size());
}

std::string PublisherVideo() {
    return FileBytes(eng::Assets::ContentRoot() + "/publisher/controller/videos/paperferry.mp4");
}

void PutU32(std::string& bytes, size_t at, uint32_t v) {
    // MP4 numbers are big-endian, so the highest byte goes first: 1000 is written as 00 00 03 E8.
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// The payload of the first box of this type (after its size and type).
size_t Payload(const std::string& bytes, const char* type) {
    // Finds the first place where the four letters occur in the whole file, not only in box
    // headers. That suits a clip whose movie box comes before its media data.
    const size_t at = bytes.find(type);
    EXPECT_NE(at, std::string::npos) << type;
    return at + 4;
}

}  // namespace

// Where the movie box lies, the sample entry's code and the chunk layout differ between these
// files; each picture found must be where a JPEG (or an MPEG-4 picture) really starts.
TEST(Mp4Index, FindsEveryPictureOfTheVideoTrack) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* format;
        int objectType;
        bool motionJpeg;
        int width, height;
    };
    const std::string data = DALGONA_TEST_DATA "/video/";
    const Case cases[] = {
        {"the publisher's clip (movie box first)", PublisherVideo(), "mp4v", 0x6C, true, 320, 180},
        {"movie box after the media data", FileBytes(data + "mjpeg.mp4"), "mp4v", 0x6C, true, 64, 36},
        {"QuickTime's jpeg entry", FileBytes(data + "mjpeg.mov"), "jpeg", 0, true, 64, 36},
        {"MPEG-4 video", FileBytes(data + "mpeg4.mp4"), "mp4v", 0x20, false, 64, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 1000u);
        Mp4Index index;
        ASSERT_TRUE(ReadIndex(index, c.bytes)) << index.why();
        EXPECT_EQ(index.format, c.format);
        EXPECT_EQ(index.objectType, c.objectType);
        EXPECT_EQ(index.MotionJpeg(), c.motionJpeg);
        EXPECT_EQ(index.width, c.width);
        EXPECT_EQ(index.height, c.height);
        ASSERT_GT(index.timescale, 0u);
        ASSERT_GE(index.samples.size(), 10u);
        // Starts below zero so that a first picture at time 0 passes the strict comparison.
        int64_t lastTime = -1;
        uint64_t lastEnd = 0;
        for (const Mp4Index::Sample& s : index.samples) {
            EXPECT_GT(s.time, lastTime);
            EXPECT_GE(s.offset, lastEnd);  // one after the other, never overlapping
            // An ASSERT, since the bytes at this offset are read next and must not lie outside the
            // file.
            ASSERT_LE(s.offset + s.size, c.bytes.size());
            const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data() + s.offset);
            if (c.motionJpeg) {
                // FF D8 is the marker that opens every JPEG.
                EXPECT_TRUE(p[0] == 0xFF && p[1] == 0xD8) << "no JPEG start at " << s.offset;
            } else {
                // 00 00 01 is the prefix of MPEG-4 start codes.
                EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 1) << "no start code at " << s.offset;
            }
            lastTime = s.time;
            lastEnd = s.offset + s.size;
        }
        // 30 pictures a second in every file.
        const double step = double(index.samples[1].time - index.samples[0].time) / index.timescale;
        EXPECT_NEAR(step, 1.0 / 30.0, 1e-6);
    }
}

// The bytes come from the network: tables that contradict each other or the file are refused with
// a reason, never read past.
TEST(Mp4Index, RefusesTablesThatDoNotHold) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*spoil)(std::string&);
        std::string why;
    };
    // Table payloads begin with 4 bytes of version and flags. In stts, stsc and stco the entry
    // count follows at 4 and the first entry at 8; stsz has its picture count at 8 and the first
    // size at 12. In mdhd, version 0, the timescale is at 12. Payload minus 1 is the last letter
    // of the box type, so the first case turns "moov" into "moox". Each case changes one thing, so
    // the reason can be matched exactly.
    const Case cases[] = {
        {"no movie box", [](std::string& b) { b[Payload(b, "moov") - 1] = 'x'; }, "no movie box"},
        {"cut inside the movie box", [](std::string& b) { b.resize(600); }, "a box is larger than the file"},
        {"no video track", [](std::string& b) { PutU32(b, Payload(b, "hdlr") + 8, 0x736F756E); },
         "no video track"},
        {"a zero timescale", [](std::string& b) { PutU32(b, Payload(b, "mdhd") + 12, 0); },
         "the video track has no timescale"},
        {"more pictures than allowed", [](std::string& b) { PutU32(b, Payload(b, "stsz") + 8, 1u << 20); },
         "the track has too many pictures"},
        {"a picture of no bytes", [](std::string& b) { PutU32(b, Payload(b, "stsz") + 12, 0); },
         "a picture's size is out of range"},
        {"times for fewer pictures", [](std::string& b) { PutU32(b, Payload(b, "stts") + 8, 89); },
         "the sample times cover fewer pictures than the track has"},
        {"a chunk map starting at chunk 0", [](std::string& b) { PutU32(b, Payload(b, "stsc") + 8, 0); },
         "the chunk map is out of order"},
        {"a chunk map holding fewer pictures", [](std::string& b) { PutU32(b, Payload(b, "stsc") + 12, 89); },
         "the chunks hold fewer pictures than the track has"},
        {"a chunk past the end", [](std::string& b) { PutU32(b, Payload(b, "stco") + 8, 0xFFFFFF00u); },
         "a picture lies past the end of the file"},
        {"media data cut short", [](std::string& b) { b.resize(b.size() / 2); },
         "a picture lies past the end of the file"},
        {"a chunk table longer than its box", [](std::string& b) { PutU32(b, Payload(b, "stco") + 4, 1000); },
         "the chunk offsets are cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one case's damage doesn't carry over into the next.
        std::string bytes = PublisherVideo();
        c.spoil(bytes);
        Mp4Index index;
        EXPECT_FALSE(ReadIndex(index, bytes));
        EXPECT_EQ(index.why(), c.why);
        // A refused file must leave no samples behind, even when the fault shows up late in the
        // reading.
        EXPECT_TRUE(index.samples.empty());
    }
}
