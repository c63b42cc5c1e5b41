// Locations and objects: a location's "main.xml" with the files it names (prompts, object list, object
// descriptions, localization), a room's layout ("Scene") as a game starts it and as a saved scene text
// is applied, the object list and object descriptions, the global objects' index, and the room and map
// files of the map. Byte 0 picks the reader; the rest is split at its first zero byte into the file read
// and the text that every file it names holds.
// Properties: a loaded location's record carries the location's name; a room layout read whole is
// written by the game to a text that reads back whole and writes the very same text; every object
// description taken into the world has a name.
#include "controller/location_loader.h"
#include "fuzz_support.h"
#include "record_round_trip.h"
#include "schemas/locations.h"
#include "schemas/maps.h"
#include "schemas/scene_layout.h"
#include "world/object_desc.h"
#include "world/scene_description.h"
#include "world/world_object_manager.h"

namespace {

constexpr const char* kFile = "Data/Fuzz/location.xml";
constexpr const char* kLocation = "Fuzz";

void CheckDescriptions() {
    for (const TObjectDesc* desc : g_worldObjectManager.AllDescs())
        FUZZ_CHECK(desc && !desc->name.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (size < 1)
        return 0;
    const std::string file = fuzz::ServeInput(kFile, data + 1, size - 1);
    switch (data[0] % 6) {
    case 0: {
        fuzz::MemoryFiles()[std::string(kLocationsFolder) + kLocation + "/main.xml"] = file;
        TLocation location;
        if (LoadLocation(3, kLocation, "-1", 0, &location))
            FUZZ_CHECK(location.TechName == kLocation);
        CheckDescriptions();
        break;
    }
    case 1: {
        THOScene scene;
        LoadSceneDescription(kFile, &scene, nullptr);
        fuzz::CheckRecordRoundTrip<THOScene>(file, "Scene");
        break;
    }
    case 2: {
        int unmade = 0;
        ApplySceneDescription(file.c_str(), nullptr, &unmade);
        FUZZ_CHECK(unmade >= 0);
        break;
    }
    case 3:
        g_worldObjectManager.LoadObjectList(kFile, data[0] & 0x80);
        CheckDescriptions();
        break;
    case 4:
        g_worldObjectManager.LoadGlobalObjects(kFile);
        break;
    case 5: {
        TGlobalMapDesc room;
        LoadRoomFile(&room, kFile);
        TGlobalRoomDesc map;
        LoadMapFile(&map, kFile);
        break;
    }
    }
    g_worldObjectManager.Reset();
    fuzz::ClearFiles();
    return 0;
}
