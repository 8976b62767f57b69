// Writes the manual page dalgona(6) from the command line's option table, so that the page and --help
// never disagree:   mangen OUTPUT.6
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "CommandLine.h"

namespace {

/// Text as troff reads it literally: backslashes and hyphens escaped, no line starting a request.
std::string Roff(std::string_view text) {
    // A leading dot or apostrophe would make troff take the line as a request, so the zero-width
    // \& goes in front of it. Only the first character is checked, so the text is expected to be a
    // single line. Empty text gives an empty string.
    std::string out = !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" : "";
    for (char c : text) {
        // The backslash is troff's escape character and has to be replaced itself. A plain hyphen
        // may be set as a typographic one, while \- stays a minus that can be copied into a shell:
        // --data-dir becomes \-\-data\-dir.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// Builds the whole page in memory, section by section. Only the option texts pass through Roff;
// the fixed literals carry their troff escapes by hand, so a new hyphen or backslash in them must
// be written escaped.
std::string Page() {
    std::string p;
    p += ".TH DALGONA 6 \"\" \"Dalgona\" \"Games\"\n";
    p += ".SH NAME\ndalgona \\- prick a shape out of a honeycomb candy before the countdown ends\n";
    p += ".SH SYNOPSIS\n.B dalgona\n[\\fIoptions\\fR]\n";
    p += ".SH DESCRIPTION\n"
         "A honeycomb candy lies on the table with a shape pressed into it. Pick one of three shapes, then\n"
         "prick along its outline with the needle (mouse or touch) before the 60\\-second countdown ends.\n"
         "Cover more than 80 % of the outline and the outer pieces come away; less, and the candy bursts.\n"
         ".PP\n"
         "With \\fB\\-\\-headless\\fR the same scenes run without window or sound on a fixed time step of\n"
         "1/60 s, as fast as the machine allows: for tests, the bot and benchmarks.\n";
    p += ".SH OPTIONS\n";
    // One .TP entry per option, in table order. The macro takes the next line as the tag and what
    // follows as the indented body, so name and value must stay on one line and the help text must
    // start a new one.
    for (const app::OptionSpec& o : app::OptionTable()) {
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a literal + string temporary.
        p += ".TP\n\\fB";
        p += Roff(o.name);
        p += "\\fR";
        // Options that take no argument have an empty value and show the bold name alone.
        if (!o.value.empty()) {
            p += " \\fI";
            p += Roff(o.value);
            p += "\\fR";
        }
        p += "\n";
        p += Roff(o.help);
        // The full stop is added here, so the help texts in the table go without one.
        p += ".\n";
    }
    p += ".SH FILES\n"
         ".TP\n\\fI$XDG_DATA_HOME/dalgona/prefs.db\\fR (default \\fI~/.local/share\\fR)\n"
         "The preference store: settings, level, counters.\n"
         ".TP\n\\fI$XDG_CACHE_HOME/dalgona/\\fR (default \\fI~/.cache\\fR)\n"
         "Downloaded catalogues and images, safe to delete.\n"
         ".TP\n\\fI$XDG_STATE_HOME/dalgona/dalgona.log\\fR (default \\fI~/.local/state\\fR)\n"
         "The log of the last windowed run; the one before is kept as \\fIdalgona.log.old\\fR.\n"
         ".TP\n\\fI/usr/share/dalgona/content/\\fR\n"
         "The game's content, read only: found at \\fI../share/dalgona/content\\fR beside the binary.\n"
         ".PP\n"
         "With \\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR the store, the cache and the log go under \\fIDIR\\fR "
         "instead.\n";
    p += ".SH ENVIRONMENT\n"
         ".TP\n.B DALGONA_CONTENT_DIR\n"
         "The content folder, when \\fB\\-\\-content\\fR is not given.\n"
         ".TP\n.B XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME\n"
         "Where the folders under FILES go.\n"
         ".TP\n.B SDL_VIDEODRIVER, SDL_AUDIODRIVER\n"
         "SDL's choice of video and sound driver (\\fBoffscreen\\fR and \\fBdummy\\fR run without display or "
         "sound card).\n";
    p += ".SH EXIT STATUS\n"
         "0 after a normal end; 2 for a command\\-line mistake, a missing content folder or a scene that\n"
         "does not load, each reported in one line on standard error; 1 when the window cannot open.\n";
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mangen OUTPUT.6\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << Page();
    // One check serves both steps: if the file did not open, the stream is already in a failed
    // state and the write above did nothing.
    if (!out) {
        std::fprintf(stderr, "mangen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
