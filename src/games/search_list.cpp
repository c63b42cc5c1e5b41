// The find lists of a game ("finds" parameter), the entries offered in the search list and the rows of
// the list widget.
#include "games/base_game.h"

#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "gui/list_box.h"
#include "media/animation_manager.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/localization.h"
#include "support/shell_state.h"
#include "support/text_format.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Turns a game's finds text into the rows of the list widget in three stages: find lists of wanted
// types, a search list of counted entries, and the rows themselves. BuildFindList runs
// BuildSearchList, which ends in RefillSearchList, which calls FillSearchListLine for its entries;
// findCount, foundInList and listedCount are the budget they share. DropFinishedListEntries later
// removes entries with nothing left in the scene and repeats only the last stage. Presence and
// number come from HasObjectsNamed and CountObjectsNamed, which a derived game can override to
// count its own way. Random choices fall back to index 0 when random_list is off or no engine is
// running.
int RandomIndex(size_t size) {
    if (size == 0 || !g_GameParams.random_list)
        return 0;
    EngineRef qel = EngineRef::RunningOnly();
    return qel ? qel->Random_NextInt(0, static_cast<int>(size) - 1) : 0;
}

} // namespace

// Splits the text at bars into tokens of the form type, optional comma and extra, hash, count,
// optional star. For "cup,red#3*|key#2" the first list gets cup with 3, because of the star, the
// second gets key with 2, and the third gets cup with "red" and key with an empty extra.
TFindLists ParseFindsText(const std::string& finds) {
    TFindLists lists;
    size_t start = 0;
    while (start <= finds.size()) {
        size_t bar = finds.find('|', start);
        std::string token = finds.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // After the last token start becomes size() + 1, which ends the loop. An empty token, as
        // after a trailing bar, has no hash and is skipped below.
        start = bar == std::string::npos ? finds.size() + 1 : bar + 1;
        size_t hash = token.find('#');
        if (hash == std::string::npos)
            continue;
        size_t comma = token.find(',');
        std::string extra;
        // Only a comma before the hash separates an extra; a later one leaves the type running up
        // to the hash.
        if (comma != std::string::npos && comma < hash)
            extra = token.substr(comma + 1, hash - comma - 1);
        int count = std::atoi(token.c_str() + hash + 1);
        std::string type = token.substr(0, comma != std::string::npos && comma < hash ? comma : hash);
        if (!token.empty() && token.back() == '*')
            lists.first.emplace_back(type, count);
        else
            lists.second.emplace_back(type, count);
        lists.third.emplace_back(type, extra);
    }
    return lists;
}

// Lowers the sum of the counts to the limit one at a time, working from the back, so the front
// entries last longest. Counts 2 and 3 with limit 2 become 2,2, then 2,1, and then the second
// entry is erased.
void TrimSearchListCounts(std::vector<TFindEntry>& list, int limit) {
    auto total = [&list] {
        long sum = 0;
        for (const TFindEntry& e : list)
            sum += e.second;
        return sum;
    };
    while (total() > limit) {
        bool changed = false;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].second > 1) {
                --list[i].second;
                changed = true;
                break;
            }
            if (list[i].second == 1) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
        // When no count above zero is left, as can happen with a negative limit, another round
        // would change nothing, so the loop has to end here.
        if (!changed)
            break;
    }
}

