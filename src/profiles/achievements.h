// The achievement descriptions, the awarding of achievements to the current player and the score
// counter of the game being played.
#pragma once

#include "engine/qel_vector.h"

#include <memory>
#include <string>
#include <vector>

class qelResourceManager;
class qelSprite;

struct TAchievementDesc {
    std::string name;
    qelSprite* sprite = nullptr;
    qelSprite* sprite_not_recieved = nullptr;
    qelSprite* sprite_icon = nullptr;
    qelSprite* sprite_mask = nullptr;
    qelVector position;
    qelVector dlg_position;
    int score = 0;
    std::wstring desc;
    std::wstring desc_name;
    std::wstring desc_find;
    float radius = 0.0f;
    std::string particle;
    qelVector particle_pos;
    int count = 0; // how often the current player has been awarded it
    std::wstring text_parts;
    std::wstring desc_dialog;
    int delta_h = 0;
};

constexpr const char* kAchievementFile = "Data/Scripts/Game/Achievements/main.xml";

class CAchievementManager {
public:
    CAchievementManager();
    ~CAchievementManager();

    bool Load();
    bool LoadFile(const char* path);
    TAchievementDesc* FindAchievement(const std::string& name);
    int GetAchievementValue(const std::string& name);
    // Makes every count the current profile's: names the profile lacks count 0.
    void LoadFromProfile();
    bool Award(TAchievementDesc* achievement);
    bool AwardByName(const std::string& name);
    void AwardAll();
    void Clear();

    const std::vector<TAchievementDesc>& GetAchievements() const { return achievements_; }

private:
    std::unique_ptr<qelResourceManager> resources_;
    std::vector<TAchievementDesc> achievements_;
};

class CScoreCounter {
public:
    int points = 0;
    int total = 0;
    int third = 0;

    // Adds the points while the current game has time left (or always when forced); returns what was
    // added, or the game's remaining time when it has none left.
    int AddPoints(int value, bool force);
    void Reset() { points = total = third = 0; }
};

extern CAchievementManager g_AchievementManager;
extern CScoreCounter g_ScoreCounter;
