#include "games/silhouette_game.h"

#include "gui/list_box.h"
#include "support/text_format.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// How many tall rows one column of the list holds: as many as its height takes, at least one. A column
// of the list's own size would put the later rows below its panel.
int TallRowsPerColumn(const CBaseListBox& list, int own) {
    const int fit = static_cast<int>(static_cast<float>(list.rect.height) / CFindSilhouette::kRowHeight);
    return std::max(1, std::min(own, fit));
}

} // namespace

CFindSilhouette::~CFindSilhouette() {
    if (tallList) {
        tallList->heightStep = savedRowHeight;
        tallList->maxInColumn = savedRowsPerColumn;
    }
}

bool CFindSilhouette::Init() {
    visibleListLength = 4;
    CFindObject::Init();
    if (listWidget) {
        tallList = listWidget;
        savedRowHeight = listWidget->heightStep;
        savedRowsPerColumn = listWidget->maxInColumn;
        listWidget->heightStep = kRowHeight;
        listWidget->maxInColumn = TallRowsPerColumn(*listWidget, savedRowsPerColumn);
    }
    return true;
}

void CFindSilhouette::Update(float dt) {
    CFindObject::Update(dt);
    if (listWidget) {
        listWidget->heightStep = kRowHeight;
        if (listWidget == tallList)
            listWidget->maxInColumn = TallRowsPerColumn(*listWidget, savedRowsPerColumn);
    }
}

bool CFindSilhouette::IsInVisibleSearchList(const THidingObjectDesc* desc) {
    if (!desc || !listWidget)
        return false;
    const size_t shown =
        std::min(listWidget->rows.size(), static_cast<size_t>(std::max(0, visibleListLength)));
    for (size_t i = 0; i < shown; ++i)
        if (listWidget->rows[i].object == desc)
            return true;
    return false;
}

bool CFindSilhouette::CountObjectsOfDesc(const THidingObjectDesc* desc, int* count) {
    if (count)
        *count = 0;
    std::vector<CWorldObject*> objects;
    if (!desc || !g_worldObjectManager.CollectObjectsOfDesc(desc, objects))
        return false;
    if (count)
        *count = static_cast<int>(objects.size());
    return true;
}

bool CFindSilhouette::HasObjectsNamed(const std::string& type) {
    const THidingObjectDesc* desc = g_worldObjectManager.GetDescByType(type.c_str());
    if (!desc)
        desc = g_worldObjectManager.GetDesc(type.c_str());
    return CountObjectsOfDesc(desc, nullptr);
}

void CFindSilhouette::FillSearchListLine(const THidingObjectDesc* desc, CBaseListBox* list, int count) {
    int present = 0;
    if (!desc || !list || !desc->sprite_silhouette_ptr || !CountObjectsOfDesc(desc, &present))
        return;
    // Wanted: what the room's list asks of the description (else what the search list passes), less what
    // the game has counted found, which the saved game keeps; so a room continued from its save reads the
    // same as before it was left. Never more than the scene still holds.
    int wanted = count;
    for (const auto& findList : findLists)
        for (const TFindEntry& e : findList)
            if (e.first == desc->type)
                wanted = e.second;
    const int n = std::min(present, wanted - GetFoundCount(desc));
    if (n <= 0)
        return;
    // The row shows the silhouette and, beside it, how many are still wanted.
    CListBoxBaseElement* row =
        list->AddRowWithTag(FormatWString(L"%d", n), reinterpret_cast<intptr_t>(desc), nullptr, n);
    if (!row)
        return;
    row->sprite = desc->sprite_silhouette_ptr;
    row->textOffset = qelVector(kCountOffsetX, kCountOffsetY);
    row->object = const_cast<THidingObjectDesc*>(desc);
    row->tag = desc->type;
    listedCount += n;
}
