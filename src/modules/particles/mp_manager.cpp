// Emitter table, effect loading and atlas packing of the particle library.
#include "modules/particles/mp_manager.h"

#include "modules/particles/mp_device.h"

#include <algorithm>
#include <cmath>

MP_Manager& MP_Manager::GetInstance() {
    // Never destroyed: its atlas pages hold engine textures, and the engine may be gone by the time
    // static objects are destroyed. Destroy empties it while the engine still runs.
    static MP_Manager* manager = new MP_Manager();
    return *manager;
}

// Stores the settings, forcing unusable ones into range; emitters and pages that already exist are
// not touched.
void MP_Manager::Initialization(MP_Platform* platform, int /*interpolation*/, int loopMode, int positionMode,
                                int atlasWidth, int atlasHeight, int frameStep, float atlasScale,
                                float scaleStep, bool copyMode) {
    platform_ = platform;
    loopMode_ = loopMode;
    positionMode_ = positionMode;
    atlasWidth_ = std::clamp(atlasWidth, 16, 8192);
    atlasHeight_ = std::clamp(atlasHeight, 16, 8192);
    frameStep_ = std::clamp(frameStep, 0, 64);
    atlasScale_ = atlasScale > 0.0f && atlasScale <= 1.0f ? atlasScale : 1.0f;
    // The step must be above 0, or the shrinking loop in PlaceFrame would never end.
    scaleStep_ = scaleStep > 0.0f && scaleStep < 1.0f ? scaleStep : 0.1f;
    copyMode_ = copyMode;
}

// Works out the handle the next Add will give, without reserving it; the two agree only if nothing
// is added or deleted in between. The low bits hold the slot and the bits above them its use
// count, so a slot's first handle equals its index. The slot freed last is reused first; -1 means
// the table is full.
HM_EMITTER MP_Manager::NextHandle() const {
    if (!freeSlots_.empty()) {
        const std::size_t slot = freeSlots_.back();
        return static_cast<HM_EMITTER>(uses_[slot] << kHandleSlotBits | static_cast<uint32_t>(slot));
    }
    if (emitters_.size() > kHandleSlotMask)
        return -1;
    return static_cast<HM_EMITTER>(emitters_.size());
}

// Takes ownership: when the table is full the emitter is destroyed and -1 returned. emitters_ and
// uses_ grow together, so each slot has its use count.
HM_EMITTER MP_Manager::Add(std::unique_ptr<MP_Emitter> emitter) {
    const HM_EMITTER handle = NextHandle();
    if (handle == -1)
        return -1;
    if (freeSlots_.empty()) {
        emitters_.push_back(std::move(emitter));
        uses_.push_back(0);
    } else {
        freeSlots_.pop_back();
        emitters_[SlotOf(handle)] = std::move(emitter);
    }
    return handle;
}

std::size_t MP_Manager::SlotOf(HM_EMITTER handle) {
    return static_cast<std::size_t>(static_cast<uint32_t>(handle) & kHandleSlotMask);
}

int MP_Manager::LoadEmittersFromFileInMemory(const void* data, size_t size) {
    std::vector<MP_EmitterDesc> descs;
    if (!MP_ReadEffectFile(data, size, descs, lastError_))
        return MAGIC_ERROR;
    // Every emitter of the file gets a slot, or none is added.
    const std::size_t capacity = std::size_t{kHandleSlotMask} + 1;
    // Room is the freed slots plus those the table has not grown into yet.
    const std::size_t room =
        freeSlots_.size() + (emitters_.size() < capacity ? capacity - emitters_.size() : 0);
    if (descs.size() > room) {
        lastError_ = "too many emitters";
        return MAGIC_ERROR;
    }
    lastError_.clear();
    for (MP_EmitterDesc& desc : descs) {
        // A mode of 0 or 1 overrides both modes from the file; any other value leaves the file's
        // own.
        if (positionMode_ == 0 || positionMode_ == 1)
            desc.positionMode = desc.directionMode = positionMode_ == 1;
        // The handle is needed before the emitter exists because the constructor stores it; Add
        // then arrives at the same one.
        const HM_EMITTER handle = NextHandle();
        auto emitter =
            std::make_unique<MP_Emitter>(handle, std::make_shared<const MP_EmitterDesc>(std::move(desc)));
        emitter->SetLoopMode(loopMode_);
        // After a file with several emitters, this holds the handle of the last.
        lastLoaded_ = Add(std::move(emitter));
    }
    return MAGIC_SUCCESS;
}

