// The one switchboard of widget and game events: callbacks registered per channel, event id and source
// (or any source), called as callback(source, user data); removals by event wait in a queue until the
// next registration or fire.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

// Called as callback(source, user data); the result is ignored.
using TGuiCallbackFn = void (*)(void* source, void* userData);

struct TGuiEventKey {
    int event = 0;
    // Null stands for any source.
    void* source = nullptr;

    bool operator<(const TGuiEventKey& other) const {
        if (event != other.event)
            return event < other.event;
        return reinterpret_cast<uintptr_t>(source) < reinterpret_cast<uintptr_t>(other.source);
    }
};

struct TGuiCallback {
    TGuiCallbackFn callback = nullptr;
    void* userData = nullptr;
};

struct TGuiPendingRemoval {
    int channel = 0;
    int event = 0;
    // Null: any key of that event.
    void* source = nullptr;
    void* userData = nullptr;
    // Null: any callback.
    TGuiCallbackFn callback = nullptr;
};

// Channel 0: widget events; channel 1: game events.
enum : int { GUI_CHANNEL_WIDGETS = 0, GUI_CHANNEL_GAME = 1 };

// Widget events (channel 0).
enum : int {
    GUI_EVENT_CLICK = 0,
    GUI_EVENT_RELEASED_IN_RECT = 1,
    GUI_EVENT_RELEASED_ON_PIXEL = 2,
    GUI_EVENT_HOVER = 3,
    GUI_EVENT_ROW_CHOSEN = 4,
    GUI_EVENT_UNUSED = 5,
    GUI_EVENT_DIALOG_OPENED = 6,
    GUI_EVENT_DIALOG_OK = 7,
    GUI_EVENT_DIALOG_CANCEL = 8,
    GUI_EVENT_DIALOG_CLOSED = 9,
    GUI_EVENT_EDIT_DONE = 10,
    GUI_EVENT_EDIT_ESCAPE = 11,
    GUI_EVENT_EDIT_CHAR = 12,
    GUI_EVENT_EDIT_BACKSPACE = 13,
    GUI_EVENT_EDIT_CARET = 14,
    GUI_EVENT_ROW_REMOVING = 15,
    GUI_EVENT_SLIDER_MOVED = 16,
    GUI_EVENT_ROW_DROPPED = 17,
    GUI_EVENT_ROW_DRAGGED = 18,
    GUI_EVENT_ROW_HOVERED = 19,
    GUI_EVENT_ELEMENT_DROPPED = 20,
};

class CGuiEventRegistry {
public:
    void Register(int channel, int event, void* source, void* userData, TGuiCallbackFn callback);
    void RegisterAnySource(int channel, int event, void* userData, TGuiCallbackFn callback);
    void Fire(int channel, int event, void* source);
    bool HasHandler(int channel, int event, void* source) const;
    void Unregister(int channel, int event, void* source, void* userData, TGuiCallbackFn callback);
    void UnregisterEvent(int channel, int event, void* userData);
    void UnregisterUserData(void* userData);
    void ClearAll();

private:
    using KeyMap = std::map<TGuiEventKey, std::vector<TGuiCallback>>;

    void Add(int channel, const TGuiEventKey& key, void* userData, TGuiCallbackFn callback);
    void ApplyQueue();
    void ApplyRemoval(const TGuiPendingRemoval& removal);
    // Calls every entry of one key; the list is looked up again before every step, so callbacks may add,
    // remove or clear entries (even the whole registry) without the walk reading a freed list.
    void Walk(int channel, const TGuiEventKey& key, void* source);

    std::map<int, KeyMap> channels_;
    std::deque<TGuiPendingRemoval> queue_;
};

extern CGuiEventRegistry g_GuiEventRegistry;
