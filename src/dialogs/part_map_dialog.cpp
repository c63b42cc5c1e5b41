// The part map of the mini-games mode.
#include "dialogs/part_map_dialog.h"

#include "controller/location_sequence.h"
#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/mini_game_session.h"
#include "scenes/scene_manager.h"
#include "support/data_xml.h"
#include "support/motion.h"
#include "support/shell_state.h"
#include "support/text_format.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>

// Shows a map of five parts, with clouds over those ahead, dotted paths of levels and a progress
// gauge at the part under the pointer. Init fetches sprites, buttons and paths. Open reads the
// dialog's properties and hands over to SetPart, which sets up the drifting cloud and the growing
// path. Update moves both and works out the gauge, and Render only draws what these left behind.
// The score caption is shared by all instances and filled once from the layout.
std::string GlobalMapScoreCaption;

namespace {

// Cloud places and gauge anchors of parts 0 to 4, and the way each part's cloud drifts off.
const qelVector kPartPlaces[kPartMapParts] = {{230, 418}, {581, 418}, {65, 122}, {390, 122}, {730, 122}};
const int kCloudDirections[kPartMapParts] = {0, 1, 0, 0, 1};

// Accepts a null parent, so a level without coordinates reads as 0, 0.
int IntOf(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
    const char* text = e ? e->GetText() : nullptr;
    return text ? std::atoi(text) : 0;
}

// A missing widget, or one that is not a text, is passed over because the cast gives null.
void SetText(CBaseGui* w, const std::wstring& text) {
    if (auto* t = dynamic_cast<CText*>(w))
        t->SetText(text);
}

qelSprite* PartMapSprite(const char* name) {
    return g_pResourceManager ? g_pResourceManager->GetSprite(name) : nullptr;
}

} // namespace

// Returns how many gauge segments to fill for the hovered part, given the current level index a.
// With 25 unflagged levels d is 5. For a = 7 the search stops at the sum 10 and n is 1. Hovering
// part 0 gives a full gauge, since 7 / 5 is greater than 0. Hovering part 1 gives 2 of 5 levels,
// 40 percent, and 40 * 0.14 cut down to 5 segments.
int PartMapGaugeSegments(int a, int unflagged, int hoveredPart) {
    if (a < 0)
        return 0;
    // Levels per part; fewer than five levels make parts of one level each instead of none.
    const int d = std::max(1, unflagged / kPartMapParts);
    int n = 0;
    bool stopped = false;
    for (int step = 0, sum = 0; step < kPartMapParts; ++step, sum += d) {
        if (a == sum) {
            n = step;
            stopped = true;
            break;
        }
        if (a < sum) {
            // The first sum is 0 and a is not negative here, so this is reached at step 1 at the
            // earliest and n cannot fall below 0.
            n = step - 1;
            stopped = true;
            break;
        }
    }
    if (!stopped)
        n = 0;
    if (a / d > hoveredPart)
        return kPartMapGaugeSegments;
    int segments = static_cast<int>((static_cast<float>(a - d * n) / static_cast<float>(d) * 100.0f) * 0.14f);
    segments = std::clamp(segments, 0, kPartMapGaugeSegments);
    // A full gauge is kept for parts already passed, so a part not yet passed stops one segment
    // short.
    return segments == kPartMapGaugeSegments ? kPartMapGaugeSegments - 1 : segments;
}

// The buttons were registered with this dialog as user data, so the entries are removed before it
// goes away.
CGlobalMapDialog::~CGlobalMapDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

void CGlobalMapDialog::OnHelp(void*, void*) {
    if (auto* help = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_MINI_GAMES, "help_global")))
        help->Open();
}

void CGlobalMapDialog::OnMenu(void*, void*) {
    g_SceneManager.ChangeScene(SCENE_MAIN_MENU, false);
}

