// Adding a component takes an entry in one of the registration files (*Types.cpp) besides its
// declaration and definition; a forgotten entry only shows when a scene names the type. These tests
// read the component declarations from the sources and hold them against the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = DALGONA_SOURCE_DIR;

/// A component type as its header declares it.
struct Declared {
    std::string name;
    std::string header;  // relative to the source root
};

/// Every class with the component macro in the headers of engine/, framework/ and game/.
std::vector<Declared> ScanDeclaredComponents() {
    static const std::regex macro(R"(^\s*DALGONA_COMPONENT\(\s*(\w+)\s*,)");
    std::vector<Declared> found;
    for (const char* layer : {"engine", "framework", "game"})
        for (auto& entry : fs::recursive_directory_iterator(kRoot / layer)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, macro))
                    found.push_back({m[1], fs::relative(entry.path(), kRoot).generic_string()});
        }
    return found;
}

/// The registration file for a header: the nearest *Types.cpp in its folder or above, engine
/// headers looked up under engine/src.
std::string RegistrationFileFor(const std::string& header) {
    std::string folder = fs::path(header).parent_path().generic_string();
    if (folder.starts_with("engine/include/engine")) folder.replace(0, 21, "engine/src");
    for (fs::path dir = folder; !dir.empty(); dir = dir.parent_path()) {
        if (!fs::is_directory(kRoot / dir)) continue;
        for (auto& entry : fs::directory_iterator(kRoot / dir)) {
            const std::string file = entry.path().filename().string();
            if (file.ends_with("Types.cpp")) return fs::relative(entry.path(), kRoot).generic_string();
        }
    }
    return "a *Types.cpp registration file";
}

/// One line for each declared type the registry does not know, neither by name nor as the base of
/// a registered type (abstract bases need no entry of their own).
std::vector<std::string> MissingFromRegistry(const std::vector<Declared>& declared) {
    std::set<std::string> known;
    for (const eng::TypeInfo* type : eng::TypeRegistry::All())
        for (const eng::TypeInfo* t = type; t; t = t->base) known.insert(t->name);
    std::vector<std::string> missing;
    for (auto& d : declared)
        if (!known.count(d.name))
            missing.push_back("component '" + d.name + "' (" + d.header + ") is not registered: add " +
                              "TypeRegistry::Add<" + d.name + ">() to " + RegistrationFileFor(d.header));
    return missing;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::ostringstream s;
    for (auto& l : lines) s << l << "\n";
    return s.str();
}

TEST(TypeRegistration, EveryDeclaredComponentIsRegistered) {
    const std::vector<Declared> declared = ScanDeclaredComponents();
    // The scan itself must see each layer's components, or the check below would pass on nothing.
    std::set<std::string> names;
    for (auto& d : declared) names.insert(d.name);
    for (const char* expected : {"Camera", "Image", "Rigidbody", "Animator", "ChasingCameraUnit", "CommonUI",
                                 "Needle", "MainScene"})
        EXPECT_TRUE(names.count(expected)) << expected << " not found by the scan of " << kRoot;
    EXPECT_GT(declared.size(), 60u);

    const std::vector<std::string> missing = MissingFromRegistry(declared);
    EXPECT_TRUE(missing.empty()) << Lines(missing);
}

TEST(TypeRegistration, AnUnregisteredTypeIsReportedWithItsRegistrationFile) {
    const std::vector<std::string> missing =
        MissingFromRegistry({{"Needle", "game/pricking/Needle.h"}, {"Sparkler", "framework/ui/Sparkler.h"}});
    ASSERT_EQ(missing.size(), 1u) << Lines(missing);
    EXPECT_EQ(missing[0], "component 'Sparkler' (framework/ui/Sparkler.h) is not registered: add "
                          "TypeRegistry::Add<Sparkler>() to framework/FrameworkTypes.cpp");
}

TEST(TypeRegistration, RegistrationFileIsTheNearestTypesFile) {
    const struct {
        const char* header;
        const char* file;
    } cases[] = {
        {"engine/include/engine/Transform.h", "engine/src/EngineTypes.cpp"},
        {"engine/include/engine/ui/Image.h", "engine/src/ui/UiTypes.cpp"},
        {"engine/include/engine/render/Light.h", "engine/src/render/RenderTypes.cpp"},
        {"engine/include/engine/physics/Rigidbody.h", "engine/src/physics/PhysicsTypes.cpp"},
        {"engine/include/engine/audio/AudioSource.h", "engine/src/audio/AudioTypes.cpp"},
        {"engine/include/engine/anim/Animator.h", "engine/src/anim/AnimTypes.cpp"},
        {"framework/scene/ObjectManager.h", "framework/FrameworkTypes.cpp"},
        {"game/stage/Actor.h", "game/GameTypes.cpp"},
    };
    for (auto& c : cases) EXPECT_EQ(RegistrationFileFor(c.header), c.file) << c.header;
}

}  // namespace
