#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"

namespace eng {
class Sprite;
class SpriteAtlas;
}  // namespace eng

namespace fw {

/// Believable opponents: random player names from two name lists (drawn without repeats across runs
/// until a list is used up) or made up, countries weighted towards the device's own and a list of
/// frequent ones, and each country's flag.
class IoGameManager : public eng::Behaviour {
    DALGONA_COMPONENT(IoGameManager, eng::Behaviour)
  public:
    /// Every flag, each named after its country in English.
    std::shared_ptr<eng::SpriteAtlas> flagAtlas;
    /// Content path of the country names, one a line.
    std::string CountryNamesFile = "Data/country_names.txt";
    /// Content path of the frequent countries, one a line.
    std::string CountryNamesHighFile = "Data/country_names_high.txt";
    /// Content path of the hand-made names, one record a line, the name first.
    std::string EnglishNamesMakeFile = "Data/english_names_make.txt";
    /// Content path of the generated names, like the hand-made ones.
    std::string EnglishNamesGeneratedFile = "Data/english_names_generated.txt";

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<IoGameManager>& f);

    /// The live manager, or null.
    static IoGameManager* Instance();
    /// A name of at most 11 characters: half the time made up, else from a list with a suffix at times.
    static std::string GetRandomName();
    /// "Player" and five random letters or digits.
    static std::string GenerateRandomName();
    /// The device's country 30 % of the time, a frequent country 60 %, another country 10 %.
    static std::string GetRandomCountryName();
    /// The country's flag, found also when the name carries accents; null when there is none.
    static std::shared_ptr<eng::Sprite> GetCountryFlag(const std::string& countryName);

    /// "UsedNameMake": indices of the hand-made list drawn so far, comma-separated.
    static std::string UsedNameMake();
    /// Stores "UsedNameMake".
    static void SetUsedNameMake(const std::string& value);
    /// "UsedNameGenerated", like UsedNameMake for the generated list.
    static std::string UsedNameGenerated();
    /// Stores "UsedNameGenerated".
    static void SetUsedNameGenerated(const std::string& value);
    /// Indices of the hand-made list not drawn yet (built on first use, refilled when used up).
    static const std::vector<int>& UnusedNameMake();
    /// Indices of the generated list not drawn yet.
    static const std::vector<int>& UnusedNameGenerated();
    /// Marks an index of the hand-made list as drawn.
    static void AddUsedNameMake(int num);
    /// Marks an index of the generated list as drawn.
    static void AddUsedNameGenerated(int num);

    // The lists are the live manager's, loaded when it wakes; without a manager they read empty.
    /// Every line of the country list.
    static const std::vector<std::string>& CountryNames();
    /// Every line of the frequent-countries list.
    static const std::vector<std::string>& CountryNamesHigh();
    /// The hand-made names.
    static const std::vector<std::string>& EnglishNamesMake();
    /// The generated names.
    static const std::vector<std::string>& EnglishNamesGenerated();

    /// Lines of a text resource (CR LF read as LF; a final line break leaves an empty last line).
    static std::vector<std::string> SplitLines(std::string text);
    /// First fields of a name resource, up to the first record whose name is empty.
    static std::vector<std::string> ReadNames(const std::string& text);

    /// Claims Instance (a later one deactivates itself), loads the four lists and indexes the flags.
    void Awake() override;
    /// Frees the service slot; the lists and drawing state go with the manager.
    void OnDestroy() override;

  private:
    /// One name list with its drawing state.
    struct NameList {
        const char* key;
        std::vector<std::string> names;
        std::vector<int> unused;
        bool built = false;
        /// The stored used string as last written, with room for every index, so a draw appends in place.
        std::string used;
    };
    static void Build(NameList& list);
    static const std::vector<int>& Unused(NameList& list);
    static void AddUsed(NameList& list, int num);
    static std::string Draw(NameList& list);
    static bool LoadText(const std::string& contentPath, std::string& text);
    /// The live manager, or null after logging which operation found none.
    static IoGameManager* Need(const char* operation);

    std::vector<std::string> countryNames;
    std::vector<std::string> countryNamesHigh;
    NameList namesMake{"UsedNameMake", {}, {}, false, {}};
    NameList namesGenerated{"UsedNameGenerated", {}, {}, false, {}};
    std::unordered_map<std::string, std::shared_ptr<eng::Sprite>> flagList;
};

}  // namespace fw