MP_Emitter* MP_Manager::GetEmitter(HM_EMITTER handle) const {
    if (handle < 0)
        return nullptr;
    const std::size_t slot = SlotOf(handle);
    // A handle kept past its emitter's deletion carries an older use count than its slot: it names nothing.
    if (slot >= emitters_.size() || static_cast<uint32_t>(handle) >> kHandleSlotBits != uses_[slot])
        return nullptr;
    return emitters_[slot].get();
}

HM_EMITTER MP_Manager::DuplicateEmitter(HM_EMITTER handle) {
    MP_Emitter* source = GetEmitter(handle);
    if (!source)
        return -1;
    // The copy seeds its generator from its handle, so the handle must be known before the copy is
    // made.
    const HM_EMITTER copy = NextHandle();
    if (copy == -1)
        return -1;
    return Add(std::make_unique<MP_Emitter>(copy, *source));
}

// Deleting the same handle twice is harmless: the second call finds no emitter and returns false.
bool MP_Manager::DeleteEmitter(HM_EMITTER handle) {
    if (!GetEmitter(handle))
        return false;
    const std::size_t slot = SlotOf(handle);
    emitters_[slot].reset();
    // The slot is given to the next emitter made, so the table stays as large as the most emitters
    // alive at once; its use count moves on so that the old handle names nothing.
    uses_[slot] = (uses_[slot] + 1) & kHandleUseMask;
    freeSlots_.push_back(slot);
    return true;
}

// Freed slots stay in the table as null, so its size would count too many.
int MP_Manager::GetEmitterCount() const {
    return static_cast<int>(std::count_if(emitters_.begin(), emitters_.end(),
                                          [](const std::unique_ptr<MP_Emitter>& e) { return e != nullptr; }));
}

MP_Atlas* MP_Manager::GetAtlas(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= pages_.size())
        return nullptr;
    return pages_[static_cast<size_t>(index)].atlas.get();
}

// Finds a place for a frame and fills out only when it returns true. frameStep_ is the gap kept to
// the right of and below each frame.
bool MP_Manager::PlaceFrame(const std::string& texture, int width, int height, Frame* out) {
    if (!device_)
        return false;
    // A frame larger than a page shrinks by the scale step until it fits.
    float scale = atlasScale_;
    int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    // Example: a frame 2000 wide on a 1024 page with gap 1 and step 0.1 shrinks through 1800,
    // 1600, 1400 and 1200 to 1000, which fits. The loop stops before the scale can reach 0.
    while ((w + frameStep_ > atlasWidth_ || h + frameStep_ > atlasHeight_) && scale > scaleStep_) {
        scale -= scaleStep_;
        w = std::max(1, static_cast<int>(std::lround(width * scale)));
        h = std::max(1, static_cast<int>(std::lround(height * scale)));
    }
    // If the smallest scale is still too large, each side is cut to the page on its own, which can
    // change the proportions.
    w = std::min(w, atlasWidth_ - frameStep_);
    h = std::min(h, atlasHeight_ - frameStep_);
    // A gap as large as the page leaves no room: a 16-wide page with a gap of 64 gives -48.
    if (w <= 0 || h <= 0)
        return false;
    // Shelves, left to right and top to bottom, on the last page; a full page opens the next.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The first try uses the last page, or a new one if there is none; the second always opens
        // a new page. Earlier pages are not searched again.
        if (pages_.empty() || attempt == 1) {
            MP_Atlas* atlas = device_->NewAtlas(atlasWidth_, atlasHeight_, nullptr);
            if (!atlas)
                return false;
            Page page;
            page.atlas.reset(atlas);
            pages_.push_back(std::move(page));
        }
        Page& page = pages_.back();
        // A new shelf starts below the tallest frame of the current one. On a 256-wide page with
        // gap 2, frames of 100 by 50 go to x = 0 and 102; the third would need 306, so it starts a
        // shelf at y = 52.
        if (page.shelfX + w + frameStep_ > atlasWidth_) {
            page.shelfX = 0;
            page.shelfY += page.shelfHeight;
            page.shelfHeight = 0;
        }
        if (page.shelfY + h + frameStep_ <= atlasHeight_) {
            out->page = static_cast<int>(pages_.size() - 1);
            out->x = page.shelfX;
            out->y = page.shelfY;
            out->width = w;
            out->height = h;
            page.shelfX += w + frameStep_;
            page.shelfHeight = std::max(page.shelfHeight, h + frameStep_);
            (void)texture;
            return true;
        }
    }
    return false;
}

