// Adding a component takes an entry in one of the registration files (*Types.cpp) besides its
// declaration and definition; a forgotten entry only shows when a scene names the type. These tests
// read the component declarations from the sources and hold them against the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::string header;     // relative to the source root
    bool abstract = false;  // its header declares a pure virtual function: nothing to create by name
};

/// Every class with the component macro in the headers of engine/, framework/ and game/.
std::vector<Declared> ScanDeclaredComponents() {
    static const std::regex macro(R"((^|\n)\s*DALGONA_COMPONENT\(\s*(\w+)\s*,)");
    static const std::regex pureVirtual(R"(\)\s*(const\s*)?=\s*0\s*;)");
    std::vector<Declared> found;
    for (const char* layer : {"engine", "framework", "game"})
        for (auto& entry : fs::recursive_directory_iterator(kRoot / layer)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const bool abstract = std::regex_search(text, pureVirtual);
            for (std::sregex_iterator m(text.begin(), text.end(), macro), end; m != end; ++m)
                found.push_back({(*m)[2], fs::relative(entry.path(), kRoot).generic_string(), abstract});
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

/// One line for each concrete declared type the registry does not know, neither by name nor as the
/// base of a registered type.
std::vector<std::string> MissingFromRegistry(const std::vector<Declared>& declared) {
    std::set<std::string> known;
    for (const eng::TypeInfo* type : eng::TypeRegistry::All())
        for (const eng::TypeInfo* t = type; t; t = t->base) known.insert(t->name);
    std::vector<std::string> missing;
    for (auto& d : declared)
        if (!d.abstract && !known.count(d.name))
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
    for (const char* expected :
         {"Camera", "Image", "Rigidbody", "Animator", "ChasingCameraUnit", "CommonUI", "Needle", "MainScene"})
        EXPECT_TRUE(names.count(expected)) << expected << " not found by the scan of " << kRoot;
    EXPECT_GT(declared.size(), 60u);
    for (auto& d : declared) {
        if (d.name == "UIAnimation") {
            EXPECT_TRUE(d.abstract) << "pure virtual functions not seen in " << d.header;
        }
        if (d.name == "Needle") {
            EXPECT_FALSE(d.abstract) << d.header;
        }
    }

    const std::vector<std::string> missing = MissingFromRegistry(declared);
    EXPECT_TRUE(missing.empty()) << Lines(missing);
}

TEST(TypeRegistration, AnUnregisteredTypeIsReportedWithItsRegistrationFile) {
    const std::vector<std::string> missing =
        MissingFromRegistry({{"Needle", "game/pricking/Needle.h"},
                             {"Sparkler", "framework/ui/Sparkler.h"},
                             {"SparklerBase", "framework/ui/SparklerBase.h", true}});
    ASSERT_EQ(missing.size(), 1u) << Lines(missing);
    EXPECT_EQ(missing[0],
              "component 'Sparkler' (framework/ui/Sparkler.h) is not registered: add "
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
