// The title card of a game.
#include "dialogs/title_game_dialog.h"

#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "schemas/locations.h"
#include "support/text_format.h"

CTitleGame::CTitleGame() {
    drawOrder = 50;
}

CTitleGame::~CTitleGame() {
    // Removes the close button's entry, whose user data is this object.
    g_GuiEventRegistry.UnregisterUserData(this);
}

void CTitleGame::Release() {
    CXDialog::Release();
}

bool CTitleGame::Init() {
    CXDialog::Init();
    blender.ClearAlpha();
    if (CBaseGui* close = FindChild("button_close"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, close, this,
                                    [](void*, void* self) { static_cast<CTitleGame*>(self)->Close(true); });
    // Null when the child is missing or is not a text; the setters and Render check for it.
    titleWidget = dynamic_cast<CText*>(FindChild("title"));
    textWidget = dynamic_cast<CText*>(FindChild("text"));
    // Clears any text from the layout, so the card stays blank until the setters fill it.
    if (titleWidget)
        titleWidget->SetText(L"");
    if (textWidget)
        textWidget->SetText(L"");
    return true;
}

void CTitleGame::SetTitle(const std::string& utf8) {
    if (!titleWidget)
        return;
    std::wstring wide;
    Utf8ToWide(utf8, wide);
    titleWidget->SetText(wide);
}

void CTitleGame::SetText(const std::string& utf8) {
    if (!textWidget)
        return;
    std::wstring wide;
    Utf8ToWide(utf8, wide);
    textWidget->SetText(wide);
}

void CTitleGame::Open() {
    CXDialog::Open();
    if (CBaseGui* back = FindChild("BgBackGround"))
        back->alpha = 0;
}

void CTitleGame::Close(bool ok) {
    CXDialog::Close(ok);
}

void CTitleGame::Update(float dt) {
    CXDialog::Update(dt);
    blender.Update(dt);
}

// The limit is one because the open card is itself in the list. If either text widget is missing,
// nothing at all is drawn, background included.
void CTitleGame::Render() {
    // Hidden while another dialog is open with it.
    if (g_GuiManager.openDialogs.size() > 1 || !titleWidget || !textWidget)
        return;
    if (CBaseGui* back = FindChild("BgBackGround")) {
        // Shifts the background to screen coordinates for this draw only; without the restore it
        // would drift further each frame.
        const qelVector saved = back->position;
        back->position = back->position + position;
        back->Render();
        back->position = saved;
    }
    CXDialog::Render();
    blender.Render();
}

bool ShowGameTitleCard(const TGame& record) {
    // The title alone decides: a record with only a declaration shows no card.
    if (record.title_game.empty())
        return false;
    auto* card = dynamic_cast<CTitleGame*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "title_game_dialog"));
    if (!card)
        return false;
    // Both texts are set before opening, so the card never opens with the previous game's words;
    // an empty declaration clears the old one.
    card->SetTitle(record.title_game);
    card->SetText(record.declaration_game);
    card->Open();
    return true;
}
