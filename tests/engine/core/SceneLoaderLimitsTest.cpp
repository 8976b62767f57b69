// Hostile or careless scene files: each ends the load with one line naming file, object and field,
// and leaves nothing of the file in the world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Asset.h"
#include "engine/SceneLoader.h"
#include "engine/core/CoreTest.h"
#include "support/TestSupport.h"

using eng::Json;
using eng::SceneLoader;
namespace fs = std::filesystem;

namespace {

/// A content folder of its own, with a folder outside it to escape to.
class LoaderLimits : public coretest::CoreTest {
  protected:
    // The process id keeps test programs running side by side out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("dalgona_limits_" + std::to_string(::getpid()));
    const fs::path root = base / "content";
    const fs::path outside = base / "outside";
    // The comma expression creates both folders before the root path is handed over. Members are
    // initialised in the order they are declared, so base, root and outside have to stand above
    // this one.
    testsupport::ContentRootScope content{
        (fs::create_directories(root), fs::create_directories(outside), root.string())};

    ~LoaderLimits() override { fs::remove_all(base); }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a load reads it.
        std::ofstream(file) << text;
    }
    /// Loads a scene by content path; the error, or empty when it loaded.
    std::string Load(const std::string& path) {
        std::string error;
        // Every failure is also checked here: one non-empty line of error and no root object in
        // the world. Callers then compare just the part of the message they care about.
        if (SceneLoader::LoadScene(path, error)) return "";
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(eng::World::Current().Roots().empty()) << path;
        return error;
    }
    /// A scene of one object with the given text as its only template.
    std::string SceneWithTemplate(const std::string& templatePath) {
        return Json{{"objects", Json::array({{{"name", "Holder"}, {"template", templatePath}}})}}.dump();
    }
};

TEST_F(LoaderLimits, PathsAreKeptInsideTheContentFolder) {
    Write(outside / "secret.json", R"({"name": "Secret"})");
    // The link itself lies inside the content folder, so its path passes as text; where it leads
    // has to be checked as well.
    fs::create_symlink(outside / "secret.json", root / "link_out.json");
    // Reading this device would never come to an end, so it has to be refused before its content
    // is read.
    fs::create_symlink("/dev/zero", root / "zero.json");
    fs::create_directories(root / "folder.json");
    {
        // The inner block closes the stream, so the buffered text is written before the file is
        // resized.
        std::ofstream huge(root / "huge.json");
        huge << "{}";
    }
    fs::resize_file(root / "huge.json", eng::Assets::kMaxFileSize + 1);  // sparse: costs no disk
    struct Case {
        const char* name;
        std::string templatePath;
        const char* message;
    };
    const Case cases[] = {
        {"Absolute", (outside / "secret.json").string(), "is not a path inside the content folder"},
        {"ClimbsOut", "../outside/secret.json", "is not a path inside the content folder"},
        {"ClimbsOutAfterAFolder", "templates/../../outside/secret.json",
         "is not a path inside the content folder"},
        {"SymlinkLeadingOut", "link_out.json", "leads outside the content folder"},
        {"SpecialFile", "zero.json", "leads outside the content folder"},
        {"Folder", "folder.json", "is a folder"},
        {"Empty", "", "is not a path inside the content folder"},
        {"TooLarge", "huge.json", "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        Write(root / "scene.json", SceneWithTemplate(c.templatePath));
        const std::string error = Load("scene.json");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("'Holder', field 'template'"), std::string::npos) << c.name << ": " << error;
        // A failed template is remembered, so the cache is emptied to let no case inherit an
        // earlier verdict.
        eng::Assets::ClearCache();
    }
}

TEST_F(LoaderLimits, IncludesThatAreNoSceneFileSaySoAndTheCommandLineSceneMustBeARegularFile) {
    fs::create_symlink("/dev/zero", root / "zero.json");
    struct Case {
        Json include;
        const char* message;
    };
    const Case cases[] = {
        {"", "is not a path inside the content folder"},
        {"/", "is not a path inside the content folder"},
        {"/dev/zero", "is not a path inside the content folder"},
        {".", "is a folder"},
        {"zero.json", "leads outside the content folder"},
    };
    for (const Case& c : cases) {
        // There are no objects here, so the error can come from the include alone.
        Write(root / "scene.json",
              Json{{"include", Json::array({c.include})}, {"objects", Json::array()}}.dump());
        const std::string error = Load("scene.json");
        // An include belongs to no object, so the message names the key in place of an object and
        // field.
        EXPECT_NE(error.find("\"include\""), std::string::npos) << c.include << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.include << ": " << error;
    }
    // A scene named on the command line may lie anywhere, but only a regular file is read.
    EXPECT_NE(Load("/dev/zero").find("is not a regular file"), std::string::npos);
    EXPECT_NE(Load(root.string()).find("is a folder"), std::string::npos);
}

