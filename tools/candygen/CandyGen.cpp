// Generates every candy asset from the shapes' outline descriptions: per shape a glTF model with the
// three pieces, its texture and material, a template in the scene format, four sprites; a manifest of
// all shapes in order; and the tin the candy lies in, with its texture.
//
//   candygen --out <content>/generated shapes/circle.json shapes/heart.json ...
//
// and the game's mark from one shape: the logo screen's sprite and the app icons at the usual sizes.
//
//   candygen --logo shapes/star.json --logo-sprite <file.png> --icons <dir> --icon-name <name>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CandyMesh.h"
#include "CandyTexture.h"
#include "GltfWriter.h"
#include "Outline.h"
#include "Sprites.h"
#include "TinMesh.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace candygen;

namespace {

constexpr double kPathSpacing = 0.02;
constexpr double kMaxOutlineRadius = 0.34;

/// The generated folder's place under the content folder: every path the game reads starts so.
const std::string kGenerated = "generated/";

/// Where each output of a shape goes, as content paths (relative to the content folder).
struct ShapeFiles {
    std::string model, templ, texture, material, button, preview, crown, crownLit;
    explicit ShapeFiles(const Outline& o)
        : model(kGenerated + "models/candy_" + o.name + ".glb"),
          templ(kGenerated + "templates/candy/Candy" + o.title + ".json"),
          texture(kGenerated + "candy/" + o.name + "_candy.jpg"),
          material(kGenerated + "materials/candy_" + o.name + ".json"),
          button(kGenerated + "ui/shapes/" + o.name + "_button.png"),
          preview(kGenerated + "ui/shapes/" + o.name + "_preview.png"),
          crown(kGenerated + "ui/shapes/" + o.name + "_crown.png"),
          crownLit(kGenerated + "ui/shapes/" + o.name + "_crown_lit.png") {}
};

Json Piece(const char* name, const std::string& model, const char* mesh, const std::string& material) {
    return {{"name", name},
            {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", model + "#" + mesh}},
                                        {{"type", "MeshRenderer"}, {"material", material}}})}};
}

Json CandyTemplate(const Outline& o, const ShapeFiles& f, double topY) {
    Json points = Json::array();
    for (size_t i = 0; i < o.path.size(); ++i) {
        // Our world has +Z away from the player, which is "up" in the outline's drawing.
        const P2 p = o.path[i];
        points.push_back({{"name", "P" + std::to_string(i)},
                          {"transform", {{"position", {float(p.x), float(topY), float(p.y)}}}}});
    }
    return {{"name", "Candy" + o.title},
            {"children", Json::array({Piece("ShapePiece", f.model, "Shape", f.material),
                                      Piece("LeftPiece", f.model, "Left", f.material),
                                      Piece("RightPiece", f.model, "Right", f.material),
                                      {{"name", "Path"},
                                       {"components", Json::array({{{"type", "DalgonaPath"}}})},
                                       {"children", points}}})}};
}

/// One material per shape: all three pieces share it, so the groove runs on across the cuts. A
/// sugar glaze: fairly smooth, but not the mirror the plain material default would make of it.
Json CandyMaterial(const ShapeFiles& f) {
    return {{"texture", f.texture}, {"smoothness", 0.45}, {"vertexColors", true}};
}

/// Texels of the candy texture along each side: about a millimetre each over the disc.
constexpr int kCandyTexturePixels = 1024;
/// The tin's rings are a soft pattern under the candy: half the candy's detail is plenty.
constexpr int kTinTexturePixels = 512;

bool WriteJson(const std::string& file, const Json& j, std::string& error) {
    std::ofstream out(file, std::ios::trunc);
    out << j.dump(1) << "\n";
    if (!out) {
        error = file + ": cannot write";
        return false;
    }
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "candygen: %s\n", why.c_str());
    return 1;
}

/// The sizes desktops look for in the hicolor icon theme.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

