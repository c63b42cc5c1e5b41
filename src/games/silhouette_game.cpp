#include "games/silhouette_game.h"

#include "gui/list_box.h"
#include "support/localization.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdint>
#include <vector>

CFindSilhouette::~CFindSilhouette() {
    if (tallList)
        tallList->heightStep = savedRowHeight;
}

bool CFindSilhouette::Init() {
    visibleListLength = 4;
    CFindObject::Init();
    if (listWidget) {
        tallList = listWidget;
        savedRowHeight = listWidget->heightStep;
        listWidget->heightStep = kRowHeight;
    }
    return true;
}

void CFindSilhouette::Update(float dt) {
    CFindObject::Update(dt);
    if (listWidget)
        listWidget->heightStep = kRowHeight;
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
    const int n = std::min(present, count - GetFoundCount(desc));
    if (n <= 0)
        return;
    // The name stays with the row (its tool tip); the silhouette is what the row shows.
    CListBoxBaseElement* row = list->AddRowWithTag(g_Localization.GetText(desc->name_desc.c_str()),
                                                   reinterpret_cast<intptr_t>(desc), nullptr, n);
    if (!row)
        return;
    row->sprite = desc->sprite_silhouette_ptr;
    row->textOffset = qelVector(kCountOffsetX, kCountOffsetY);
    row->object = const_cast<THidingObjectDesc*>(desc);
    row->tag = desc->type;
    listedCount += n;
}

int CFindSilhouette::GetFoundCount(const THidingObjectDesc* desc) {
    if (!desc)
        return 0;
    auto it = foundByDesc.find(desc->name);
    return it == foundByDesc.end() ? 0 : it->second;
}

void CFindSilhouette::OnObjectFound(CWorldObject* object) {
    CFindObject::OnObjectFound(object);
    // What the hidden-object game does not count as a find is not counted here either.
    if (!object || object->hide_object_mutex == -1)
        return;
    if (const TObjectDesc* desc = object->GetDesc())
        ++foundByDesc[desc->name];
}
