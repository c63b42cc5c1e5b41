// The extras gallery's groups and elements read from the data files, and the current player's state of
// them kept as one XML text per group in the progress.
#pragma once

#include <map>
#include <string>
#include <vector>

class TiXmlDocument;
class TProfile;

struct TExtraElement {
    int id = -1;
    bool enabled = false;
    std::string spt_name;
    std::string save_filename;
    std::map<std::string, std::string> attributes;

    bool operator==(const TExtraElement&) const = default;
};

struct TExtraGroup {
    int type = -1;
    bool enabled = false;
    std::string disabled_image_spt_name;
    std::string enabled_image_spt_name;
    std::vector<TExtraElement> elements;

    bool operator==(const TExtraGroup&) const = default;

    void EnableElement(int index);
};

constexpr const char* kExtrasFile = "Data/Scripts/Extra/main.xml";

class CExtrasCatalogue {
public:
    CExtrasCatalogue();

    // Back to the starting state: not loaded, no groups.
    void Reset();
    void Load();
    bool ReadCatalogue(const char* path);
    bool ParseGroup(const TiXmlDocument& document, TExtraGroup& group) const;
    void WriteGroupXml(const TExtraGroup& group, TiXmlDocument& document) const;
    void StoreState(TProfile* profile, const std::map<int, TExtraGroup>& groups) const;
    void InitProfileState(TProfile* profile) const;
    void LoadState(TProfile* profile);
    void UnlockElement(int type, int index);
    TExtraGroup* FindGroup(int type);
    const char* GetTypeName(int number) const;
    int GetTypeNumber(const std::string& name) const;

    bool IsLoaded() const { return loaded_; }
    const std::map<int, TExtraGroup>& GetCatalogueGroups() const { return catalogue_; }

private:
    bool loaded_ = false;
    std::map<std::string, int> types_;
    std::map<int, TExtraGroup> catalogue_;
    std::map<int, TExtraGroup> state_;
};

extern CExtrasCatalogue g_ExtrasCatalogue;