void CBaseGame::BuildFindList(const std::string& finds) {
    findLists[0].clear();
    findLists[1].clear();
    // Free search takes its wanted types from the scene itself and ignores the finds text. Decor
    // and descriptions already found at least once are left out.
    if (g_PlayState.freeSearchMode) {
        std::map<std::string, int> counts;
        for (auto& [index, field] : g_worldObjectManager.fields)
            for (CWorldObject* o : field.objects) {
                TObjectDesc* d = o->GetDesc();
                if (!d || d->decor || GetFoundCount(d) >= 1)
                    continue;
                ++counts[d->type];
            }
        for (auto& [type, n] : counts)
            findLists[1].emplace_back(type, n);
        // The clamp keeps a negative limit from turning into a huge size_t. Without random choice
        // the entries go from the front, which is the alphabetical start because they came out of
        // a map.
        while (findLists[1].size() > static_cast<size_t>(std::max(0, g_GameParams.free_game_max_count_objs)))
            findLists[1].erase(findLists[1].begin() + RandomIndex(findLists[1].size()));
        // So large a findCount keeps the later budget checks from cutting a list that has already
        // been limited above.
        findCount = 10000;
    } else {
        TFindLists lists = ParseFindsText(finds);
        findLists[0] = std::move(lists.first);
        findLists[1] = std::move(lists.second);
        findExtras.insert(findExtras.end(), lists.third.begin(), lists.third.end());
    }
    BuildSearchList();
}

// Types without usable objects are set aside and come back at the end with count 0, so that they
// can show as finished rows. Without a list widget the search list stays empty.
void CBaseGame::BuildSearchList() {
    listedCount = 0;
    searchList.clear();
    std::set<std::string> removedFirst, removedSecond;
    if (listWidget) {
        listWidget->Clear();
        std::vector<TFindEntry> first, second;
        for (const TFindEntry& e : findLists[0]) {
            if (HasObjectsNamed(e.first))
                first.push_back(e);
            else
                removedFirst.insert(e.first);
        }
        for (const TFindEntry& e : findLists[1]) {
            if (HasObjectsNamed(e.first))
                second.push_back(e);
            else
                removedSecond.insert(e.first);
        }
        while (second.size() > static_cast<size_t>(std::max(0, findCount)))
            second.erase(second.begin() + RandomIndex(second.size()));
        // Only the front entry changes place; with random choice off it is swapped with itself and
        // the order stays.
        if (second.size() >= 3)
            std::swap(second[0], second[static_cast<size_t>(RandomIndex(second.size()))]);
        // Entries of the first list go ahead of the others in reverse order: A and B before X give
        // B, A, X.
        for (const TFindEntry& e : first)
            second.insert(second.begin(), e);
        int found = 0;
        for (auto& [type, n] : foundCounts)
            found += n;
        std::vector<TFindEntry> full = findLists[0];
        full.insert(full.end(), findLists[1].begin(), findLists[1].end());
        int skipped = 0;
        // Takes as many entries as there are finds left, and each entry whose wanted count is
        // below 1 widens the window by one. With findCount 5 and 2 found, three entries are looked
        // at; if one of them is skipped, a fourth is reached.
        for (size_t n = 0; n < second.size() && static_cast<int>(n) < skipped + findCount - found; ++n) {
            const TFindEntry& e = second[n];
            auto it = std::find_if(full.begin(), full.end(),
                                   [&](const TFindEntry& f) { return f.first == e.first; });
            if (it != full.end() && it->second < 1) {
                ++skipped;
                continue;
            }
            if (g_worldObjectManager.GetDescByType(e.first.c_str()))
                searchList.push_back(e);
        }
    }
    // This compares the number of distinct types found, whereas the sum above adds up the objects.
    if (foundCounts.size() >= static_cast<size_t>(std::max(0, findCount)))
        searchList.clear();
    // The wanted count gives way to the number present: an entry key#2 with five keys in the scene
    // becomes 5 before trimming.
    for (TFindEntry& e : searchList)
        if (TObjectDesc* d = g_worldObjectManager.GetDescByType(e.first.c_str())) {
            int n = 0;
            CountObjectsNamed(d, &n, this);
            e.second = n;
        }
    TrimSearchListCounts(searchList, findCount);
    // Added after the clearing and trimming, so types with nothing to find stay in the search list
    // even when the rest was emptied.
    for (const std::string& t : removedSecond)
        searchList.emplace_back(t, 0);
    for (const std::string& t : removedFirst)
        searchList.emplace_back(t, 0);
    RefillSearchList();
}

