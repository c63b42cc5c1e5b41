// The strategy guide.
#include "dialogs/strategy_guide.h"

#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "platform/data_paths.h"
#include "support/data_xml.h"
#include "support/view_transform.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace {

// Distance, in position units, at which a flying picture counts as arrived; MoveTowards then
// places it exactly on the target.
constexpr float kSnapDistance = 10.0f;

// A missing child and a child without text both give an empty string. GetText returns null for the
// latter, and a std::string must not be built from null.
std::string GuideChildString(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

// A missing element leaves the value as it was, so the caller's default stands. An element that is
// there but holds no number sets it to 0, which is what atof returns.
void ReadFloat(const TiXmlElement* parent, const char* name, float& value) {
    if (parent->FirstChildElement(name))
        value = static_cast<float>(std::atof(GuideChildString(parent, name).c_str()));
}

// Takes null, so callers can pass the result of FindChild straight in.
void ShowGuideButton(CBaseGui* button, bool on) {
    if (button) {
        button->SetVisible(on);
        button->SetEnabled(on);
    }
}

// Moves a point towards a target by step, snapping onto it once it is within the snap distance.
void MoveTowards(qelVector& point, const qelVector& from, const qelVector& target, float step) {
    const float dx = target.x - point.x, dy = target.y - point.y;
    if (std::sqrt(dx * dx + dy * dy) <= kSnapDistance) {
        point = target;
        return;
    }
    // The direction comes from the start of the flight, not from the moving point, so the path
    // stays one straight line. From (0, 0) to (300, 400) the length is 500, and a step of 14 adds
    // (8.4, 11.2).
    const float ux = target.x - from.x, uy = target.y - from.y;
    const float length = std::sqrt(ux * ux + uy * uy);
    // Equal start and target give no direction, and dividing by a zero length would spoil the
    // position.
    if (length <= 0.0f)
        return;
    point.x += ux / length * step;
    point.y += uy / length * step;
}

} // namespace

CStrategyGuide::CStrategyGuide() {
    drawOrder = 50;
}

CStrategyGuide::~CStrategyGuide() {
    // The button clicks are registered with this object as user data; the entries must go with it,
    // or a click would call back into a destroyed dialog.
    g_GuiEventRegistry.UnregisterUserData(this);
}

// The pages hold bare sprite pointers obtained from the resource manager, so they are dropped
// before it is.
void CStrategyGuide::Release() {
    CXDialog::Release();
    pages.clear();
    resources.reset();
}

// The old pages go first, so every failure leaves the guide empty instead of showing stale pages.
// The resource manager is made once and kept until Release; a later load reuses it and does not
// look at the script its file names.
bool CStrategyGuide::LoadPictures(const char* path) {
    pages.clear();
    std::string bytes;
    TiXmlDocument document;
    if (!path || !ReadDataBytes(path, bytes) || !ParseXmlData(bytes, path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "pictures" || !root->FirstChildElement("resources"))
        return false;
    ReadFloat(root, "left_x", leftPosition.x);
    ReadFloat(root, "left_y", leftPosition.y);
    // The element names must match the data file letter for letter, "rigth" included; an unmatched
    // name leaves the position unchanged.
    ReadFloat(root, "rigth_x", rightPosition.x);
    ReadFloat(root, "rigth_y", rightPosition.y);
    ReadFloat(root, "dist_text", captionDistance);
    if (!resources) {
        const std::string script = GuideChildString(root, "resources");
        // The script is named by data: it is read only from inside the data root.
        if (!platform::IsDataPath(script))
            return false;
        resources = std::make_unique<qelResourceManager>(script.c_str());
    }
    for (const TiXmlElement* picture = root->FirstChildElement("picture"); picture;
         picture = picture->NextSiblingElement("picture")) {
        const bool hasName = picture->FirstChildElement("name") != nullptr;
        const bool hasText = picture->FirstChildElement("text") != nullptr;
        const auto sprite = [this](const std::string& name) {
            qelSprite* found = name.empty() ? nullptr : resources->GetSprite(name.c_str());
            if (found) {
                // With the hot spot in the middle, a sprite is placed by its centre and grows
                // evenly around it. The click test in Update relies on this when it adds the hot
                // spot back.
                found->hotX = found->width / 2.0f;
                found->hotY = found->height / 2.0f;
            }
            return found;
        };
        TGuidePage page;
        page.picture = sprite(GuideChildString(picture, "name"));
        page.caption = sprite(GuideChildString(picture, "text"));
        // A page whose sprite was not found still takes its place, with a null pointer, which is
        // why drawing and hit testing check for null. An element with neither name nor text makes
        // no page.
        if (hasName || hasText)
            pages.push_back(page);
    }
    return true;
}

bool CStrategyGuide::Init() {
    CXDialog::Init();
    blender.ClearAlpha();
    // The result can be ignored: a failed load leaves no pages, and the other methods check
    // indices against the page count.
    LoadPictures(kPicturesFile);
    // Lambdas without captures convert to plain function pointers; the dialog itself reaches them
    // as the second argument, from the user data given at registration.
    const std::pair<const char*, void (*)(void*, void*)> buttons[] = {
        {"button_next", [](void*, void* self) { static_cast<CStrategyGuide*>(self)->Next(); }},
        {"button_prev", [](void*, void* self) { static_cast<CStrategyGuide*>(self)->Previous(); }},
        {"button_close", [](void*, void* self) { static_cast<CStrategyGuide*>(self)->CloseRequest(); }}};
    for (const auto& [name, callback] : buttons)
        if (CBaseGui* button = FindChild(name))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, button, this, callback);
    nextButton = FindChild("button_next");
    prevButton = FindChild("button_prev");
    if (CBaseGui* back = FindChild("BgBackGround")) {
        // The corner is the fallback when there is no first frame to measure. With the background
        // at (100, 50) and a frame of 800 by 600 the centre becomes (500, 350), still relative to
        // the dialog.
        bookCentre = back->position;
        if (TAnimTrack* track = back->GetCurrentAnimation(); track && !track->frames.empty())
            if (const qelSprite* sprite = track->frames[0].sprite)
                bookCentre = back->position + qelVector(sprite->width / 2.0f, sprite->height / 2.0f);
    }
    return true;
}

