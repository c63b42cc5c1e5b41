// The extras gallery's catalogue and the current player's state of it, kept as XML texts per group.
#include "profiles/extras_catalogue.h"

#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/data_xml.h"
#include "support/text_format.h"
#include "support/xml_text.h"

#include <cstdlib>
#include <tinyxml.h>

// Holds two sets of gallery groups keyed by type number: catalogue_, read from the data files, and
// state_, the current player's copy with its unlocked elements. Load has to succeed before
// LoadState or InitProfileState does anything. LoadState fills state_ from the profile's XML
// texts, or from the catalogue when there are none. UnlockElement changes state_ and writes all
// its groups back to the profile. ParseGroup reads both data files and saved texts, so
// WriteGroupXml must produce what it accepts.
CExtrasCatalogue g_ExtrasCatalogue;

namespace {

int IntAttribute(const char* text) {
    return text != nullptr ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

} // namespace

// The index is the element's position in the list, not its id; an index outside the list is
// ignored.
void TExtraGroup::EnableElement(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < elements.size()) {
        elements[static_cast<std::size_t>(index)].enabled = true;
    }
}

// These names are what the XML stores and the numbers are the map keys in memory, so a renamed
// entry makes ParseGroup refuse texts saved under the old name.
CExtrasCatalogue::CExtrasCatalogue()
    : types_{{"ET_EXTRA_GAMEPLAY", 0}, {"ET_WALLPAPERS", 1},  {"ET_CONCEPT_ART", 2},
             {"ET_MUSIC", 3},          {"ET_FREE_SEARCH", 4}, {"ET_PUZZLES", 5}} {}

void CExtrasCatalogue::Reset() {
    loaded_ = false;
    catalogue_.clear();
    state_.clear();
}

// A failed read leaves loaded_ false, so the next call tries again; after a success further calls
// do nothing until Reset.
void CExtrasCatalogue::Load() {
    if (!loaded_) {
        loaded_ = ReadCatalogue(kExtrasFile);
    }
}

// The old groups are dropped before reading, so a failure leaves the catalogue empty. One accepted
// group is enough for success.
bool CExtrasCatalogue::ReadCatalogue(const char* path) {
    if (path == nullptr) {
        return false;
    }
    catalogue_.clear();
    TiXmlDocument main;
    if (!LoadXmlData(path, main)) {
        return false;
    }
    const TiXmlElement* root = main.RootElement();
    if (root == nullptr || std::string(root->Value()) != "ExtraGroups") {
        return false;
    }
    bool accepted = false;
    for (const TiXmlElement* entry = root->FirstChildElement("Group"); entry != nullptr;
         entry = entry->NextSiblingElement("Group")) {
        const char* groupPath = entry->Attribute("path");
        if (groupPath == nullptr) {
            continue;
        }
        // A group whose file is refused (a name that is no data path, text nested too deep) or missing is
        // left out, with the log line the read writes naming it; the other groups stay.
        TiXmlDocument document;
        if (!LoadNamedXmlData(groupPath, std::string("a group of ") + path, document)) {
            continue;
        }
        TExtraGroup group;
        if (ParseGroup(document, group)) {
            // When two files give the same type, the later one replaces the earlier.
            catalogue_[group.type] = std::move(group);
            accepted = true;
        }
    }
    return accepted;
}

bool CExtrasCatalogue::ParseGroup(const TiXmlDocument& document, TExtraGroup& group) const {
    const TiXmlElement* root = document.FirstChildElement("Group");
    if (root == nullptr) {
        return false;
    }
    const char* type = root->Attribute("type");
    if (type != nullptr) {
        group.type = GetTypeNumber(type);
    }
    // Catches an unknown type name, which GetTypeNumber turns into -1, as well as a missing
    // attribute, which leaves the -1 a new group starts with.
    if (group.type == -1) {
        return false;
    }
    group.enabled = IntAttribute(root->Attribute("enabled")) != 0;
    if (const char* text = root->Attribute("disabled_image_spt_name")) {
        group.disabled_image_spt_name = text;
    }
    if (const char* text = root->Attribute("enabled_image_spt_name")) {
        group.enabled_image_spt_name = text;
    }
    for (const TiXmlElement* e = root->FirstChildElement("element"); e != nullptr;
         e = e->NextSiblingElement("element")) {
        TExtraElement element;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
            std::string name = a->Name();
            if (name == "id") {
                element.id = IntAttribute(a->Value());
            } else if (name == "enabled") {
                element.enabled = IntAttribute(a->Value()) != 0;
            } else if (name == "spt_name") {
                element.spt_name = a->Value();
            } else if (name == "save_filename") {
                element.save_filename = a->Value();
            } else {
                // Attributes without a field of their own are kept by name, so WriteGroupXml can
                // write them back and they survive the round trip through the profile.
                element.attributes[name] = a->Value();
            }
        }
        group.elements.push_back(std::move(element));
    }
    return true;
}

