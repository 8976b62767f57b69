// uigen draws the game's UI atlases under content/generated/ui/ at build time: the flags of the
// countries described in flags.txt, the game atlas of icons, the rounded panel, outfit previews,
// shape icons and stage thumbnails (the last two scaled from candygen's sprites), and the larger
// single pictures (the publisher's mark, the title's emblem).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Flags.h"
#include "Icons.h"
#include "Image.h"
#include "Pictures.h"

namespace {

struct Cell {
    std::string name;
    int x, y, w, h;
    int border = 0;  // nine-slice border in pixels on every side; 0 for none
};

bool WriteAtlas(const std::string& dir, const std::string& stem, const uigen::Image& image,
                const std::vector<Cell>& cells, std::string& error) {
    if (!image.WritePng(dir + "/" + stem + ".png", error)) return false;
    nlohmann::json sprites = nlohmann::json::array();
    for (const Cell& c : cells) {
        nlohmann::json sprite = {{"name", c.name}, {"rect", {c.x, c.y, c.w, c.h}}};
        if (c.border > 0) sprite["border"] = {c.border, c.border, c.border, c.border};
        sprites.push_back(sprite);
    }
    std::ofstream out(dir + "/" + stem + ".json");
    out << nlohmann::json{{"texture", stem + ".png"}, {"sprites", sprites}}.dump(1) << "\n";
    if (!out) {
        error = dir + "/" + stem + ".json: cannot write the file";
        return false;
    }
    return true;
}

/// Flags at 60 x 40 pixels, 12 to a row, a pixel apart so filtering never bleeds between them.
bool BuildFlags(const std::string& specFile, const std::string& dir, int& count, std::string& error) {
    std::vector<uigen::FlagSpec> specs;
    if (!uigen::ReadFlagSpecs(specFile, specs, error)) return false;
    constexpr int kW = 60, kH = 40, kGap = 2, kColumns = 12;
    const int rows = (int(specs.size()) + kColumns - 1) / kColumns;
    uigen::Image image(kColumns * (kW + kGap), rows * (kH + kGap));
    std::vector<Cell> cells;
    for (size_t i = 0; i < specs.size(); ++i) {
        const int x = int(i % kColumns) * (kW + kGap) + 1, y = int(i / kColumns) * (kH + kGap) + 1;
        if (!uigen::DrawFlag(specs[i], specFile, image, x, y, kW, kH, error)) return false;
        cells.push_back({specs[i].country, x, y, kW, kH});
    }
    count = int(specs.size());
    return WriteAtlas(dir, "flags", image, cells, error);
}

/// Icons and previews drawn here, then NAME=PNG pictures scaled in, all in 128-pixel cells.
bool BuildGameAtlas(const std::vector<std::pair<std::string, std::string>>& packed, const std::string& dir,
                    std::string& error) {
    const std::vector<std::string> drawn = {"SoundOn",  "SoundOff", "NetworkA",   "NetworkB",
                                            "NetworkC", "Star",     "StarBorder", "Close",
                                            "Dot",      "00",       "01",         "Round"};
    constexpr int kSize = 128, kGap = 2, kColumns = 8;
    const int total = int(drawn.size() + packed.size());
    uigen::Image image(kColumns * (kSize + kGap), ((total + kColumns - 1) / kColumns) * (kSize + kGap));
    std::vector<Cell> cells;
    for (int i = 0; i < total; ++i) {
        const int x = (i % kColumns) * (kSize + kGap) + 1, y = (i / kColumns) * (kSize + kGap) + 1;
        if (i < int(drawn.size())) {
            uigen::DrawIcon(drawn[i], image, x, y, kSize);
            // The rounded panel stretches by its middle: its corners keep their radius.
            cells.push_back({drawn[i], x, y, kSize, kSize, drawn[i] == "Round" ? uigen::kRoundBorder : 0});
            continue;
        }
        const auto& [name, file] = packed[i - drawn.size()];
        uigen::Image picture(kSize, kSize);
        if (!uigen::Image::ReadPng(file, kSize, kSize, picture, error)) return false;
        image.Blit(picture, x, y);
        cells.push_back({name, x, y, kSize, kSize});
    }
    return WriteAtlas(dir, "game", image, cells, error);
}

/// The single pictures, 512 pixels square, each in a PNG of its own.
bool BuildPictures(const std::string& dir, std::string& error) {
    for (const char* name : {"publisher", "title"}) {
        uigen::Image image(512, 512);
        uigen::DrawPicture(name, image);
        if (!image.WritePng(dir + "/" + name + ".png", error)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, flagFile;
    std::vector<std::pair<std::string, std::string>> packed;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--flags" && i + 1 < argc) {
            flagFile = argv[++i];
        } else if (a == "--pack" && i + 1 < argc) {
            const std::string spec = argv[++i];
            const size_t eq = spec.find('=');
            if (eq == std::string::npos || eq == 0) {
                std::fprintf(stderr, "uigen: --pack takes NAME=FILE, not '%s'\n", spec.c_str());
                return 2;
            }
            packed.emplace_back(spec.substr(0, eq), spec.substr(eq + 1));
        } else {
            std::fprintf(stderr, "usage: uigen --out DIR --flags FILE [--pack NAME=PNG ...]\n");
            return 2;
        }
    }
    if (outDir.empty() || flagFile.empty()) {
        std::fprintf(stderr, "usage: uigen --out DIR --flags FILE [--pack NAME=PNG ...]\n");
        return 2;
    }
    const std::string dir = outDir + "/ui";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    int flags = 0;
    if (!BuildFlags(flagFile, dir, flags, error) || !BuildGameAtlas(packed, dir, error) ||
        !BuildPictures(dir, error)) {
        std::fprintf(stderr, "uigen: %s\n", error.c_str());
        return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("uigen: %d flags, %zu game sprites and 2 pictures in %.0f ms\n", flags, packed.size() + 12,
                ms);
    return 0;
}
