/*
 * Works out where each picture of an MP4 file's first video track lies, how large it is and when
 * it is shown. Read walks the top-level boxes through the reader callback, loads only the movie
 * box into memory and follows nested boxes down to the sample table. Sizes come first, because
 * they set the length of samples and the offsets are summed from them; times and places follow. A
 * failure goes through Fail, which keeps the reason and empties samples.
 */
#include "engine/video/Mp4Index.h"

#include <cstring>
#include <optional>

namespace eng {
namespace {

// A checked view of bytes: every read past the end fails instead of reading on.
struct Bytes {
    // Borrowed, not owned: Read's views point into its local buffers and must not outlive them.
    const uint8_t* data = nullptr;
    size_t size = 0;

    // Subtracts instead of adding, so a huge n cannot wrap around: with size 10, at 8 and n 4, the
    // test 4 <= 2 fails.
    bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    std::optional<uint32_t> U32(size_t at) const {
        if (!Has(at, 4)) return std::nullopt;
        const uint8_t* p = data + at;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    std::optional<uint64_t> U64(size_t at) const {
        auto high = U32(at), low = U32(at + 4);
        if (!high || !low) return std::nullopt;
        return uint64_t(*high) << 32 | *low;
    }
    std::optional<uint16_t> U16(size_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        return uint16_t(data[at] << 8 | data[at + 1]);
    }
    // An offset past the end yields an empty view, on which later reads fail in the ordinary way.
    Bytes From(size_t at) const { return at <= size ? Bytes{data + at, size - at} : Bytes{}; }
};

// Takes exactly four characters plus the terminator, packed in the byte order of U32 so the two
// compare directly.
constexpr uint32_t Code(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

std::string Name(uint32_t code) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const char c = char(code >> (24 - 8 * i));
        name[size_t(i)] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

// The first child box of the given type, its payload after the header; nullopt when there is none or
// the boxes before it do not fit.
std::optional<Bytes> Child(Bytes parent, uint32_t type) {
    size_t at = 0;
    while (parent.Has(at, 8)) {
        uint64_t size = *parent.U32(at);
        size_t header = 8;
        // A size of 1 means the real size follows as 64 bits, and 0 means the box runs to the end
        // of its parent.
        if (size == 1) {
            auto large = parent.U64(at + 8);
            if (!large) return std::nullopt;
            size = *large;
            header = 16;
        } else if (size == 0) {
            size = parent.size - at;
        }
        // A size below the header would make the payload length wrap, and a size of 0 would stop
        // the walk from advancing.
        if (size < header || size > parent.size - at) return std::nullopt;
        if (*parent.U32(at + 4) == type) return Bytes{parent.data + at + header, size_t(size) - header};
        at += size_t(size);
    }
    return std::nullopt;
}

// Descends through the first child of each type without trying later siblings. An empty list
// returns the box itself.
std::optional<Bytes> Path(Bytes box, std::initializer_list<uint32_t> types) {
    std::optional<Bytes> at = box;
    for (uint32_t type : types)
        if (!(at = Child(*at, type))) return std::nullopt;
    return at;
}

// An MPEG-4 descriptor's length: up to four bytes of seven bits each.
std::optional<size_t> DescriptorLength(Bytes b, size_t& at) {
    size_t length = 0;
    for (int i = 0; i < 4; ++i) {
        if (!b.Has(at, 1)) return std::nullopt;
        const uint8_t byte = b.data[at++];
        // The bytes 0x81 0x05 give 1 * 128 + 5 = 133. A clear top bit ends the number; a fourth
        // byte with it set is an error.
        length = length << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return length;
    }
    return std::nullopt;
}

// The objectTypeIndication of an esds box's decoder configuration; 0 when it has none.
int ObjectType(Bytes esds) {
    size_t at = 4;  // version and flags
    if (!esds.Has(at, 1) || esds.data[at++] != 0x03) return 0;
    // The length is read only to step past it. The flags are the last of the three bytes that
    // follow.
    if (!DescriptorLength(esds, at) || !esds.Has(at, 3)) return 0;
    const uint8_t flags = esds.data[at + 2];
    at += 3;
    if (flags & 0x80) at += 2;  // depends on another stream
    if (flags & 0x40) {         // a URL, its length first
        if (!esds.Has(at, 1)) return 0;
        at += 1 + esds.data[at];
    }
    if (flags & 0x20) at += 2;  // a clock reference stream
    // The optional fields above are skipped without a check of their own; if that ran past the
    // end, Has fails here.
    if (!esds.Has(at, 1) || esds.data[at++] != 0x04) return 0;
    if (!DescriptorLength(esds, at) || !esds.Has(at, 1)) return 0;
    return esds.data[at];
}

}  // namespace

// Returns false so that callers can write return Fail(...). Fields other than samples may keep
// what was read before the failure.
bool Mp4Index::Fail(std::string why) {
    reason = std::move(why);
    samples.clear();
    return false;
}

bool Mp4Index::MotionJpeg() const {
    // The mp4v code alone does not settle the codec, so there the object type decides.
    return format == "jpeg" || format == "mjpa" || (format == "mp4v" && objectType == 0x6C);
}

// Starts from a fresh index, so an object can be reused. True means that every picture has a size,
// a time and a place within the file.
bool Mp4Index::Read(const Reader& read, uint64_t fileSize) {
    *this = Mp4Index();
    // The top-level boxes, header by header, to the movie box (before or after the media data).
    std::vector<uint8_t> movie;
    // A real file has a handful; a file of empty boxes is not walked to its end.
    constexpr int kMaxTopBoxes = 1024;
    for (uint64_t at = 0, boxes = 0; movie.empty(); ++boxes) {
        uint8_t head[16];
        // The first test keeps fileSize - 8 from wrapping; the second also ends the walk at the
        // end of the file.
        if (fileSize < 8 || at > fileSize - 8 || boxes == kMaxTopBoxes) return Fail("no movie box");
        if (!read(at, head, 8)) return Fail("cannot read the file");
        // The view spans all 16 bytes, so the extra 8 read below for a large size show up through
        // it.
        const Bytes h{head, sizeof head};
        uint64_t size = *h.U32(0);
        uint64_t header = 8;
        if (size == 1) {
            if (at > fileSize - 16 || !read(at + 8, head + 8, 8)) return Fail("a box is cut short");
            size = *h.U64(8);
            header = 16;
        } else if (size == 0) {
            size = fileSize - at;
        }
        if (size < header || size > fileSize - at) return Fail("a box is larger than the file");
        if (*h.U32(4) == Code("moov")) {
            if (size - header > kMaxMovieBytes) return Fail("the movie box is too large");
            // Without this, movie would stay empty and the loop would carry on past the box it was
            // looking for.
            if (size == header) return Fail("the movie box is empty");
            movie.resize(size_t(size - header));
            if (!read(at + header, movie.data(), movie.size())) return Fail("cannot read the movie box");
        }
        at += size;
    }
    const Bytes moov{movie.data(), movie.size()};
    // The first track whose handler is video.
    std::optional<Bytes> table;
    size_t at = 0;
    while (!table && moov.Has(at, 8)) {
        std::optional<Bytes> track = Child(moov.From(at), Code("trak"));
        if (!track) break;
        // Moves to the end of this track before the handler is tested, so continue cannot revisit
        // it. A track box at 100 of size 50 has its payload at 108 with 42 bytes, giving 150.
        at = size_t(track->data - moov.data) + track->size;
        auto handler = Path(*track, {Code("mdia"), Code("hdlr")});
        if (!handler || handler->U32(8) != Code("vide")) continue;
        auto mdhd = Path(*track, {Code("mdia"), Code("mdhd")});
        table = Path(*track, {Code("mdia"), Code("minf"), Code("stbl")});
        if (!mdhd || !table) return Fail("the video track has no media header or sample table");
        // Version 1 stores two 8-byte times before the timescale, version 0 two 4-byte ones: 4 +
        // 16 = 20 against 4 + 8 = 12.
        auto scale = mdhd->Has(0, 1) ? mdhd->U32(mdhd->data[0] == 1 ? 20 : 12) : std::nullopt;
        if (!scale || *scale == 0) return Fail("the video track has no timescale");
        timescale = *scale;
    }
    if (!table) return Fail("no video track");
    auto stsd = Child(*table, Code("stsd")), stts = Child(*table, Code("stts")),
         stsc = Child(*table, Code("stsc")), stsz = Child(*table, Code("stsz"));
    auto stco = Child(*table, Code("stco")), co64 = Child(*table, Code("co64"));
    if (!stsd || !stts || !stsc || !stsz || (!stco && !co64)) return Fail("the sample table is incomplete");

    // The first sample description: its code, then the visual entry's size and child boxes.
    const Bytes entry = stsd->From(8);
    auto entrySize = entry.U32(0), entryCode = entry.U32(4);
    // The child boxes begin at byte 86, so this minimum also covers the unchecked reads of width
    // and height below.
    if (!entrySize || !entryCode || *entrySize < 86 || *entrySize > entry.size)
        return Fail("the sample description is cut short");
    format = Name(*entryCode);
    width = *entry.U16(32);
    height = *entry.U16(34);
    if (auto esds = Child(Bytes{entry.data + 86, *entrySize - 86u}, Code("esds")))
        objectType = ObjectType(*esds);

    auto count = stsz->U32(8), fixedSize = stsz->U32(4);
    if (!count || !fixedSize || *count == 0) return Fail("the track has no pictures");
    if (*count > kMaxSamples) return Fail("the track has too many pictures");
    // Checked once for the whole table, which lets the loop read entries without testing them.
    // With a fixed size there is no table to check.
    if (*fixedSize == 0 && !stsz->Has(12, size_t(*count) * 4)) return Fail("the sample sizes are cut short");
    samples.resize(*count);
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint32_t size = *fixedSize ? *fixedSize : *stsz->U32(12 + 4 * i);
        if (size == 0 || size > kMaxSampleBytes) return Fail("a picture's size is out of range");
        samples[i].size = size;
    }

