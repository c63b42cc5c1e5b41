// Wind declarations and the drift, fade, turn and re-placing of wind items.
#include "media/wind.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "media/particle_support.h"
#include "media/particle_view.h"
#include "support/motion.h"
#include "support/texture_pixels.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

// Reads the wind declarations into a map by name and makes from one of them a wind: a set of
// sprites and a list of items that drift over the picture. Load fills the map, and CreateWind
// looks a name up and runs Init, which loads the sprites and lets Populate scatter the items. From
// then on Update moves the items and Render draws them. Items keep plain pointers to the wind's
// sprites, so Clear empties both lists together. Positions are held in view coordinates while the
// area is in screen pixels, hence the conversions wherever the two meet.
CWindManager g_windManager;

namespace {

constexpr const char* kDeclarations = "Data/Scripts/Wind/Declaration.xml";
constexpr float kFullTurnRadians = 6.2831855f;

// Screen pixels to view coordinates and back with the view's scroll offset taken as 0: only the zoom.
float ToView(float screen) {
    // At a view scale of 2, screen 100 is view 50, and ToScreen turns 50 back into 100.
    return screen / EffectView().ViewScale();
}
float ToScreen(float view) {
    return view * EffectView().ViewScale();
}

// Items made for each sprite of a wind: every item moves and is drawn each frame, so data cannot ask for
// more than this.
constexpr int kMaxWindDensity = 1000;

// Keeps the numbers of a wind file that size the work of a frame and the drawing inside their ranges,
// with a log line for each one that was not.
void BoundWindDeclaration(const std::string& name, TWindStruct& wind) {
    if (wind.density < 0 || wind.density > kMaxWindDensity) {
        EffectLog("Wind \"%s\": density %s is outside 0 to 1000 and is bounded", name.c_str(),
                  std::to_string(wind.density).c_str());
        wind.density = std::clamp(wind.density, 0, kMaxWindDensity);
    }
    // The items' alpha moves towards max_alpha and is drawn as an 8-bit alpha.
    if (!(wind.max_alpha >= 0.0f && wind.max_alpha <= 255.0f)) {
        EffectLog("Wind \"%s\": max_alpha %s is outside 0 to 255 and is bounded", name.c_str(),
                  std::to_string(wind.max_alpha).c_str());
        // A NaN fails the range test above as well, and since it is not greater than 255 it ends
        // as 0, like the negative values; 300 becomes 255.
        wind.max_alpha = wind.max_alpha > 255.0f ? 255.0f : 0.0f;
    }
}

} // namespace

void CWindManager::Load() {
    LoadDeclarations(kDeclarations);
}

// False means the catalogue itself could not be used. A single wind file that fails to load or has
// another root is skipped and the rest still load. Names already in the map stay, and a repeated
// name takes the later declaration.
bool CWindManager::LoadDeclarations(const char* path) {
    TiXmlDocument document;
    if (!path || !LoadEffectXml(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (root->ValueStr() != "Declarations")
        return false;
    TDeclarations catalogue;
    ReadXmlStruct(*root, catalogue);
    for (const TDeclaration& entry : catalogue.declaration_array) {
        TiXmlDocument file;
        if (!LoadEffectXml(entry.Dir, file) || file.RootElement()->ValueStr() != "Wind")
            continue;
        // A new struct for each entry, so that no value of the previous file carries over.
        TWindStruct wind;
        if (ReadXmlStruct(*file.RootElement(), wind)) {
            // Bounded before it is stored, so Populate and Render can rely on the ranges of any
            // declaration taken from the map.
            BoundWindDeclaration(entry.Name, wind);
            declarations_[entry.Name] = wind;
        }
    }
    return true;
}

std::unique_ptr<CWind> CWindManager::CreateWind(const char* name) const {
    if (!name)
        return nullptr;
    auto found = declarations_.find(name);
    if (found == declarations_.end())
        return nullptr;
    auto wind = std::make_unique<CWind>();
    wind->Init(found->second);
    return wind;
}

CWind::~CWind() {
    Clear();
}

// A picture that cannot be read or made into a texture is left out; with none left the wind has no
// items and draws nothing. Sprites are added to those already held, so a second Init needs a Clear
// before it.
void CWind::Init(const TWindStruct& declaration) {
    for (const std::string& path : declaration.Sprites) {
        std::string bytes;
        if (!ReadEffectDataFile(path, &bytes))
            continue;
        qelImageInfo info;
        HTEXTURE texture =
            GetQelTextureFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), &info, nullptr);
        if (!texture)
            continue;
        sprites_.push_back(new qelSprite(texture, 0.0f, 0.0f, static_cast<float>(info.width),
                                         static_cast<float>(info.height)));
    }
    Populate(declaration);
}