TEST_F(LoaderLimits, NestingAndExpansionHaveLimits) {
    // 300 levels of children in one file.
    Json deep = {{"name", "L"}};
    // The right side is built from the old value before the assignment, so each pass wraps one
    // more level: 300 passes give 301 levels, past the limit of 256.
    for (int i = 0; i < 300; ++i) deep = {{"name", "L"}, {"children", Json::array({deep})}};
    Write(root / "deep.json", Json{{"objects", Json::array({deep})}}.dump());
    EXPECT_NE(Load("deep.json").find("nest deeper than 256 levels"), std::string::npos);

    // 21 templates, each instantiating the next twice: 2^21 objects.
    for (int i = 0; i < 21; ++i) {
        const std::string next = "t" + std::to_string(i + 1) + ".json";
        Json t = {{"name", "T"}};
        // t20 is the leaf and names no further file. The levels hold 1 + 2 + 4 and so on up to
        // 2^20 objects, 2097151 in sum, while 21 levels stay far below the depth limit, so the
        // object count is what ends the load.
        if (i < 20) t["children"] = Json::array({{{"template", next}}, {{"template", next}}});
        Write(root / ("t" + std::to_string(i) + ".json"), t.dump());
    }
    Write(root / "bomb.json", SceneWithTemplate("t0.json"));
    const std::string error = Load("bomb.json");
    EXPECT_NE(error.find("more than 100000 objects"), std::string::npos) << error;
    EXPECT_NE(error.find("t0.json"), std::string::npos) << "the chain of files: " << error;
}

TEST_F(LoaderLimits, BadValuesAreErrorsNamingObjectAndField) {
    struct Case {
        const char* name;
        Json object;
        const char* field;
        const char* message;
    };
    // The numbers sit just past or far past what a field can hold: 2^63 is one above the largest
    // signed 64-bit value, 2^31 one above the largest 32-bit int, and 1e300 fits a double but
    // becomes infinite as a float. The path index is too large for 64 bits. In the two name cases
    // the bad layer merely provokes an error, so that the name is quoted: control characters must
    // come out escaped. The length 5 keeps the text after the NUL, which a plain literal would
    // lose.
    const Case cases[] = {
        {"HugeIndexPath",
         {{"name", "P"}, {"components", {{{"type", "Probe"}, {"target", "#99999999999999999999"}}}}},
         "Probe.target",
         "no object at path"},
        {"LiveSyntaxAsText",
         {{"name", "P"}, {"components", {{{"type", "Probe"}, {"target", {{"$live", "x"}}}}}}},
         "Probe.target",
         "expected an object path"},
        {"LiveSyntaxFromAFile",
         {{"name", "P"}, {"components", {{{"type", "Probe"}, {"target", {{"$live", 1}}}}}}},
         "Probe.target",
         "expected an object path"},
        {"LayerPast64Bits",
         {{"name", "P"}, {"layer", uint64_t(1) << 63}},
         "layer",
         "expected an integer from"},
        {"IntPast32Bits",
         {{"name", "P"}, {"components", {{{"type", "Probe"}, {"count", int64_t(1) << 31}}}}},
         "Probe.count",
         "expected an integer from"},
        {"FloatInfinity",
         {{"name", "P"}, {"components", {{{"type", "Probe"}, {"speed", 1e300}}}}},
         "Probe.speed",
         "out of range"},
        {"PositionInfinity",
         {{"name", "P"}, {"transform", {{"position", {1e300, 0, 0}}}}},
         "transform.position",
         "out of range"},
        {"EnumTooLarge",
         {{"name", "P"}, {"components", {{{"type", "Camera"}, {"clearFlags", 2147483647}}}}},
         "Camera.clearFlags",
         "expected an integer from"},
        {"EnumNegative",
         {{"name", "P"}, {"components", {{{"type", "Camera"}, {"clearFlags", -5}}}}},
         "Camera.clearFlags",
         "expected an integer from"},
        {"LineBreakInAName",
         {{"name", "P\n[error] forged"}, {"layer", "x"}},
         "layer",
         "'P\\n[error] forged'"},
        {"NulInAName", {{"name", std::string("P\0cut", 5)}, {"layer", "x"}}, "layer", "'P\\x00cut'"},
    };
    for (const Case& c : cases) {
        Write(root / "bad.json", Json{{"objects", Json::array({c.object})}}.dump());
        const std::string error = Load("bad.json");
        EXPECT_NE(error.find(c.field), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(LoaderLimits, TemplateRootNameOfTheWrongTypeIsNamedWithItsFile) {
    // The scene gives the object its own name, Holder, but the template's name is still checked
    // for its type.
    Write(root / "named.json", R"({"name": 5})");
    Write(root / "scene.json", SceneWithTemplate("named.json"));
    const std::string error = Load("scene.json");
    EXPECT_NE(error.find("named.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'name'"), std::string::npos) << error;
}

TEST_F(LoaderLimits, AFailedTemplateIsReadOnceAndRemembered) {
    Write(root / "broken.json", "{");
    Write(root / "scene.json", SceneWithTemplate("broken.json"));
    const std::string first = Load("scene.json");
    fs::remove(root / "broken.json");  // a second read would now say "cannot be read"
    // No ClearCache in between: the second load must repeat the remembered error word for word,
    // though the file is gone.
    EXPECT_EQ(Load("scene.json"), first);
    EXPECT_NE(first.find("not valid JSON"), std::string::npos) << first;
}

}  // namespace
