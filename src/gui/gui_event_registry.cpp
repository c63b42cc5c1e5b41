// The event registry: registration with the duplicate rule, the two-step fire and the removal queue.
#include "gui/gui_event_registry.h"

#include <cstddef>

// Stores callbacks by channel, then by event and source, and calls those of one key in the order
// they were registered. Removals by event are only queued; registering and firing apply the queue
// before doing their own work. UnregisterUserData and ClearAll act at once instead.
CGuiEventRegistry g_GuiEventRegistry;

void CGuiEventRegistry::Add(int channel, const TGuiEventKey& key, void* userData, TGuiCallbackFn callback) {
    // Callback and user data together identify an entry: the same pair under one key is kept once,
    // while the same callback with other user data gets its own call.
    std::vector<TGuiCallback>& list = channels_[channel][key];
    for (const TGuiCallback& entry : list)
        if (entry.callback == callback && entry.userData == userData)
            return;
    list.push_back({callback, userData});
}

void CGuiEventRegistry::Register(int channel, int event, void* source, void* userData,
                                 TGuiCallbackFn callback) {
    // Must come before Add. After Unregister and Register of the same pair, the old entry goes and
    // the new one stays; in the other order Add would see a duplicate and the pending removal
    // would then delete it.
    ApplyQueue();
    // Null is the key for any source, so it is refused here instead of widening the registration.
    if (!source)
        return;
    Add(channel, {event, source}, userData, callback);
}

void CGuiEventRegistry::RegisterAnySource(int channel, int event, void* userData, TGuiCallbackFn callback) {
    ApplyQueue();
    Add(channel, {event, nullptr}, userData, callback);
}

void CGuiEventRegistry::Walk(int channel, const TGuiEventKey& key, void* source) {
    // The size is read again at each step, so entries a callback appends to this key are called in
    // the same walk.
    for (std::size_t position = 0;; ++position) {
        auto ch = channels_.find(channel);
        if (ch == channels_.end())
            return;
        auto it = ch->second.find(key);
        if (it == ch->second.end() || position >= it->second.size())
            return;
        const TGuiCallback entry = it->second[position];
        if (entry.callback)
            entry.callback(source, entry.userData);
    }
}

void CGuiEventRegistry::Fire(int channel, int event, void* source) {
    if (channels_.empty())
        return;
    ApplyQueue();
    if (channels_.find(channel) == channels_.end())
        return;
    // Handlers of the exact source run before the any-source ones, which still receive the source
    // that fired.
    Walk(channel, {event, source}, source);
    Walk(channel, {event, nullptr}, source);
}

// Looks at the exact key alone: any-source handlers are found only by passing a null source, and
// removals still in the queue have no effect yet.
bool CGuiEventRegistry::HasHandler(int channel, int event, void* source) const {
    auto ch = channels_.find(channel);
    if (ch == channels_.end())
        return false;
    auto it = ch->second.find({event, source});
    if (it == ch->second.end())
        return false;
    for (const TGuiCallback& entry : it->second)
        if (entry.callback)
            return true;
    return false;
}

void CGuiEventRegistry::Unregister(int channel, int event, void* source, void* userData,
                                   TGuiCallbackFn callback) {
    queue_.push_back({channel, event, source, userData, callback});
}

void CGuiEventRegistry::UnregisterEvent(int channel, int event, void* userData) {
    // The null source and null callback match everything in ApplyRemoval, so this drops each entry
    // of the event that has this user data.
    queue_.push_back({channel, event, nullptr, userData, nullptr});
}

// Searches every channel immediately, so no registered entry holds the pointer once this returns.
// Emptied lists keep their keys.
void CGuiEventRegistry::UnregisterUserData(void* userData) {
    for (auto& [channel, keys] : channels_)
        for (auto& [key, list] : keys)
            for (std::size_t i = 0; i < list.size();) {
                if (list[i].userData == userData)
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    ++i;
            }
}

void CGuiEventRegistry::ClearAll() {
    channels_.clear();
    queue_.clear();
}

void CGuiEventRegistry::ApplyQueue() {
    while (!queue_.empty()) {
        const TGuiPendingRemoval removal = queue_.front();
        ApplyRemoval(removal);
        queue_.pop_front();
    }
}

void CGuiEventRegistry::ApplyRemoval(const TGuiPendingRemoval& removal) {
    auto ch = channels_.find(removal.channel);
    if (ch == channels_.end())
        return;
    KeyMap& keys = ch->second;
    for (auto it = keys.begin(); it != keys.end();) {
        // A null removal source matches every key of the event: for event 3 it visits (3, A), (3,
        // B) and (3, null).
        if ((removal.source && removal.source != it->first.source) || it->first.event != removal.event) {
            ++it;
            continue;
        }
        std::vector<TGuiCallback>& list = it->second;
        bool erased = false;
        for (std::size_t i = 0; i < list.size();) {
            const TGuiCallback& entry = list[i];
            if (entry.userData == removal.userData &&
                (!removal.callback || removal.callback == entry.callback)) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                erased = true;
            } else {
                ++i;
            }
        }
        // erase returns the following key, which keeps the iteration valid after the current one
        // is gone.
        if (erased && list.empty())
            it = keys.erase(it);
        else
            ++it;
    }
}
