/*
 * Turns arbitrary bytes into text that stays on one line: well-formed UTF-8 passes through, while
 * control characters and stray bytes become backslash escapes. Printable walks the input once,
 * asks Utf8Length about bytes from 0x80 up, and then advances by a whole sequence or by a single
 * byte. A backslash in the input is copied as it is, so the result cannot be decoded back without
 * ambiguity.
 */
#include "engine/Printable.h"

#include <cstdio>

namespace eng {
namespace {

void AppendHex(std::string& out, unsigned char c) {
    // Four characters and the terminating NUL.
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
}

/// Length of the well-formed UTF-8 sequence starting at text[i] (2 to 4), or 0.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    unsigned min = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    if (i + n > text.size()) return 0;
    // The mask keeps the lead byte's payload bits. For C3 A9, n is 2 and the mask 0x1F, so code
    // starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
    unsigned code = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // Below min the form is overlong: E0 80 80 decodes to 0, under 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = Utf8Length(text, i);
            if (n == 0) {
                AppendHex(out, c);
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    AppendHex(out, c);
                else
                    out += char(c);
        }
        ++i;
    }
    return out;
}

}  // namespace eng