// Rebuilds the rows without changing searchList. The result is the number of objects the rows ask
// for, summed in listedCount, not the number of rows.
int CBaseGame::RefillSearchList() {
    if (!listWidget)
        return 0;
    listedCount = 0;
    foundInList = 0;
    listWidget->Clear();
    // -1 means the widget has no visible length yet; a value already set is kept.
    if (listWidget->maxVisible == -1)
        listWidget->maxVisible = GetVisibleListLength();
    // The set makes a type that stands in both find lists add its finds only once.
    std::set<std::string> listed;
    for (const auto& list : findLists)
        for (const TFindEntry& e : list)
            listed.insert(e.first);
    for (const std::string& t : listed) {
        auto it = foundCounts.find(t);
        if (it != foundCounts.end())
            foundInList += it->second;
    }
    // Nothing is left to find, and the widget stays empty as cleared above.
    if (foundInList >= findCount)
        return 0;
    bool whole = true;
    for (const TFindEntry& e : searchList) {
        // With findCount 6 and 2 already found, rows are added until they ask for 4 objects.
        // Zero-count entries at the end are reached only if that budget is not used up.
        if (listedCount >= findCount - foundInList) {
            whole = false;
            break;
        }
        if (TObjectDesc* d = g_worldObjectManager.GetDescByType(e.first.c_str()))
            FillSearchListLine(d, listWidget, e.second);
    }
    // Active rows move ahead of the dimmed ones, and each group keeps its order.
    if (g_GameParams.vertical_toolbar)
        std::stable_partition(listWidget->rows.begin(), listWidget->rows.end(),
                              [](const CListBoxBaseElement& r) { return r.active; });
    // FillSearchListLine gives the last found type its particle. After a cut the row may not have
    // been made yet, so the name is kept for the next refill.
    if (whole)
        g_lastFoundType.clear();
    return listedCount;
}

// Adds an active row while objects are wanted and present, otherwise a dimmed one. An active row
// adds its number to listedCount, which RefillSearchList reads before the next entry.
void CBaseGame::FillSearchListLine(const THidingObjectDesc* desc, CBaseListBox* list, int count) {
    if (!desc || !list)
        return;
    qelFont* font = g_pResourceManager && !desc->alternative_font.empty()
                        ? g_pResourceManager->GetFont(desc->alternative_font.c_str())
                        : nullptr;
    std::wstring text = g_Localization.GetText(desc->name_desc.c_str());
    int present = 0;
    if (CountObjectsNamed(desc, &present, this)) {
        int d = std::min(count, present);
        bool active = d > 0;
        if (d > 0) {
            // The last row is cut to what the budget leaves: with findCount 6, foundInList 2 and
            // listedCount 3, a row for 3 objects shows 1.
            if (listedCount + d > findCount - foundInList)
                d = findCount - foundInList - listedCount;
            listedCount += d;
        }
        if (d > 1)
            text += FormatWString(L" $%d", d);
        CListBoxBaseElement* row = list->AddRowWithTag(text, reinterpret_cast<intptr_t>(desc), font, d);
        if (!row)
            return;
        // IsInVisibleSearchList recognises a row by the type of this object,
        // DropFinishedListEntries by the tag, so both must be set.
        row->object = const_cast<THidingObjectDesc*>(desc);
        row->tag = desc->type;
        row->SetAnimation("list_line");
        row->active = active;
        row->alpha = active ? 255.0f : 128.0f;
        return;
    }
    CListBoxBaseElement* row = list->AddRowWithTag(text, reinterpret_cast<intptr_t>(desc), font, 0);
    if (!row)
        return;
    row->object = const_cast<THidingObjectDesc*>(desc);
    row->tag = desc->type;
    row->SetAnimation("list_line");
    row->alpha = 128.0f;
    row->active = false;
    // Only the type found last plays the particle; any other finished row is marked so that
    // DropFinishedListEntries need not wait for its animation.
    if (desc->type == g_lastFoundType)
        row->SetParticle(g_GameParams.list_particle_accept.c_str());
    else
        row->finishAtOnce = true;
}