// LinkEndChild hands each node to its parent, so the document frees everything created here and
// nothing may be deleted by hand.
void CExtrasCatalogue::WriteGroupXml(const TExtraGroup& group, TiXmlDocument& document) const {
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Group");
    const char* typeName = GetTypeName(group.type);
    root->SetAttribute("type", typeName != nullptr ? typeName : "");
    root->SetAttribute("enabled", FormatString("%d", group.enabled ? 1 : 0));
    root->SetAttribute("disabled_image_spt_name", group.disabled_image_spt_name);
    root->SetAttribute("enabled_image_spt_name", group.enabled_image_spt_name);
    for (const TExtraElement& element : group.elements) {
        auto* e = new TiXmlElement("element");
        e->SetAttribute("id", FormatString("%d", element.id));
        e->SetAttribute("enabled", FormatString("%d", element.enabled ? 1 : 0));
        e->SetAttribute("spt_name", element.spt_name);
        e->SetAttribute("save_filename", element.save_filename);
        for (const auto& [name, value] : element.attributes) {
            e->SetAttribute(name, value);
        }
        root->LinkEndChild(e);
    }
    document.LinkEndChild(root);
}

void CExtrasCatalogue::StoreState(TProfile* profile, const std::map<int, TExtraGroup>& groups) const {
    if (profile == nullptr) {
        return;
    }
    // The list is rebuilt as a whole, in rising order of type number, so a group absent from the
    // map passed in also vanishes from the profile.
    profile->progress.extras_state.clear();
    for (const auto& [type, group] : groups) {
        TiXmlDocument document;
        WriteGroupXml(group, document);
        char* text = nullptr;
        XmlDocumentToText(document, &text);
        profile->progress.extras_state.emplace_back(text != nullptr ? text : "");
        // The text comes back as an array the caller has to free, and the profile has its own copy
        // by now. Deleting null is harmless.
        delete[] text;
    }
}

// Writes the untouched catalogue into the profile and leaves state_ alone; LoadState is what makes
// a profile's state the current one.
void CExtrasCatalogue::InitProfileState(TProfile* profile) const {
    if (loaded_) {
        StoreState(profile, catalogue_);
    }
}

void CExtrasCatalogue::LoadState(TProfile* profile) {
    if (!loaded_ || profile == nullptr) {
        return;
    }
    state_.clear();
    // A profile without saved texts starts from the catalogue, in the profile as well as in
    // memory. Once texts exist they alone decide: catalogue groups missing from them are not
    // added.
    if (profile->progress.extras_state.empty()) {
        StoreState(profile, catalogue_);
        state_ = catalogue_;
        return;
    }
    for (const std::string& text : profile->progress.extras_state) {
        TiXmlDocument document;
        TExtraGroup group;
        // A text that does not parse or has no known type is skipped, and the remaining groups
        // still load.
        if (ParseXmlData(text, "saved extras text", document) && ParseGroup(document, group)) {
            state_[group.type] = std::move(group);
        }
    }
}

// Only the player's copy changes, so the catalogue still gives other profiles its original flags.
// A type missing from state_ ends the call before anything is stored.
void CExtrasCatalogue::UnlockElement(int type, int index) {
    auto it = state_.find(type);
    if (it == state_.end()) {
        return;
    }
    it->second.EnableElement(index);
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        StoreState(profile, state_);
    }
}

// The pointer leads into state_, so Reset or LoadState makes it invalid. Changes made through it
// reach the profile only with a later StoreState.
TExtraGroup* CExtrasCatalogue::FindGroup(int type) {
    auto it = state_.find(type);
    return it != state_.end() ? &it->second : nullptr;
}

// The map is keyed by name, so the number needs a scan. The returned text belongs to types_, which
// is filled only in the constructor.
const char* CExtrasCatalogue::GetTypeName(int number) const {
    for (const auto& [name, value] : types_) {
        if (value == number) {
            return name.c_str();
        }
    }
    return nullptr;
}

int CExtrasCatalogue::GetTypeNumber(const std::string& name) const {
    auto it = types_.find(name);
    return it != types_.end() ? it->second : -1;
}