void MP_Manager::LoadFrameImage(const std::string& texture, const Frame& frame) {
    MP_Atlas* atlas = GetAtlas(frame.page);
    if (!atlas)
        return;
    MP_ATLAS_CHANGE change;
    change.x = frame.x;
    change.y = frame.y;
    change.width = frame.width;
    change.height = frame.height;
    // The change only borrows the name's characters, so texture must stay alive until LoadFrame
    // returns.
    change.file = texture.c_str();
    // The frame covers its whole rectangle, so nothing needs clearing first.
    atlas->LoadFrame(change);
}

void MP_Manager::AssignFrame(MP_Emitter& emitter) {
    const MP_EmitterDesc& desc = emitter.GetDesc();
    // Emitters naming the same texture share one frame, whose size comes from the first emitter
    // that asked for it.
    auto found = frames_.find(desc.texture);
    if (found == frames_.end()) {
        Frame frame;
        // Without a place the emitter keeps no frame, so the next RefreshAtlas tries it again.
        if (!PlaceFrame(desc.texture, desc.frameWidth, desc.frameHeight, &frame))
            return;
        found = frames_.emplace(desc.texture, frame).first;
        LoadFrameImage(desc.texture, frame);
    }
    const Frame& f = found->second;
    MP_Atlas* atlas = GetAtlas(f.page);
    if (!atlas)
        return;
    const float w = static_cast<float>(atlas->GetWidth());
    const float h = static_cast<float>(atlas->GetHeight());
    // Pixels become shares of the page: x = 256 and width 128 on a 1024-wide page give u from 0.25
    // to 0.375.
    emitter.SetFrame(atlas, f.x / w, f.y / h, (f.x + f.width) / w, (f.y + f.height) / h);
}

void MP_Manager::RefreshAtlas() {
    for (std::unique_ptr<MP_Emitter>& emitter : emitters_)
        if (emitter && !emitter->HasFrame())
            AssignFrame(*emitter);
}

// Rebuilds all pages from the emitters' settings while their particles live on. Frames are taken
// away first, so no emitter points to a deleted page and RefreshAtlas sees every emitter as
// needing a frame.
void MP_Manager::RestoreAtlas() {
    for (std::unique_ptr<MP_Emitter>& emitter : emitters_)
        if (emitter)
            emitter->SetFrame(nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    for (Page& page : pages_)
        page.atlas->Destroy();
    pages_.clear();
    frames_.clear();
    RefreshAtlas();
}

// Use counts are cleared too, so handles start again from 0 and callers must drop the ones they
// hold. Settings go back to their defaults, and the device must be set again before frames can be
// placed.
void MP_Manager::Destroy() {
    emitters_.clear();
    uses_.clear();
    freeSlots_.clear();
    for (Page& page : pages_)
        page.atlas->Destroy();
    pages_.clear();
    frames_.clear();
    lastLoaded_ = -1;
    lastError_.clear();
    platform_ = nullptr;
    device_ = nullptr;
    *this = MP_Manager();
}

// The atlases are rebuilt after Create because their pages come from the device. The result
// reports Create alone, not whether every frame found a place.
bool MP_Device::Restore() {
    if (!IsLost())
        return true;
    const bool created = Create();
    MP_Manager::GetInstance().RestoreAtlas();
    return created;
}