// The const_cast is there only to call FindChild; the child is just read. Without a background the
// dialog's own position serves as the origin.
qelVector CStrategyGuide::BookOrigin() const {
    const CBaseGui* back = const_cast<CStrategyGuide*>(this)->FindChild("BgBackGround");
    return position + (back ? back->position : qelVector());
}

// With five pages, Next shows while firstPage is 0 to 2 and Previous from 1 on; at 3 the last two
// pages are open.
void CStrategyGuide::UpdateButtons() {
    // The right page is the one after the first: Next leads on while a page lies beyond the right one.
    ShowGuideButton(nextButton, firstPage + 2 < pages.size());
    ShowGuideButton(prevButton, firstPage > 0);
}

// Turning moves by one page, so pages 0 and 1 give way to 1 and 2. It is locked during a zoom
// because zoomOrigin was worked out for the spread then open.
void CStrategyGuide::Next() {
    if (zooming || pages.size() < 2)
        return;
    if (firstPage + 2 < pages.size())
        ++firstPage;
    UpdateButtons();
}

void CStrategyGuide::Previous() {
    if (zooming || pages.size() < 2)
        return;
    // firstPage is unsigned: going below zero would wrap to a huge index.
    if (firstPage > 0)
        --firstPage;
    UpdateButtons();
}

// During a zoom this only sets the return flight going, from whatever phase it is in; Update does
// the closing once the picture is back to its normal size.
void CStrategyGuide::CloseRequest() {
    if (zooming) {
        zoomPhase = PhaseOut;
        closeAfterZoom = true;
        return;
    }
    Close(true);
}

void CStrategyGuide::ZoomPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return;
    zooming = true;
    zoomedPage = index;
    pages[static_cast<size_t>(index)].zoomed = true;
    zoomPhase = PhaseIn;
    // Any index other than firstPage is taken to be the right page, so the caller should pass one
    // of the two open pages.
    zoomOrigin = BookOrigin() + (static_cast<unsigned>(index) == firstPage ? leftPosition : rightPosition);
    zoomPosition = zoomOrigin;
}

