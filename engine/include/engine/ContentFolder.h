#pragma once
#include <string>
#include <vector>

namespace eng {

/// Finds the folder of the game's built-in content at run time, so that one binary runs from the
/// build tree, from an installed prefix or from wherever a player unpacked it.
class ContentFolder {
  public:
    /// One place the content may be, and why it is looked at.
    struct Candidate {
        std::string path;
        std::string origin;
    };

    /// The places to look, in order: the command line's folder, $DALGONA_CONTENT_DIR, the install
    /// layout beside the executable (../share/dalgona/content), then the build tree (../content).
    /// A folder the user named (command line or variable) is the only place looked at.
    static std::vector<Candidate> Candidates(const std::string& commandLineDir);
    /// Why a folder cannot serve as the content folder, or empty when it can.
    static std::string Unusable(const std::string& path);
    /// Makes the first usable candidate the assets' content root. False with one line naming every
    /// place looked at when none serves.
    static bool Use(const std::string& commandLineDir, std::string& error);
    /// The folder holding the running executable (through /proc/self/exe), empty if unknown.
    static std::string ExecutableFolder();
};

}  // namespace eng
