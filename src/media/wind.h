// Wind: small sprites (leaves, snowflakes, sparks) that drift over the scene picture, turn slowly, fade
// in and are placed again when they leave the area. Winds are declared by name and made on request.
#pragma once

#include "engine/qel_vector.h"
#include "schemas/effects.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class qelSprite;

struct TWindItem {
    qelVector position;          // view coordinates
    qelSprite* sprite = nullptr; // one of the wind's sprites
    float rotation = 0.0f;       // radians
    bool turnUp = true;          // turning towards +10 (else -10)
    float alpha = 0.0f;
};

class CWind {
public:
    CWind() = default;
    ~CWind();
    CWind(const CWind&) = delete;
    CWind& operator=(const CWind&) = delete;

    void Init(const TWindStruct& declaration);
    void Populate(const TWindStruct& declaration);
    void Update(float dt);
    void Render();
    void Clear();

    const std::vector<TWindItem>& Items() const { return items_; }
    std::vector<TWindItem>& Items() { return items_; }
    const std::vector<qelSprite*>& Sprites() const { return sprites_; }

private:
    struct Area {
        float left, top, right, bottom;
    };
    Area GetArea() const;

    std::vector<qelSprite*> sprites_; // owned; textures released by Clear
    std::vector<TWindItem> items_;
    qelVector gravity_;
    TWindStruct declaration_;
};

class CWindManager {
public:
    void Load();
    bool LoadDeclarations(const char* path);
    // A new wind owned by the caller, or null for an undeclared name.
    std::unique_ptr<CWind> CreateWind(const char* name) const;
    const std::map<std::string, TWindStruct>& Declarations() const { return declarations_; }
    void Reset() { declarations_.clear(); }

private:
    std::map<std::string, TWindStruct> declarations_;
};

extern CWindManager g_windManager;
