// The location map: its decoration by level, the level sprites, the spot looks and clicks, and the dialog.
#include "dialogs/global_map_dialog.h"

#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "support/text_format.h"
#include "world/world_files.h"
#include "xmlbind/binding.h"

#include <cstring>
#include <tinyxml.h>
#include <utility>

TGlobalMapAdvanced GlobalMapAdvancedDesc;
const char* const GlobalMapDescPath = "Data/Scripts/Game/GlobalMap.xml";

namespace {

// The root of a data file when it has the expected name; null for unsafe names and unreadable files.
const TiXmlElement* LoadRootNamed(const std::string& path, const char* rootName, TiXmlDocument& document) {
    if (!IsSafeDataPath(path) || !LoadWorldXml(path, document))
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), rootName) != 0)
        return nullptr;
    return root;
}

} // namespace

bool LoadGlobalMapDesc(const std::string& path) {
    GlobalMapAdvancedDesc = TGlobalMapAdvanced();
    TiXmlDocument document;
    const TiXmlElement* root = LoadRootNamed(path, "Global_Map_Desc", document);
    if (!root)
        return false;
    ReadXmlStruct(*root, GlobalMapAdvancedDesc);
    return true;
}

const TElementGlobalMap* FindGlobalMapElement(const std::vector<TElementGlobalMap>& elements, int level) {
    for (const TElementGlobalMap& element : elements)
        if (element.min_level <= level && level <= element.max_level)
            return &element;
    return nullptr;
}

namespace {

const TElementGlobalMap* LevelElement(const std::vector<TElementGlobalMap>& elements, int level,
                                      bool hasState) {
    if (!hasState)
        return elements.empty() ? nullptr : &elements.front();
    return FindGlobalMapElement(elements, level);
}

} // namespace

std::wstring GetGlobalMapLevelText(int level, bool hasState, bool otherGameRunning) {
    std::wstring wide;
    if (otherGameRunning)
        return wide;
    if (const TElementGlobalMap* element = LevelElement(GlobalMapAdvancedDesc.Level_Text, level, hasState))
        Utf8ToWide(element->text, wide);
    return wide;
}

std::string GetGlobalMapMovieName(int level, bool hasState) {
    const TElementGlobalMap* element = LevelElement(GlobalMapAdvancedDesc.Movies, level, hasState);
    return element ? element->text : std::string();
}

qelVector GetGlobalMapArrowPos(int level) {
    const TElementGlobalMap* element = FindGlobalMapElement(GlobalMapAdvancedDesc.Arrow_Pos, level);
    return element ? element->pos : qelVector{-1000.0f, -1000.0f};
}

std::string GetGlobalMapBackgroundName(int level, const TGlobalMapDesc& room) {
    const TElementGlobalMap* element = FindGlobalMapElement(GlobalMapAdvancedDesc.BackGrounds, level);
    return element && !element->back_spt.empty() ? element->back_spt : room.back_sprite;
}

bool LoadLevelSprites(const std::string& path, std::vector<TLevelSprite>& out) {
    out.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadRootNamed(path, "map_level_sprites", document);
    if (!root)
        return false;
    TMapLevelSprites sprites;
    ReadXmlStruct(*root, sprites);
    out = std::move(sprites.map_level_sprites_array);
    return true;
}

int ClampGlobalRoom(int room, int roomCount) {
    return room >= 0 && room < roomCount ? room : 0;
}

EGlobalMapLook LocationLook(const TGlobalMapSpotState& state, bool hovered) {
    if (!state.enabled)
        return LOOK_INACTIVE;
    if (hovered && !state.finished)
        return LOOK_OVER;
    return LOOK_GENERAL;
}

EGlobalMapClick ClassifySpotClick(const TGlobalMapSpotState& state) {
    // A finished spot leads to its help text rather than back into the finished sub-location.
    if (state.finished)
        return CLICK_HELP_FINISHED;
    if (state.enabled)
        return CLICK_TRAVEL;
    return state.emotionOk ? CLICK_SHOW_WHY : CLICK_HELP_DISABLED;
}

int LocationAtPoint(const TGlobalMapDesc& room, const qelVector& point) {
    for (size_t i = 0; i < room.location.size(); ++i) {
        const TGlobalMapSub& spot = room.location[i];
        const float left = spot.position.x + static_cast<float>(spot.rect.left);
        const float top = spot.position.y + static_cast<float>(spot.rect.top);
        const float right = spot.position.x + static_cast<float>(spot.rect.right);
        const float bottom = spot.position.y + static_cast<float>(spot.rect.bottom);
        if (point.x >= left && point.x < right && point.y >= top && point.y < bottom)
            return static_cast<int>(i);
    }
    return -1;
}

