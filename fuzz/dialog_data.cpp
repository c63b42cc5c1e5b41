// The dialogs' data files, each read by the dialog that shows it: help pages, tutorial cards,
// conversations, the shop's articles and its garden, the laboratory, the notepad's pages, the comics
// (the story pages), the part map, the level lists (the map of levels and the mini-games menu), the
// extras catalogue, the collection of global objects, the close-up hints and the strategy guide.
// Byte 0 picks the reader; the rest is split at its first zero byte into the file read and the text that
// every file it names holds (resource scripts, article files, catalogue groups).
// Properties: of a tutorial, conversation or garden file read whole, the text the game writes reads back
// whole and writes the very same text; every level of a mini-games list has a game type from -1 to
// kMaxGameType and a time limit from 0 to kMaxMiniGameLevelSeconds.
#include "controller/game_factory.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_level_file.h"
#include "dialogs/conversation_dialog.h"
#include "dialogs/global_object_dialog.h"
#include "dialogs/help_dialog.h"
#include "dialogs/hint_object_dialog.h"
#include "dialogs/laboratory_dialog.h"
#include "dialogs/map_levels_dialog.h"
#include "dialogs/notepad_dialog.h"
#include "dialogs/part_map_dialog.h"
#include "dialogs/shop_dialog.h"
#include "dialogs/strategy_guide.h"
#include "dialogs/tutorial_dialog.h"
#include "fuzz_support.h"
#include "profiles/extras_catalogue.h"
#include "record_round_trip.h"
#include "scenes/authorize_scene.h"
#include "schemas/conversations.h"
#include "schemas/shop.h"

namespace {

constexpr const char* kFile = "Data/Fuzz/dialog.xml";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (size < 1)
        return 0;
    const std::string file = fuzz::ServeInput(kFile, data + 1, size - 1);
    switch (data[0] % 15) {
    case 0: {
        CHelpDialog dialog;
        dialog.LoadPages(kFile);
        break;
    }
    case 1: {
        CTutorialDialog dialog;
        dialog.LoadCards(kFile);
        fuzz::CheckWrittenRecordRoundTrip<TTutorialDesc>(file, "Tutorial_Desc");
        break;
    }
    case 2:
        fuzz::CheckWrittenRecordRoundTrip<TPersDialogs>(file, kConversationRoot);
        break;
    case 3: {
        CShopDialog dialog;
        dialog.LoadPurchases(kFile, "Data/Fuzz/shop.res");
        break;
    }
    case 4: {
        CShopDialog dialog;
        dialog.LoadGarden(kFile);
        fuzz::CheckWrittenRecordRoundTrip<TGardenDesc>(file, "garden");
        break;
    }
    case 5: {
        CLaboratoryDialog dialog;
        dialog.LoadDescription(kFile);
        break;
    }
    case 6: {
        CGlobalHelpDialog dialog;
        dialog.LoadPages(kFile);
        break;
    }
    case 7: {
        fuzz::MemoryFiles().erase(kFile);
        fuzz::MemoryFiles()["Data/Scripts/Game/History.xml"] = file;
        CAuthorizeScene scene;
        scene.LoadHistory();
        break;
    }
    case 8: {
        CGlobalMapDialog dialog;
        dialog.LoadPaths(kFile);
        break;
    }
    case 9: {
        CMapLevels dialog;
        dialog.LoadLevels(kFile);
        break;
    }
    case 10: {
        CMiniGameLevelList list;
        if (LoadMiniGameLevels(kFile, list))
            for (const TMiniGameLevel& level : list.levels) {
                FUZZ_CHECK(level.game_type >= -1 && level.game_type <= kMaxGameType);
                FUZZ_CHECK(level.time_limit >= 0.0f && level.time_limit <= kMaxMiniGameLevelSeconds);
            }
        break;
    }
    case 11: {
        CExtrasCatalogue catalogue;
        catalogue.ReadCatalogue(kFile);
        break;
    }
    case 12: {
        CGlobalObjectDialog dialog;
        dialog.LoadDescription(kFile);
        break;
    }
    case 13: {
        CHintObjectDialog dialog;
        dialog.LoadDescription(kFile);
        break;
    }
    case 14: {
        CStrategyGuide guide;
        guide.LoadPictures(kFile);
        break;
    }
    }
    fuzz::ClearFiles();
    return 0;
}