// The count is zeroed first, so a false result leaves 0 in it. A null count asks only whether
// there are objects.
bool CBaseGame::CountObjectsNamed(const THidingObjectDesc* desc, int* count, CBaseGame* game) {
    if (count)
        *count = 0;
    if (!desc)
        return false;
    std::vector<CWorldObject*> found;
    if (!g_worldObjectManager.CollectObjectsByType(desc->type, found, game) || found.empty())
        return false;
    if (count)
        *count = static_cast<int>(found.size());
    return true;
}

// One object whose inclusive emotion range holds the player's stage value is enough. At 70, an
// object with range 80 to 100 does not count.
bool CBaseGame::HasObjectsNamed(const std::string& type) {
    std::vector<CWorldObject*> found;
    g_worldObjectManager.CollectObjectsByType(type, found, nullptr);
    // Used when there is no current profile.
    int emotion = 70;
    if (TProfile* p = g_ProfileManager.GetCurrentProfile())
        emotion = p->progress.GetInventoryState(g_PlayState.currentPlayer).stage_value;
    for (CWorldObject* o : found)
        if (const TObjectDesc* d = o->GetDesc())
            if (d->min_emotion <= emotion && emotion <= d->max_emotion)
                return true;
    return false;
}

bool CBaseGame::IsInVisibleSearchList(const THidingObjectDesc* desc) {
    if (!desc || !listWidget)
        return false;
    auto sameType = [desc](const CListBoxBaseElement& r) {
        auto* d = static_cast<const THidingObjectDesc*>(r.object);
        return d && d->type == desc->type;
    };
    // On a vertical toolbar a row beyond those the widget shows now is out of sight (not while the game
    // is in its state 4).
    const size_t shown = listWidget->maxVisible < 0
                             ? listWidget->rows.size()
                             : std::min(listWidget->rows.size(), static_cast<size_t>(listWidget->maxVisible));
    // One row of the type beyond the shown ones is enough for a refusal, even if another stands
    // within them.
    if (g_GameParams.vertical_toolbar && gameState != 4)
        for (size_t i = 0; i < listWidget->rows.size(); ++i)
            if (sameType(listWidget->rows[i]) && i + 1 > shown)
                return false;
    // Game types 3 and 4 search up to 100 rows whatever the widget shows.
    size_t n = record && (record->game_type == 3 || record->game_type == 4)
                   ? 100
                   : static_cast<size_t>(std::max(0, listWidget->maxVisible));
    for (size_t i = 0; i < listWidget->rows.size() && i < n; ++i)
        if (sameType(listWidget->rows[i]))
            return true;
    return false;
}

// An entry goes once the scene has no objects for it and its row has finished its effects; until
// then it stays, so the player sees the row play out.
void CBaseGame::DropFinishedListEntries() {
    if (!listWidget)
        return;
    bool removed = false;
    // The index advances only past kept entries, because erasing moves the next one into the same
    // place.
    for (size_t i = 0; i < searchList.size();) {
        TObjectDesc* d = g_worldObjectManager.GetDescByType(searchList[i].first.c_str());
        int n = 0;
        if (d && CountObjectsNamed(d, &n, this)) {
            ++i;
            continue;
        }
        const CListBoxBaseElement* row = nullptr;
        for (const CListBoxBaseElement& r : listWidget->rows)
            if (r.tag == searchList[i].first)
                row = &r;
        // An entry without a row has nothing to wait for. Otherwise the emitter must be gone, and
        // the animation must be absent, finished or waived by finishAtOnce.
        bool done = !row || (row->emitter == -1 && (row->finishAtOnce || row->animation == -1 ||
                                                    g_AnimationManager.IsAnimationFinished(row->animation)));
        if (done) {
            searchList.erase(searchList.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    // Refilling replaces all rows, including those whose animation is still awaited, so it happens
    // only after a removal.
    if (removed)
        RefillSearchList();
}
