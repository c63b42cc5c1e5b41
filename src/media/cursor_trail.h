// The effect of empty clicks: each click on nothing starts a copy of one particle effect at the cursor;
// the copies stay where they started, and every earlier copy fades out once a newer one starts.
#pragma once

#include <memory>
#include <vector>

class CCursorTrail {
public:
    struct TTrailRecord {
        float x = 0.0f;
        float y = 0.0f;
        float alpha = 255.0f;
        int emitter = -1;
        bool fading = false;
    };

    CCursorTrail() = default;
    ~CCursorTrail();
    CCursorTrail(const CCursorTrail&) = delete;
    CCursorTrail& operator=(const CCursorTrail&) = delete;

    // The template from the game parameter "void_click_fx" (nothing when it is empty).
    void CreateTemplate();
    void SpawnAtCursor();
    void Update(float dt);
    void Render();
    void Clear();

    int GetTemplate() const { return template_; }
    const std::vector<std::unique_ptr<TTrailRecord>>& Records() const { return records_; }
    float lastX = 0.0f;
    float lastY = 0.0f;

private:
    int template_ = -1;
    std::vector<std::unique_ptr<TTrailRecord>> records_;
};