/// Writes the logo sprite and every icon size (<icons>/<n>x<n>/apps/<name>.png) from one shape.
int WriteLogo(const std::string& shapeFile, const fs::path& sprite, const fs::path& icons,
              const std::string& name) {
    std::string error;
    Outline o;
    if (!LoadOutline(shapeFile, kPathSpacing, kMaxOutlineRadius, o, error)) return Fail(error);
    std::error_code ec;
    fs::create_directories(sprite.parent_path(), ec);
    if (ec) return Fail(sprite.parent_path().string() + ": " + ec.message());
    if (!WriteLogoSprite(o.coarse, 512, sprite.string(), error)) return Fail(error);
    for (int size : kIconSizes) {
        const fs::path dir = icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir, ec);
        if (ec) return Fail(dir.string() + ": " + ec.message());
        if (!WriteLogoSprite(o.coarse, size, (dir / (name + ".png")).string(), error)) return Fail(error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir, logoSprite, iconDir;
    std::string logoShape, iconName;
    std::vector<std::string> shapeFiles;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--logo" && i + 1 < argc)
            logoShape = argv[++i];
        else if (a == "--logo-sprite" && i + 1 < argc)
            logoSprite = argv[++i];
        else if (a == "--icons" && i + 1 < argc)
            iconDir = argv[++i];
        else if (a == "--icon-name" && i + 1 < argc)
            iconName = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::printf("usage: candygen --out <content>/generated <shape.json>...\n");
            return 0;
        } else
            shapeFiles.push_back(a);
    }
    if (!logoShape.empty()) {
        if (logoSprite.empty() || iconDir.empty() || iconName.empty())
            return Fail("--logo needs --logo-sprite, --icons and --icon-name");
        return WriteLogo(logoShape, logoSprite, iconDir, iconName);
    }
    if (outDir.empty() || shapeFiles.empty())
        return Fail("usage: candygen --out <content>/generated <shape.json>...");
    // A content path "generated/x" is written to <out>/x.
    auto target = [&](const std::string& contentPath) {
        return (outDir / contentPath.substr(kGenerated.size())).string();
    };

    std::error_code ec;
    for (const char* sub : {"models", "templates/candy", "ui/shapes", "candy", "materials"}) {
        fs::create_directories(outDir / sub, ec);
        if (ec) return Fail((outDir / sub).string() + ": " + ec.message());
    }

    const CandySize size;
    Json manifest = {{"shapes", Json::array()}};
    std::vector<std::string> seen;
    for (const std::string& file : shapeFiles) {
        std::string error;
        Outline o;
        if (!LoadOutline(file, kPathSpacing, kMaxOutlineRadius, o, error)) return Fail(error);
        for (const std::string& s : seen)
            if (s == o.name) return Fail(file + ": shape '" + o.name + "' is listed twice");
        seen.push_back(o.name);

        const ShapeFiles f(o);
        std::vector<MeshData> meshes;
        if (!BuildCandyMeshes(o, size, meshes, error)) return Fail(error);
        if (!WriteGltf(meshes, target(f.model), error)) return Fail(error);
        if (!WriteJson(target(f.templ), CandyTemplate(o, f, size.thickness), error)) return Fail(error);
        if (!WriteCandyTexture(o.coarse, size, kCandyTexturePixels, target(f.texture), error) ||
            !WriteJson(target(f.material), CandyMaterial(f), error))
            return Fail(error);
        if (!WriteButtonSprite(o.coarse, 256, target(f.button), error) ||
            !WritePreviewSprite(o.coarse, 128, target(f.preview), error) ||
            !WriteCrownSprite(o.coarse, 128, false, target(f.crown), error) ||
            !WriteCrownSprite(o.coarse, 128, true, target(f.crownLit), error))
            return Fail(error);

        manifest["shapes"].push_back({{"name", o.name},
                                      {"title", o.title},
                                      {"template", f.templ},
                                      {"model", f.model},
                                      {"candyTexture", f.texture},
                                      {"material", f.material},
                                      {"buttonSprite", f.button},
                                      {"previewSprite", f.preview},
                                      {"crownSprite", f.crown},
                                      {"crownLitSprite", f.crownLit},
                                      {"outlineLength", ClosedLength(o.fine)},
                                      {"pathPointCount", o.path.size()}});
    }
    std::string error;
    if (!WriteJson((outDir / "candy/shapes.json").string(), manifest, error)) return Fail(error);
    // The tin the candy lies in.
    const TinSize tin;
    if (!WriteGltf({BuildTinMesh(tin)}, target(kGenerated + "models/tin.glb"), error) ||
        !WriteTinTexture(tin, kTinTexturePixels, target(kGenerated + "candy/tin.png"), error))
        return Fail(error);
    return 0;
}