CWind::Area CWind::GetArea() const {
    if (declaration_.nostandart)
        return {static_cast<float>(declaration_.rect.left), static_cast<float>(declaration_.rect.top),
                static_cast<float>(declaration_.rect.right), static_cast<float>(declaration_.rect.bottom)};
    return {0.0f, 0.0f, EffectView().EffectAreaWidth(), EffectView().EffectAreaHeight()};
}

void CWind::Populate(const TWindStruct& declaration) {
    items_.clear();
    gravity_ = declaration.gravity;
    // Stored before GetArea is called, because GetArea reads declaration_ to choose the rectangle.
    declaration_ = declaration;
    const Area area = GetArea();
    for (qelSprite* sprite : sprites_) {
        // Density counts per sprite: 3 sprites with a density of 50 give 150 items.
        for (int i = 0; i < declaration.density; ++i) {
            TWindItem item;
            item.sprite = sprite;
            item.turnUp = EffectRandomInt(0, 1) != 0;
            float y = 0.0f;
            // The start height follows the direction of drift. In an area 600 high, falling items
            // start between -600 and 0 and come into the picture one after another; rising ones
            // start between 600 and 1200. A falling wind with its own rectangle starts spread
            // inside it.
            if (gravity_.y >= 0.0f)
                y = declaration.nostandart ? EffectRandomFloat(area.top, area.bottom)
                                           : EffectRandomFloat(-area.bottom, area.top);
            else
                y = EffectRandomFloat(area.bottom, 2.0f * area.bottom);
            const float x = EffectRandomFloat(area.left, area.right);
            item.position = qelVector(ToView(x), ToView(y));
            items_.push_back(item);
        }
    }
}

void CWind::Update(float /*dt*/) {
    const Area area = GetArea();
    for (TWindItem& item : items_) {
        // The target is set anew from the present position on each call, so the item is always led
        // on by gravity's y and never settles; sideways it only gets a random shift of up to 0.05.
        const qelVector target(item.position.x + EffectRandomFloat(-0.05f, 0.05f),
                               item.position.y + gravity_.y);
        MovePointTowards(&item.position, &target, EffectRandomFloat(5.0f, 16.0f));
        const float screenY = ToScreen(item.position.y);
        MoveValueTowards(item.alpha, declaration_.max_alpha, 80.0f);
        // The 20 pixels let an item sink past the lower edge before it is moved: with the bottom
        // at 600 it goes at 620. Its x stays as it was.
        if (gravity_.y > 0.0f && screenY >= area.bottom + 20.0f) {
            if (declaration_.nostandart) {
                // The upper edge of a declared rectangle can lie within the picture, so the item
                // restarts near it with alpha 0 and fades in again. In the other case it restarts
                // above the picture and needs no fade.
                item.position.y = ToView(EffectRandomFloat(area.top + 20.0f, area.top - 20.0f));
                item.alpha = 0.0f;
            } else {
                item.position.y = ToView(EffectRandomFloat(-area.bottom, area.top));
            }
        } else if (gravity_.y < 0.0f && screenY <= 0.0f) {
            item.position.y = ToView(EffectRandomFloat(area.bottom, 2.0f * area.bottom));
        }
        const float turnTarget = item.turnUp ? 10.0f : -10.0f;
        if (!MoveValueTowards(item.rotation, turnTarget, EffectRandomFloat(0.1f, 1.0f)))
            item.turnUp = !item.turnUp;
        // Adding or taking off a full turn leaves the drawn angle the same and keeps the number
        // small: -0.1 becomes about 6.18.
        if (item.rotation > kFullTurnRadians)
            item.rotation -= kFullTurnRadians;
        else if (item.rotation < 0.0f)
            item.rotation += kFullTurnRadians;
    }
}

void CWind::Render() {
    for (const TWindItem& item : items_) {
        // Alpha goes into the top byte over white: 128 gives 0x80FFFFFF. The bound on max_alpha
        // keeps the value within that byte.
        const uint32_t color = static_cast<uint32_t>(static_cast<int>(item.alpha)) << 24 | 0xFFFFFFu;
        EffectView().DrawSpriteInView(item.sprite, item.position.x, item.position.y, item.rotation, 1.0f,
                                      0.0f, &color);
    }
}

void CWind::Clear() {
    if (!sprites_.empty()) {
        EngineRef qel;
        for (qelSprite* sprite : sprites_) {
            // The sprite does not release its texture, so the handle is taken from it before the
            // delete. Without an engine only the sprites are deleted.
            if (qel && sprite->quad.tex)
                qel->Texture_Release(sprite->quad.tex);
            delete sprite;
        }
    }
    sprites_.clear();
    // The items point at the sprites just deleted, so they must not outlive them.
    items_.clear();
}
