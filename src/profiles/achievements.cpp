// Achievement descriptions, awards counted per player, and the score counter.
#include "profiles/achievements.h"

#include "engine/qel_resource_manager.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"
#include "support/data_xml.h"
#include "support/localization.h"

#include <cstdlib>
#include <limits>
#include <tinyxml.h>

// Keeps the achievement descriptions read from XML, counts awards for the current player and pays
// their scores into the score counter. LoadFile builds the records and the resources their sprites
// come from. Award first refreshes every count from the current profile, then raises one and asks
// g_ScoreCounter to add the score. The raised count lives only in the record until a caller hands
// it to the profile, as AwardAll does, so the next refresh overwrites a count that was not stored.
CAchievementManager g_AchievementManager;
CScoreCounter g_ScoreCounter;

namespace {

// Gives null both for a missing child and for one without text, so callers need a single null test
// for the two cases.
const char* TextOf(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* element = parent->FirstChildElement(name);
    return element != nullptr ? element->GetText() : nullptr;
}

// Parsing stops at the first character that is no digit: "12px" gives 12, and text without a
// leading number gives 0, the same as a missing element.
int IntOf(const TiXmlElement* parent, const char* name) {
    const char* text = TextOf(parent, name);
    return text != nullptr ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

float FloatOf(const char* text) {
    return text != nullptr ? std::strtof(text, nullptr) : 0.0f;
}

// The point changes only when both coordinates are present; otherwise it keeps the value the
// caller gave it. An x or y element that is present but empty counts as 0.
void ReadPoint(const TiXmlElement* parent, const char* name, qelVector& point) {
    const TiXmlElement* element = parent->FirstChildElement(name);
    if (element == nullptr) {
        return;
    }
    const TiXmlElement* x = element->FirstChildElement("x");
    const TiXmlElement* y = element->FirstChildElement("y");
    if (x != nullptr && y != nullptr) {
        point = qelVector(FloatOf(x->GetText()), FloatOf(y->GetText()));
    }
}

// The XML holds a localization key, not the text shown; a missing key gives an empty string
// without a lookup.
std::wstring LocalText(const TiXmlElement* parent, const char* name) {
    const char* key = TextOf(parent, name);
    return key != nullptr ? g_Localization.GetText(key) : std::wstring();
}

} // namespace

CAchievementManager::CAchievementManager() = default;
// The global manager outlives the engine: its resources are freed by Clear() during shutdown, and
// whatever is still held at process exit is left to the system, never released into a gone engine.
CAchievementManager::~CAchievementManager() {
    (void)resources_.release();
}

bool CAchievementManager::Load() {
    return LoadFile(kAchievementFile);
}

// The records are dropped before the file is read, so a failed load leaves an empty list, while
// the earlier resources stay held until a new script name has been found.
bool CAchievementManager::LoadFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    achievements_.clear();
    TiXmlDocument document;
    if (!LoadXmlData(path, document)) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Achievements") {
        return false;
    }
    const char* script = TextOf(root, "Resources");
    if (script == nullptr || *script == '\0') {
        return false;
    }
    // The records point into the new resources, so the old records go first (above) and then the old
    // resources.
    resources_ = std::make_unique<qelResourceManager>(script);
    // The records hold these pointers without owning them: they are good only as long as
    // resources_ is. A sprite element that is absent gives null, so users of a record must expect
    // null sprites.
    auto sprite = [this](const TiXmlElement* parent, const char* name) -> qelSprite* {
        const char* spriteName = TextOf(parent, name);
        return spriteName != nullptr ? resources_->GetSprite(spriteName) : nullptr;
    };
    for (const TiXmlElement* a = root->FirstChildElement("achievement"); a != nullptr;
         a = a->NextSiblingElement("achievement")) {
        TAchievementDesc desc;
        const char* name = TextOf(a, "name");
        desc.name = name != nullptr ? name : "";
        desc.sprite = sprite(a, "sprite");
        desc.sprite_not_recieved = sprite(a, "sprite_not_recieved");
        desc.sprite_icon = sprite(a, "sprite_icon");
        desc.sprite_mask = sprite(a, "sprite_mask");
        ReadPoint(a, "position", desc.position);
        ReadPoint(a, "dlg_position", desc.dlg_position);
        desc.score = IntOf(a, "score");
        desc.desc = LocalText(a, "desc");
        desc.desc_name = LocalText(a, "desc_name");
        desc.desc_find = LocalText(a, "desc_find");
        desc.radius = FloatOf(TextOf(a, "radius"));
        const char* particle = TextOf(a, "particle");
        desc.particle = particle != nullptr ? particle : "";
        ReadPoint(a, "particle_pos", desc.particle_pos);
        desc.text_parts = LocalText(a, "text_parts");
        desc.desc_dialog = LocalText(a, "desc_dialog");
        desc.delta_h = IntOf(a, "delta_h");
        // The dialog falls back to the general description, so desc must already be filled in at
        // this point.
        if (desc.desc_dialog.empty()) {
            desc.desc_dialog = desc.desc;
        }
        achievements_.push_back(std::move(desc));
    }
    return true;
}

