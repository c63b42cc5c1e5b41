// CAnimObject: tracks, hit tests, drawing and the exchange of contents.
#include "gui/anim_object.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"

#include <cmath>
#include <utility>

// Draws a positioned sprite picked by a track index and a frame index, and answers rectangle hit
// tests at the same position. Tracks serve as visual states: the adding methods fill the list,
// SetAnimation picks one, and GetCurrentSprite turns the two indices into the sprite that Render
// and Update use. Both indices start at -1, and a sprite is drawn only once both are in range.
// Sprites are held as plain pointers and never deleted here, so cropping one changes it for every
// holder of that pointer.
CAnimObject::CAnimObject(qelResourceManager* res) : resources(res) {}

CAnimObject::~CAnimObject() = default;

qelSprite* CAnimObject::GetCurrentSprite() {
    TAnimTrack* track = GetCurrentAnimation();
    // The frame is checked against this track's own length, since tracks may differ in length and
    // one built from names may be empty.
    if (!track || currentFrame < 0 || currentFrame >= static_cast<int>(track->frames.size()))
        return nullptr;
    return track->frames[static_cast<size_t>(currentFrame)].sprite;
}

bool CAnimObject::HitTest(float x, float y) {
    // NaN is a miss whatever an override of the two virtual axis tests would answer.
    if (std::isnan(x) || std::isnan(y))
        return false;
    return HitTestX(x, y) && HitTestY(x, y);
}

bool CAnimObject::HitTestX(float x, float) {
    // Both edges count: position.x 100 with width 50 hits from 100 to 150 inclusive.
    return position.x <= x && x <= position.x + static_cast<float>(rect.width);
}

bool CAnimObject::HitTestY(float, float y) {
    return position.y <= y && y <= position.y + static_cast<float>(rect.height);
}

void CAnimObject::Release() {
    ClearAnimations();
}

void CAnimObject::Render() {
    // Recorded before the sprite check, so it also follows the position while there is nothing to
    // draw.
    lastDrawn = position;
    qelSprite* sprite = GetCurrentSprite();
    if (!sprite)
        return;
    // Keeps the sprite's own RGB and replaces the top byte with the object's alpha; only the low
    // eight bits count, so 256 would draw as 0.
    const uint32_t colour =
        (gui::SpriteColour(sprite) & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
    gui::DrawSpriteEx(sprite, position.x, position.y, rotation, scale, scale, &colour);
}

void CAnimObject::SetPosition(float x, float y) {
    position = {x, y};
}

void CAnimObject::MoveTo(float x, float y) {
    SetPosition(x, y);
}

void CAnimObject::SetAlpha(int a) {
    alpha = a;
}

void CAnimObject::SetScale(float s) {
    scale = s;
}

bool CAnimObject::Swap(CAnimObject* other) {
    if (!other || other == this)
        return true;
    // The resource manager pointer is left out of the exchange: each object keeps loading from its
    // own.
    std::swap(rect, other->rect);
    std::swap(rect2, other->rect2);
    std::swap(currentTrack, other->currentTrack);
    std::swap(currentFrame, other->currentFrame);
    std::swap(position, other->position);
    std::swap(rotation, other->rotation);
    std::swap(alpha, other->alpha);
    std::swap(scale, other->scale);
    std::swap(lastDrawn, other->lastDrawn);
    std::swap(tracks, other->tracks);
    return true;
}

void CAnimObject::Update(float) {
    // An index past the end, such as 3 with two tracks, falls back to the first track; a negative
    // one stays, meaning no track.
    if (currentTrack >= static_cast<int>(tracks.size()) && !tracks.empty())
        currentTrack = 0;
    if (qelSprite* sprite = GetCurrentSprite())
        sprite->SetTextureRect(0.0f, 0.0f, static_cast<float>(rect.width), static_cast<float>(rect.height),
                               true);
}

void CAnimObject::SetRect(int left, int top, int width, int height) {
    rect = {left, top, width, height};
}

int CAnimObject::SetAnimation(int n) {
    if (n == currentTrack)
        return n;
    // An unknown track changes nothing, and the returned index tells the caller which track is
    // still current.
    if (n < 0 || n >= static_cast<int>(tracks.size()))
        return currentTrack;
    currentTrack = n;
    currentFrame = 0;
    return n;
}

TAnimTrack* CAnimObject::GetAnimations() {
    // Points into the vector, so adding or clearing tracks invalidates it.
    return tracks.empty() ? nullptr : &tracks.front();
}

TAnimTrack* CAnimObject::GetCurrentAnimation() {
    if (currentTrack < 0 || currentFrame < 0 || currentTrack >= static_cast<int>(tracks.size()))
        return nullptr;
    return &tracks[static_cast<size_t>(currentTrack)];
}

// Returns the new number of tracks, so the added track's index is the result minus one; -1 means
// the frame had no sprite.
int CAnimObject::AddAnimation(TAnimFrame frame, qelSprite* mask) {
    if (!frame.sprite)
        return -1;
    TAnimTrack track;
    track.frames.push_back(frame);
    track.mask = mask;
    tracks.push_back(std::move(track));
    return static_cast<int>(tracks.size());
}

int CAnimObject::AddAnimationFromNames(const std::vector<std::string>& names, bool, float) {
    TAnimTrack track;
    for (const std::string& name : names) {
        qelSprite* sprite = resources ? resources->GetSprite(name.c_str()) : nullptr;
        if (!sprite)
            continue;
        // The engine's sprites carry no animation flag or frame time of their own; only the rectangle is set.
        sprite->SetTextureRect(0.0f, 0.0f, static_cast<float>(rect.width), static_cast<float>(rect.height),
                               true);
        track.frames.push_back({sprite, 0.0f, 0.0f});
    }
    // Added even when no name was found, so the indices of later tracks do not shift.
    tracks.push_back(std::move(track));
    return static_cast<int>(tracks.size());
}

void CAnimObject::SetSprite(qelSprite* sprite) {
    if (!sprite)
        return;
    ClearAnimations();
    AddSprite(sprite);
}

void CAnimObject::AddSprite(qelSprite* sprite) {
    if (!sprite)
        return;
    AddAnimation({sprite, 0.0f, 0.0f}, nullptr);
    SetRect(static_cast<int>(sprite->tx), static_cast<int>(sprite->ty), static_cast<int>(sprite->width),
            static_cast<int>(sprite->height));
}

void CAnimObject::SetFramesRect(float x, float y, float w, float h) {
    if (currentTrack < 0 || currentTrack >= static_cast<int>(tracks.size()))
        return;
    for (TAnimFrame& frame : tracks[static_cast<size_t>(currentTrack)].frames)
        if (frame.sprite)
            frame.sprite->SetTextureRect(x, y, w, h, true);
}

void CAnimObject::SetMaskSprite(const char* name) {
    qelSprite* mask = resources && name ? resources->GetSprite(name) : nullptr;
    for (TAnimTrack& track : tracks)
        track.mask = mask;
}

void CAnimObject::ClearAnimations() {
    tracks.clear();
    // The next track added becomes the current one; currentFrame is left as it was.
    currentTrack = 0;
}
