#pragma once
#include <string>
#include <vector>

#include "Image.h"

namespace uigen {

/// One flag: its country's English name and its drawing steps.
struct FlagSpec {
    std::string country;
    std::vector<std::vector<std::string>> steps;  // each: operation, then its arguments
    int line = 0;
};

/// Reads a flag description file: one flag a line, "Country = step; step; ...", a line starting with "#" is a
/// comment. False with "file:line: what" on the first fault.
bool ReadFlagSpecs(const std::string& file, std::vector<FlagSpec>& out, std::string& error);

/// Draws a flag into a width x height image; false with "file:line: what" on a bad step.
bool DrawFlag(const FlagSpec& spec, const std::string& file, Image& target, int x, int y, int width,
              int height, std::string& error);

}  // namespace uigen