// The pointer leads into the vector, so a later LoadFile or Clear makes it invalid. With duplicate
// names the first record wins.
TAchievementDesc* CAchievementManager::FindAchievement(const std::string& name) {
    for (TAchievementDesc& desc : achievements_) {
        if (desc.name == name) {
            return &desc;
        }
    }
    return nullptr;
}

int CAchievementManager::GetAchievementValue(const std::string& name) {
    TAchievementDesc* desc = FindAchievement(name);
    return desc != nullptr ? desc->count : 0;
}

// Without a current profile the counts keep the values they had.
void CAchievementManager::LoadFromProfile() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    // Counts belong to one player: what another profile collected never carries over.
    for (TAchievementDesc& desc : achievements_) {
        auto it = profile->progress.achievement_values.find(desc.name);
        desc.count = it != profile->progress.achievement_values.end() ? it->second : 0;
    }
}

// True means the award is new to the profile or repeatable, not that points were added: AddPoints
// may refuse them and its result is not looked at. The refresh comes before the null test, so even
// a null achievement brings the counts up to date.
bool CAchievementManager::Award(TAchievementDesc* achievement) {
    LoadFromProfile();
    if (achievement == nullptr) {
        return false;
    }
    // A count a save holds at the largest int stays there.
    if (achievement->count < std::numeric_limits<int>::max()) {
        achievement->count += 1;
    }
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return false;
    }
    // A non-empty text_parts makes an achievement repeatable. With a saved count of 2, the record
    // now says 3: with text_parts the score is paid again, without it the call ends here with
    // false and no points.
    if (profile->progress.achievement_values.count(achievement->name) != 0 &&
        achievement->text_parts.empty()) {
        return false;
    }
    g_ScoreCounter.AddPoints(achievement->score, false);
    return true;
}

bool CAchievementManager::AwardByName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    TAchievementDesc* desc = FindAchievement(name);
    return desc != nullptr && Award(desc);
}

void CAchievementManager::AwardAll() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile == nullptr || achievements_.empty()) {
        return;
    }
    // Each award refreshes all counts from the profile, so a raised count has to be stored before
    // the next round of the loop.
    for (TAchievementDesc& desc : achievements_) {
        if (AwardByName(desc.name)) {
            profile->SetAchievementValue(desc.name, desc.count);
        }
    }
}

// Records go before resources because their sprite pointers lead into them.
void CAchievementManager::Clear() {
    achievements_.clear();
    resources_.reset();
}

// Only points changes here, total and third do not. Without force, a missing game flow or an
// unknown remaining time gives 0 and adds nothing.
int CScoreCounter::AddPoints(int value, bool force) {
    if (!force) {
        IProfileGameFlow* flow = GetProfileGameFlow();
        int remaining = 0;
        if (flow == nullptr || !flow->GetCurrentGameRemainingTime(remaining)) {
            return 0;
        }
        if (remaining <= 0) {
            return remaining;
        }
    }
    points += value;
    return value;
}