bool CGlobalMapDialog::LoadPaths(const char* path) {
    paths.clear();
    TiXmlDocument document;
    if (!path || !LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "MainMapLevels")
        return false;
    for (const TiXmlElement* level = root->FirstChildElement("level"); level;
         level = level->NextSiblingElement("level")) {
        const TiXmlElement* coords = level->FirstChildElement("coords");
        TMapPathPoint point;
        point.x = static_cast<float>(IntOf(coords, "x"));
        point.y = static_cast<float>(IntOf(coords, "y"));
        point.num = IntOf(level, "num");
        // Points are grouped under the part number in the file and keep file order, which is the
        // order the path grows in. SetPart and Render look up the current part under its index
        // plus one.
        paths[IntOf(level, "part")].push_back(point);
    }
    return true;
}

bool CGlobalMapDialog::Init() {
    CXDialog::Init();
    cloudSprite = PartMapSprite("spt_cloud");
    pointSprite = PartMapSprite("spt_circle_point");
    smallPointSprite = PartMapSprite("spt_circle_point_tiny");
    if (CBaseGui* help = FindChild("Help"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, help, this, &OnHelp);
    if (CBaseGui* menu = FindChild("Menu"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, menu, this, &OnMenu);
    // The caption is read only while still empty. Open later writes caption and score together
    // into the same widget.
    if (GlobalMapScoreCaption.empty())
        if (CBaseGui* scores = FindChild("scores_text"))
            GlobalMapScoreCaption = scores->GetProperty("default_text");
    gaugeBack = PartMapSprite("spt_completed_back");
    gaugeBlue = PartMapSprite("spt_completed_blue");
    gaugeRed = PartMapSprite("spt_completed_red");
    partButtons.clear();
    // Buttons b1 onwards land at index 0 onwards. A missing one is stored as null, so an index
    // still names its part.
    for (int i = 1; i <= kPartMapParts; ++i)
        partButtons.push_back(FindChild(FormatString("b%d", i)));
    LoadPaths(kPartMapLevelsFile);
    return true;
}

void CGlobalMapDialog::Open() {
    CXDialog::Open();
    const std::string part = GetProperty("part");
    // An empty property leaves the value from before in force. Both properties must be read before
    // SetPart, which uses animateOnOpen.
    if (!part.empty())
        partToShow = gui::ToInt(part);
    const std::string first = GetProperty("first_of_part");
    if (!first.empty())
        animateOnOpen = gui::ToInt(first) != 0;
    cloudMoving = false;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        SetText(FindChild("name_text"), profile->name);
        SetText(FindChild("rank_text"), WidenUtf8(profile->rank_name));
        SetText(FindChild("scores_text"),
                WidenUtf8(GlobalMapScoreCaption) + L" " + FormatThousands(profile->score));
    }
    SetPart(partToShow);
}

// Takes 0 up to and including kPartMapParts, where the top value means that no cloud is left.
// Anything else becomes 0. Returns the number of points on the part's path.
int CGlobalMapDialog::SetPart(int part) {
    if (part < 0 || part > kPartMapParts)
        part = 0;
    currentPart = part;
    // The last part has no cloud of its own to drift off: its map opens without a moving cloud.
    if (animateOnOpen && part < kPartMapParts) {
        cloudX = kPartPlaces[part].x;
        cloudY = kPartPlaces[part].y;
        cloudDirection = kCloudDirections[part];
        cloudMoving = true;
    } else {
        // Render draws this cloud in every frame, so when it is not wanted it is parked far off
        // the left side.
        cloudX = -1000.0f;
        cloudY = 0.0f;
        cloudMoving = false;
    }
    const auto path = paths.find(part + 1);
    const int count = path != paths.end() ? static_cast<int>(path->second.size()) : 0;
    // This is the index of the last point, so 4 points give 3. Without points it is -1, and
    // pathAnimating stays off.
    targetPoints = static_cast<float>(count - 1);
    shownPoints = animateOnOpen ? 0.0f : targetPoints;
    pathAnimating = count > 0;
    return count;
}

void CGlobalMapDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (cloudMoving) {
        // Direction 0 drifts to the left and 1 to the right, to targets at x -300 and 2000.
        const float target = cloudDirection == 0 ? -300.0f : 2000.0f;
        if (cloudDirection != 0 && cloudDirection != 1)
            cloudMoving = false;
        else if (!MoveValueTowards(cloudX, target, 100.0f, &dt))
            cloudMoving = false;
    }
    if (pathAnimating && !MoveValueTowards(shownPoints, targetPoints, 50.0f, &dt))
        pathAnimating = false;
    hovering = false;
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    // currentPart can equal kPartMapParts, one past the last button. Parts beyond the current one
    // do not react to the pointer.
    const int last = std::min(currentPart, kPartMapParts - 1);
    for (int i = 0; i <= last && i < static_cast<int>(partButtons.size()); ++i) {
        CBaseGui* button = partButtons[static_cast<size_t>(i)];
        if (!button)
            continue;
        if (!button->HitTest(x, y))
            continue;
        hoveredPart = i;
        hovering = true;
        int unflagged = 0;
        for (const TMiniGameLevel& level : g_MiniGameLevelList.levels)
            unflagged += level.flag == 0;
        gaugeSegments = PartMapGaugeSegments(g_MiniGameLevelList.IndexOf(g_currentMiniGameLevel, true),
                                             unflagged, hoveredPart);
        // The first button hit wins, so overlapping buttons resolve to the lower part.
        break;
    }
}