    // Times: runs of equal durations.
    auto runs = stts->U32(4);
    if (!runs || !stts->Has(8, size_t(*runs) * 8)) return Fail("the sample times are cut short");
    size_t next = 0;
    int64_t time = 0;
    for (uint32_t r = 0; r < *runs && next < samples.size(); ++r) {
        const uint32_t n = *stts->U32(8 + 8 * size_t(r)), delta = *stts->U32(12 + 8 * size_t(r));
        // The time is stored before the step is added: runs of two pictures at 100 and one at 200
        // give 0, 100 and 200.
        for (uint32_t k = 0; k < n && next < samples.size(); ++k, time += delta) samples[next++].time = time;
    }
    if (next < samples.size()) return Fail("the sample times cover fewer pictures than the track has");

    // Places: chunks at the offsets given, each holding the pictures its run of the chunk map says.
    const bool wide = !stco;
    const Bytes offsets = wide ? *co64 : *stco;
    auto chunks = offsets.U32(4), mapRuns = stsc->U32(4);
    if (!chunks || !offsets.Has(8, size_t(*chunks) * (wide ? 8 : 4)))
        return Fail("the chunk offsets are cut short");
    if (!mapRuns || *mapRuns == 0 || !stsc->Has(8, size_t(*mapRuns) * 12))
        return Fail("the chunk map is cut short");
    next = 0;
    for (uint32_t r = 0; r < *mapRuns && next < samples.size(); ++r) {
        const uint32_t first = *stsc->U32(8 + 12 * size_t(r)), perChunk = *stsc->U32(12 + 12 * size_t(r));
        // A run lasts until the next run's first chunk, or through the last chunk. With 5 chunks
        // and runs starting at 1 with three pictures and at 4 with one, chunks 1 to 3 hold three
        // each and 4 and 5 one each, 11 in all.
        const uint32_t end = r + 1 < *mapRuns ? *stsc->U32(20 + 12 * size_t(r)) : *chunks + 1;
        // Chunks count from 1. These bounds keep c - 1 inside the offset table checked above.
        if (first == 0 || (r == 0 && first != 1) || end <= first || end > *chunks + 1)
            return Fail("the chunk map is out of order");
        for (uint32_t c = first; c < end && next < samples.size(); ++c) {
            uint64_t offset =
                wide ? *offsets.U64(8 + 8 * size_t(c - 1)) : *offsets.U32(8 + 4 * size_t(c - 1));
            for (uint32_t k = 0; k < perChunk && next < samples.size(); ++k) {
                Sample& s = samples[next++];
                // Compares against the space left, so offset plus size cannot overflow.
                if (offset > fileSize || s.size > fileSize - offset)
                    return Fail("a picture lies past the end of the file");
                s.offset = offset;
                offset += s.size;
            }
        }
    }
    if (next < samples.size()) return Fail("the chunks hold fewer pictures than the track has");
    return true;
}

}  // namespace eng