void CStrategyGuide::Update(float dt) {
    CXDialog::Update(dt);
    blender.Update(dt);
    const bool pressed = g_GuiManager.Mouse().pressed;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const qelVector centre = position + bookCentre;
    if (zooming && zoomedPage >= 0 && zoomedPage < static_cast<int>(pages.size())) {
        TGuidePage& page = pages[static_cast<size_t>(zoomedPage)];
        if (zoomPhase == PhaseIn) {
            if (page.scale < kZoomScale) {
                // Growing from 1 to 2 at 4 per second takes about a quarter of a second, and the
                // picture moves only during that time, up to about 175 units at 700 per second.
                // Changing one of the three constants affects the others. The size is tested
                // before it is raised, so it may end slightly above 2.
                page.scale += dt * kScaleSpeed;
                MoveTowards(zoomPosition, zoomOrigin, centre, dt * kFlySpeed);
            } else {
                zoomPhase = PhaseRest;
            }
        } else if (zoomPhase == PhaseOut) {
            if (page.scale > 1.0f) {
                page.scale -= dt * kScaleSpeed;
                MoveTowards(zoomPosition, centre, zoomOrigin, dt * kFlySpeed);
            } else {
                // The last step may have gone below 1, so the size is set exactly. Clearing the
                // flag and the index hands the picture back to the normal page drawing in Render.
                page.scale = 1.0f;
                zooming = false;
                page.zoomed = false;
                zoomedPage = -1;
                if (closeAfterZoom) {
                    // The base Close is enough here, since the override adds only the reset of
                    // page sizes, just done for this page.
                    CXDialog::Close(true);
                    closeAfterZoom = false;
                }
            }
        } else if (pressed && page.picture &&
                   std::fabs(mx - centre.x) <= page.picture->width / 2.0f * page.scale &&
                   std::fabs(my - centre.y) <= page.picture->height / 2.0f * page.scale) {
            // Only a resting picture takes the click; one made in mid-flight does nothing. The
            // area follows the current size: a picture 300 wide at scale 2 accepts 300 units to
            // either side of the centre.
            zoomPhase = PhaseOut;
        }
    }
    ShowGuideButton(FindChild("button_notepad"), false);
    if (zooming || !pressed || pages.empty())
        return;
    const qelVector origin = BookOrigin();
    const auto hit = [&](unsigned index, const qelVector& at) {
        // The right page may not exist, as with a single page, so the index is checked before the
        // picture is read.
        const qelSprite* picture = index < pages.size() ? pages[index].picture : nullptr;
        // Turns the pointer into coordinates from the sprite's own corner. With the pointer at
        // 260, the origin at 100, the page at 200 and a hot spot of 150, x is 110.
        return picture && gui::TestSpritePixelAt(picture, mx - origin.x - at.x + picture->hotX,
                                                 my - origin.y - at.y + picture->hotY, false);
    };
    if (hit(firstPage, leftPosition))
        ZoomPage(static_cast<int>(firstPage));
    else if (hit(firstPage + 1, rightPosition))
        ZoomPage(static_cast<int>(firstPage + 1));
}

void CStrategyGuide::Render() {
    CBaseGui* back = FindChild("BgBackGround");
    if (back) {
        // The child's position is relative to the dialog, so it is shifted for this one draw. It
        // must be restored before BookOrigin is called, which adds the dialog's position itself.
        const qelVector saved = back->position;
        back->position = back->position + position;
        back->Render();
        back->position = saved;
    }
    const qelVector origin = BookOrigin();
    for (unsigned index : {firstPage, firstPage + 1}) {
        if (index >= pages.size())
            break;
        const TGuidePage& page = pages[index];
        const qelVector at = origin + (index == firstPage ? leftPosition : rightPosition);
        if (page.caption)
            gui::DrawSpriteEx(page.caption, at.x, at.y + captionDistance, 0.0f, 1.0f, 1.0f, nullptr);
        if (page.picture && !page.zoomed)
            gui::DrawSpriteEx(page.picture, at.x, at.y, 0.0f, page.scale, page.scale, nullptr);
    }
    // Drawn after both pages so that the flying picture covers them; its own place in the spread
    // was skipped above, while its caption stays.
    if (zoomedPage >= 0 && zoomedPage < static_cast<int>(pages.size()))
        if (const TGuidePage& page = pages[static_cast<size_t>(zoomedPage)]; page.picture)
            gui::DrawSpriteEx(page.picture, zoomPosition.x, zoomPosition.y, 0.0f, page.scale, page.scale,
                              nullptr);
    CXDialog::Render();
    blender.Render();
}

void CStrategyGuide::Open() {
    CXDialog::Open();
    if (CBaseGui* back = FindChild("BgBackGround"))
        back->alpha = 0;
    ShowGuideButton(FindChild("button_notepad"), false);
}

// The argument is ignored: the base dialog is told true in either case.
void CStrategyGuide::Close(bool) {
    CXDialog::Close(true);
    for (TGuidePage& page : pages)
        page.scale = 1.0f;
}