void CGlobalMapDialog::Render() {
    CXDialog::Render();
    if (!cloudSprite)
        return;
    auto draw = [](qelSprite* sprite, float x, float y) {
        if (sprite)
            gui::DrawSpriteEx(sprite, x, y, 0.0f, 1.0f, 1.0f, nullptr);
    };
    // With currentPart 1 the clouds lie over parts 2, 3 and 4. The current part's own cloud is the
    // drifting one below.
    for (int p = currentPart + 1; p < kPartMapParts; ++p)
        draw(cloudSprite, kPartPlaces[p].x, kPartPlaces[p].y);
    draw(cloudSprite, cloudX, cloudY);
    // Path keys are one higher than part indexes, so these are the finished parts, drawn whole.
    // The current part's path follows separately.
    for (int p = 0; p <= currentPart; ++p) {
        const auto path = paths.find(p);
        if (path != paths.end())
            for (const TMapPathPoint& point : path->second)
                draw(smallPointSprite, point.x, point.y);
    }
    const auto next = paths.find(currentPart + 1);
    if (next != paths.end() && !next->second.empty()) {
        // Cutting off the fraction makes whole points appear one by one: at 2.7 the points 0 to 2
        // show, and the large dot sits on point 2. The clamp keeps the index inside the path.
        const int head =
            std::clamp(static_cast<int>(shownPoints), 0, static_cast<int>(next->second.size()) - 1);
        for (int i = 0; i <= head; ++i)
            draw(smallPointSprite, next->second[static_cast<size_t>(i)].x,
                 next->second[static_cast<size_t>(i)].y);
        draw(pointSprite, next->second[static_cast<size_t>(head)].x,
             next->second[static_cast<size_t>(head)].y);
    }
    if (hovering && gaugeBack && gaugeBlue && gaugeRed && hoveredPart >= 0 && hoveredPart < kPartMapParts) {
        const qelVector anchor = kPartPlaces[hoveredPart];
        draw(gaugeBack, anchor.x - 115.0f, anchor.y + 15.0f);
        const int filled = std::clamp(gaugeSegments, 0, kPartMapGaugeSegments);
        // For part 0, anchored at 230, 418, the first segment is at 148, 483 and the next at 176,
        // 483.
        for (int i = 0; i < filled; ++i)
            draw(gaugeBlue, anchor.x - 115.0f + 33.0f + 28.0f * static_cast<float>(i),
                 anchor.y + 15.0f + 50.0f);
        // The red segment marks the place right after the blue ones, so a full gauge has none.
        if (filled < kPartMapGaugeSegments)
            draw(gaugeRed, anchor.x - 115.0f + 33.0f + 28.0f * static_cast<float>(filled),
                 anchor.y + 15.0f + 50.0f);
    }
}