bool CGlobalMapHidingDialog::Init() {
    CXDialog::Init();
    descName = dynamic_cast<CText*>(FindChild("desc_name"));
    LoadGlobalMapDesc();
    return true;
}

void CGlobalMapHidingDialog::Open() {
    CXDialog::Open();
    chosenSpot = -1;
    hoveredDisabledSpot = -1;
    closeWithOk = false;
}

void CGlobalMapHidingDialog::Close(bool ok) {
    chosenSpot = -1;
    closeWithOk = ok;
    closedByCancel = !ok;
    CXDialog::Close(ok);
}

void CGlobalMapHidingDialog::SetRoom(const TGlobalMapDesc& value, std::vector<TGlobalMapSpotState> spots) {
    room = value;
    spotStates = std::move(spots);
    spotStates.resize(room.location.size());
}

void CGlobalMapHidingDialog::ShowHelp(const std::string& caption, const std::string& text) {
    CBaseGui* help = g_GuiManager.FindWidget(2, "help_dialog");
    auto* dialog = dynamic_cast<CXDialog*>(help);
    if (!dialog)
        return;
    std::wstring wide;
    if (auto* w = dynamic_cast<CText*>(dialog->FindChild("rich_text"))) {
        Utf8ToWide(caption, wide);
        w->SetText(wide);
    }
    if (auto* w = dynamic_cast<CText*>(dialog->FindChild("rich_text_level"))) {
        Utf8ToWide(text, wide);
        w->SetText(wide);
    }
    dialog->Open();
}

EGlobalMapClick CGlobalMapHidingDialog::ClickAt(const qelVector& point, int* spotOut) {
    const int index = LocationAtPoint(room, point);
    if (spotOut)
        *spotOut = index;
    if (index < 0)
        return CLICK_NONE;
    const TGlobalMapSub& spot = room.location[static_cast<size_t>(index)];
    const TGlobalMapSpotState& state = spotStates[static_cast<size_t>(index)];
    const EGlobalMapClick action = ClassifySpotClick(state);
    switch (action) {
    case CLICK_TRAVEL:
        gui::PlaySound("location_click");
        chosenSpot = spot.is_match3 ? spot.start_game : spot.n;
        OnSpotChosen(spot);
        {
            const int chosen = chosenSpot;
            Close(true);
            chosenSpot = chosen;
        }
        break;
    case CLICK_SHOW_WHY:
        hoveredDisabledSpot = spot.n;
        Close(false);
        break;
    case CLICK_HELP_DISABLED:
        ShowHelp(spot.disable_caption, spot.disable_text);
        break;
    case CLICK_HELP_FINISHED:
        gui::PlaySound("location_end_click");
        ShowHelp(spot.finish_caption, spot.finish_text);
        break;
    case CLICK_NONE:
        break;
    }
    return action;
}

void CGlobalMapHidingDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (!visible)
        return;
    const bool down = gui::KeyHeld(1);
    if (down && !mouseWasDown) {
        float x = 0.0f;
        float y = 0.0f;
        gui::GetVirtualMousePos(&x, &y);
        if (LocationAtPoint(room, qelVector{x, y}) >= 0)
            ClickAt(qelVector{x, y});
    }
    mouseWasDown = down;
}

void CGlobalMapHidingDialog::Render() {
    CXDialog::Render();
    if (!visible || !descName)
        return;
    float x = 0.0f;
    float y = 0.0f;
    gui::GetVirtualMousePos(&x, &y);
    const int hovered = LocationAtPoint(room, qelVector{x, y});
    std::wstring text;
    if (hovered >= 0) {
        const TGlobalMapSpotState& state = spotStates[static_cast<size_t>(hovered)];
        if (state.emotionOk && !state.finished)
            Utf8ToWide(room.location[static_cast<size_t>(hovered)].default_name_desc, text);
    }
    descName->SetText(text);
}

void CGlobalMapLocations::OnSpotChosen(const TGlobalMapSub& spot) {
    targetName = spot.name;
    targetSubLocation = spot.sub_location;
    targetGame = spot.start_game;
}
