// The variant rooms in the running program: a new player's location map leads into each room by its own
// spot; the room's objects, clicked where the room's layout puts them, are found, the level ends, and the
// right menu's map button leads back to the map for the next room. Screenshots show the lantern's light
// around the pointer, the silhouettes in the search list and the sign over a difference found through the
// other picture. The pair room's things are taken two by two, the first of a pair clicked twice on the way.
// A second run leaves each room after its first find for the main menu and continues: the
// room comes back from its saved state with that find gone, and the rest ends its level.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From a new profile to the location map.
const char* const kToTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The right menu's map button (56 by 56 at 904, 652).
const int kMapButton[2] = {932, 680};

fs::path DataFolder() {
    return fs::path(QEL_GAME_PROGRAM).parent_path();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first "<tag>value</tag>" in the text; empty when there is none.
std::string Element(const std::string& text, const std::string& tag) {
    const std::regex pattern("<" + tag + ">([^<]*)</" + tag + ">");
    std::smatch match;
    return std::regex_search(text, match, pattern) ? match[1].str() : std::string();
}

// The width and height a PNG file's header gives; 0, 0 when it cannot be read.
void PngSize(const fs::path& path, int* width, int* height) {
    const std::string bytes = ReadText(path);
    *width = *height = 0;
    if (bytes.size() < 24)
        return;
    auto word = [&](size_t at) {
        return static_cast<int>((static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])));
    };
    *width = word(16);
    *height = word(20);
}

struct TPlaced {
    std::string type;
    int field = 0;    // the layout's field holding the object, from 0
    int x = 0, y = 0; // the middle of its picture
};

struct TRoom {
    std::string file;                     // the layout under Data/Maps/Demo/Variants
    int sub = 0;                          // the sub-location, which is also its map spot's number
    std::vector<TPlaced> objects;         // in the layout's order
    std::vector<std::vector<int>> fields; // left, top of each field
    int spotX = 0, spotY = 0;             // the middle of its map spot
};

// The types on the search list of the room's game ("finds:" of its parameters in the location file).
std::vector<std::string> SearchList(const std::string& file) {
    const std::string location = ReadText(DataFolder() / "Data/Maps/Demo/main.xml");
    const size_t game = location.find("<path>Data/Maps/Demo/Variants/" + file + ".xml</path>");
    const size_t finds = game == std::string::npos ? game : location.find("<action>finds:", game);
    std::vector<std::string> types;
    if (finds == std::string::npos)
        return types;
    const size_t from = finds + std::string("<action>finds:").size();
    std::istringstream list(location.substr(from, location.find('<', from) - from));
    for (std::string entry; std::getline(list, entry, '|');)
        types.push_back(entry.substr(0, entry.find('#')));
    return types;
}

// A room as the program's data lays it out: its fields, the objects a player looks for in it (those of the
// search list and the things to carry; their types from their descriptions, their places from the layout
// plus half their picture's size) and its spot on the location map.
TRoom ReadRoom(const std::string& file, int sub) {
    TRoom room;
    room.file = file;
    room.sub = sub;
    const std::vector<std::string> searched = SearchList(file);
    const std::string layout = ReadText(DataFolder() / "Data/Maps/Demo/Variants" / (file + ".xml"));
    std::istringstream fields(layout);
    const std::regex fieldRect("<rect><left>(-?\\d+)</left><top>(-?\\d+)</top>");
    const std::regex placed("<object><name>([^<]+)</name><position><x>(-?\\d+)</x><y>(-?\\d+)</y>");
    size_t at = 0;
    while ((at = layout.find("<field>", at)) != std::string::npos) {
        const size_t end = layout.find("</field>", at);
        const std::string field = layout.substr(at, end - at);
        std::smatch rect;
        if (std::regex_search(field, rect, fieldRect))
            room.fields.push_back({std::stoi(rect[1]), std::stoi(rect[2])});
        for (std::sregex_iterator it(field.begin(), field.end(), placed), last; it != last; ++it) {
            const std::string description =
                ReadText(DataFolder() / "Data/Maps/Demo/Variants/Objects" / ((*it)[1].str() + ".xml"));
            int w = 0, h = 0;
            PngSize(DataFolder() / Element(description, "sprite"), &w, &h);
            TPlaced object;
            object.type = Element(description, "type");
            if (std::find(searched.begin(), searched.end(), object.type) == searched.end() &&
                Element(description, "mode") != "ToInventory")
                continue;
            object.field = static_cast<int>(room.fields.size()) - 1;
            object.x = std::stoi((*it)[2]) + w / 2;
            object.y = std::stoi((*it)[3]) + h / 2;
            room.objects.push_back(object);
        }
        at = end;
    }
    const std::string map = ReadText(DataFolder() / "Data/Scripts/Game/Maps.xml");
    const size_t spot = map.find("<sub_location>" + std::to_string(sub) + "</sub_location>");
    if (spot != std::string::npos) {
        const std::string entry = map.substr(spot, map.find("</sub>", spot) - spot);
        room.spotX = std::stoi(Element(entry, "x")) + std::stoi(Element(entry, "right")) / 2;
        room.spotY = std::stoi(Element(entry, "y")) + std::stoi(Element(entry, "bottom")) / 2;
    }
    return room;
}

// Where a click finds the object: its own place; in the difference room, whose pointer stays in the right
// picture, the same place of the right picture for a difference in the left one.
void ClickPoint(const TRoom& room, const TPlaced& object, int* x, int* y) {
    *x = object.x;
    *y = object.y;
    if (room.file != "difference" || room.fields.size() < 2 || object.field != 0)
        return;
    const std::vector<int>& own = room.fields[0];
    const std::vector<int>& right = room.fields[1];
    *x += right[0] - own[0];
    *y += right[1] - own[1];
}

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string Move(int frame, int x, int y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A point of the map room's striped wall, clear of its objects, where the magnifier is held.
const int kLensPoint[2] = {700, 150};
// The wall's stripes repeat every 16 pixels.
const int kStripe = 16;

class VariantRoomsRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        // The silhouette room is played first: once the collect-all room's key is in the inventory, the
        // toolbar shows the inventory strip over the search list.
        all = {ReadRoom("silhouette", 24), ReadRoom("collect", 21),    ReadRoom("coincidence", 22),
               ReadRoom("lantern", 23),    ReadRoom("difference", 25), ReadRoom("pairs", 26),
               ReadRoom("glass", 27),      ReadRoom("magnifier", 28)};
        for (const TRoom& room : all) {
            ASSERT_FALSE(room.objects.empty()) << room.file;
            ASSERT_GT(room.spotX, 0) << room.file;
        }
    }
    // The rooms a run plays, in this order (each run stays short).
    void Use(const std::vector<std::string>& files) {
        rooms.clear();
        for (const std::string& file : files)
            for (const TRoom& room : all)
                if (room.file == file)
                    rooms.push_back(room);
        ASSERT_EQ(rooms.size(), files.size());
    }

    struct TTimes {
        int spot, firstClick, lastClick, mapButton;
    };
    // The script that enters each room from the map, clicks its objects and goes back to the map by the
    // menu's button; the frames of each room, and the frame the run may end.
    std::string PlayScript(std::vector<TTimes>* times, int* end) const {
        std::string script = kToTheMap;
        int frame = 560;
        for (const TRoom& room : rooms) {
            // The first click waits until the toolbar's search list has faded in.
            TTimes t{frame, frame + 160, 0, 0};
            script += Click(frame, room.spotX, room.spotY);
            // The magnifier held over the striped wall before the first click.
            if (room.file == "magnifier")
                script += Move(t.firstClick - 20, kLensPoint[0], kLensPoint[1]);
            int at = t.firstClick;
            for (size_t i = 0; i < room.objects.size(); ++i) {
                // The collect-all room's last object is only carried into the inventory; it is clicked well
                // after the listed ones, so that a level end before it would show.
                if (room.file == "collect" && i + 1 == room.objects.size())
                    at += 150;
                int x = 0, y = 0;
                ClickPoint(room, room.objects[i], &x, &y);
                script += Click(at, x, y);
                t.lastClick = at;
                at += 20;
                // The first thing of the pair room picked, then clicked again: it stays picked.
                if (room.file == "pairs" && i == 0) {
                    script += Click(at, x, y);
                    at += 20;
                }
                // Between its first two clicks the difference room's pointer rests in the right picture,
                // away from the differences.
                if (room.file == "difference" && i == 0)
                    script += Move(t.firstClick + 8, room.fields[1][0] + 100, room.fields[1][1] + 100);
            }
            t.mapButton = t.lastClick + 200;
            script += Click(t.mapButton, kMapButton[0], kMapButton[1]);
            times->push_back(t);
            frame = t.mapButton + 70;
        }
        *end = frame + 10;
        return script;
    }
    // Each room of a played run: started by its spot, every object found by its click (a pair once), the
    // level ended after the last click and the map back by the menu's button.
    void ExpectEachRoomPlayed(const std::vector<TTimes>& times) {
        EXPECT_EQ(Count("misclick 1 of 5"), 0u) << "every click found its object\n" << output;
        for (size_t r = 0; r < rooms.size(); ++r) {
            const TRoom& room = rooms[r];
            const TTimes& t = times[r];
            SCOPED_TRACE(room.file);
            const int started = TraceFrame("controller state 2", static_cast<int>(r));
            EXPECT_GT(started, t.spot) << output;
            EXPECT_LT(started, t.spot + 60) << "the spot starts its room\n" << output;
            std::vector<std::string> seen;
            for (size_t i = 0; i < room.objects.size(); ++i) {
                const TPlaced& object = room.objects[i];
                if ((room.file == "collect" && i + 1 == room.objects.size()) || !FoundByClick(room, i))
                    continue;
                int n = 0;
                for (const std::string& s : seen)
                    n += s == object.type ? 1 : 0;
                seen.push_back(object.type);
                const int found = TraceFrame("found " + object.type, n);
                EXPECT_GE(found, t.firstClick) << object.type << "\n" << output;
                EXPECT_LE(found, t.lastClick) << object.type << "\n" << output;
            }
            for (const std::string& type : seen)
                EXPECT_EQ(
                    TraceFrame("found " + type, static_cast<int>(std::count(seen.begin(), seen.end(), type))),
                    -1)
                    << type << "\n"
                    << output;
            const int levelEnd = TraceFrame("controller state 4", static_cast<int>(r));
            EXPECT_GT(levelEnd, t.lastClick) << output;
            EXPECT_LT(levelEnd, t.mapButton) << output;
            const int map = TraceFrame("dialog global_map_dialog", static_cast<int>(r) + 1);
            EXPECT_GE(map, t.mapButton) << output;
            EXPECT_LT(map, t.mapButton + 10) << output;
        }
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
    // The run that plays each room in turn (PlayScript) and its checks (ExpectEachRoomPlayed); with
    // `shot`, the frame 5 before the last room's first click is kept as a screenshot and named there.
    void PlayEachRoom(std::vector<TTimes>* times, int* shot = nullptr) {
        int end = 0;
        const std::string script = PlayScript(times, &end);
        std::string settings = "QEL_MAX_FRAMES=" + std::to_string(end);
        if (shot) {
            *shot = times->back().firstClick - 5;
            settings += " QEL_SCREENSHOTS=" + std::to_string(*shot);
        }
        ASSERT_EQ(Run(Script(script) + settings), 0) << output;
        ExpectEachRoomPlayed(*times);
    }
    // The place of the room in the order the runs play them.
    size_t Index(const std::string& file) const {
        for (size_t i = 0; i < rooms.size(); ++i)
            if (rooms[i].file == file)
                return i;
        return rooms.size();
    }
    // The pair room lays each thing's two objects one after the other: the second of them is found (its
    // twin leaves with it), the first only picked.
    static bool FoundByClick(const TRoom& room, size_t i) { return room.file != "pairs" || i % 2 == 1; }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (int frame = TraceFrame(text); frame != -1; frame = TraceFrame(text, static_cast<int>(n)))
            ++n;
        return n;
    }
    // Pixels of the rectangle whose blue is well above their red: the silhouettes' slate colour, which
    // neither the list's dark panel nor its white text has.
    // Pixels of the silhouettes' pale cream (236, 226, 200).
    static int SilhouettePixels(const TScreenshot& shot, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                int r = 0, g = 0, b = 0;
                if (shot.Pixel(x, y, &r, &g, &b) && std::abs(r - 236) <= 16 && std::abs(g - 226) <= 16 &&
                    std::abs(b - 200) <= 16)
                    ++n;
            }
        return n;
    }
    static int Brightness(const TScreenshot& shot, int x, int y) {
        int r = 0, g = 0, b = 0;
        return shot.Pixel(x, y, &r, &g, &b) ? r + g + b : -1;
    }

    // Each room of the run entered from the map, left for the main menu after its first find (the game is
    // saved), continued, and played to its level end.
    void SaveMidGameAndContinue() {
        std::string script = kToTheMap;
        struct TSavedTimes {
            int spot, quit, back, lastClick, mapButton;
        };
        std::vector<TSavedTimes> times;
        int frame = 560;
        for (const TRoom& room : rooms) {
            TSavedTimes t{frame, frame + 140, 0, 0, 0};
            script += Click(frame, room.spotX, room.spotY);
            // The first find: in the pair room the first thing and its twin.
            const size_t firstFind = room.file == "pairs" ? 2 : 1;
            int x = 0, y = 0;
            for (size_t i = 0; i < firstFind; ++i) {
                ClickPoint(room, room.objects[i], &x, &y);
                script += Click(frame + 90 + 10 * static_cast<int>(i), x, y);
            }
            // The in-game menu, its way to the main menu (the game is saved), Continue and its question; the
            // map waits, and the room's spot brings the room back.
            script += Click(t.quit, 992, 680) + Click(t.quit + 40, 592, 404) + Click(t.quit + 200, 512, 322) +
                      Click(t.quit + 220, 387, 471);
            t.back = t.quit + 220;
            script += Click(t.back + 90, room.spotX, room.spotY);
            int at = t.back + 170;
            for (size_t i = firstFind; i < room.objects.size(); ++i) {
                ClickPoint(room, room.objects[i], &x, &y);
                script += Click(at, x, y);
                t.lastClick = at;
                at += 20;
            }
            t.mapButton = t.lastClick + 200;
            script += Click(t.mapButton, kMapButton[0], kMapButton[1]);
            times.push_back(t);
            frame = t.mapButton + 70;
        }
        ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(frame + 10)), 0) << output;

        EXPECT_EQ(Count("misclick 1 of 5"), 0u) << output;
        for (size_t r = 0; r < rooms.size(); ++r) {
            const TRoom& room = rooms[r];
            const TSavedTimes& t = times[r];
            SCOPED_TRACE(room.file);
            const std::string first = "found " + room.objects.front().type;
            // Found by its click, then again as the saved room is restored after Continue.
            const int clicked = TraceFrame(first);
            EXPECT_GE(clicked, t.spot) << output;
            EXPECT_LT(clicked, t.quit) << output;
            const int restarted = TraceFrame("controller state 2", static_cast<int>(2 * r + 1));
            EXPECT_GT(restarted, t.back + 90) << "the map waits for the room's spot\n" << output;
            EXPECT_LT(restarted, t.back + 160) << output;
            EXPECT_EQ(TraceFrame(first, 1), restarted) << "restored from the saved room\n" << output;
            EXPECT_EQ(TraceFrame(first, 2), -1) << output;
            const int levelEnd = TraceFrame("controller state 4", static_cast<int>(r));
            EXPECT_GT(levelEnd, t.lastClick) << output;
            EXPECT_LT(levelEnd, t.mapButton) << output;
            EXPECT_GE(TraceFrame("dialog global_map_dialog", static_cast<int>(2 * r + 2)), t.mapButton)
                << output;
        }
    }

    std::vector<TRoom> all;
    std::vector<TRoom> rooms;
};

// Each room in turn from the map: its objects found, its level ended, back to the map by the menu's button.
TEST_F(VariantRoomsRun, EachRoomIsEnteredFromTheMapAndPlayedToItsLevelEnd) {
    Use({"silhouette", "collect", "coincidence", "lantern", "difference"});
    std::vector<TTimes> times;
    int end = 0;
    const std::string script = PlayScript(&times, &end);
    const size_t collect = Index("collect"), coincidence = Index("coincidence"), lanternAt = Index("lantern"),
                 silhouette = Index("silhouette"), difference = Index("difference");
    ASSERT_LT(std::max({collect, coincidence, lanternAt, silhouette, difference}), rooms.size());
    const TRoom& lanternRoom = rooms[lanternAt];
    const TRoom& differenceRoom = rooms[difference];
    // The lantern just after its first click; the silhouette list before and after its room starts; the
    // difference room once the first difference's sign has faded in.
    const int lanternShot = times[lanternAt].firstClick + 2;
    const int listBefore = times[collect].firstClick + 2;
    const int listShot = times[silhouette].firstClick - 10;
    const int signShot = times[difference].firstClick + 150;
    const int placeShot = times[coincidence].firstClick - 10;
    const int placeShotLater = times[coincidence].lastClick + 30;
    const int mirrorShot = times[difference].firstClick + 16;
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(end) +
                  " QEL_SCREENSHOTS=" + std::to_string(listBefore) + "," + std::to_string(lanternShot) + "," +
                  std::to_string(listShot) + "," + std::to_string(signShot) + "," +
                  std::to_string(placeShot) + "," + std::to_string(placeShotLater) + "," +
                  std::to_string(mirrorShot)),
              0)
        << output;
    ExpectEachRoomPlayed(times);

    // The collect-all room ends only once its key went into the inventory, not with its list.
    const int key = TraceFrame("inventory pantry_key 1");
    EXPECT_GE(key, times[collect].lastClick) << output;
    EXPECT_GT(TraceFrame("controller state 4", static_cast<int>(collect)), key) << output;

    // The lantern: the cellar shows around the pointer, the rest of the room is dark.
    TScreenshot lantern;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(lanternShot) + ".jpg"), &lantern));
    const TPlaced& lit = lanternRoom.objects.front();
    EXPECT_GT(Brightness(lantern, lit.x - 60, lit.y), 200) << "the cellar's wall in the light";
    EXPECT_LT(Brightness(lantern, lit.x + 300, lit.y), 30) << "darkness away from the pointer";
    EXPECT_LT(Brightness(lantern, lit.x, lit.y + 250), 30) << "darkness away from the pointer";

    // The coincidence room's description of the place is written over the top of the room; the first
    // room has none.
    // (Seen in two frames, before the first find and after the last: under a heavily loaded machine a
    // single saved frame has come out without the room's texts.)
    TScreenshot place, placeLater;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(placeShot) + ".jpg"), &place));
    ASSERT_TRUE(
        ReadScreenshot(home / "shots" / ("frame" + std::to_string(placeShotLater) + ".jpg"), &placeLater));
    // The text shows over the top of the room and, for a game with a description, in the toolbar's
    // description panel: the light pixels of the one band or the other.
    auto whiteIn = [](const TScreenshot& shot, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 24; x < 780; ++x) {
                int r = 0, g = 0, b = 0;
                // The font's light colour, white or gold, not the pale walls of the rooms.
                n += shot.Pixel(x, y, &r, &g, &b) && r > 200 && g > 160 && (b < 110 || b > 200) ? 1 : 0;
            }
        return n;
    };
    auto whitePixels = [&](const TScreenshot& shot) {
        return std::max(whiteIn(shot, 12, 34), whiteIn(shot, 672, 700));
    };
    // Letters, not a light band: a third of the band at most.
    const int placeText = std::max(whitePixels(place), whitePixels(placeLater));
    EXPECT_GT(placeText, 400);
    EXPECT_LT(placeText, 756 * 22 / 3);

    // The silhouettes: the search list of the silhouette room shows the pale shapes, the first room's not.
    TScreenshot before, list;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(listBefore) + ".jpg"), &before));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(listShot) + ".jpg"), &list));
    EXPECT_LT(SilhouettePixels(before, 144, 668, 776, 758), 20);
    EXPECT_LT(whiteIn(before, 12, 34), 20) << "no place text over the first room";
    EXPECT_GT(SilhouettePixels(list, 144, 668, 776, 758), 800);
    EXPECT_LT(SilhouettePixels(list, 144, 668, 776, 758), 632 * 90 / 3) << "shapes, not a pale block";

    // The difference found through the other picture carries its sign in its own picture; the place of
    // the click in the other picture has none.
    TScreenshot sign;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(signShot) + ".jpg"), &sign));
    const TPlaced& first = differenceRoom.objects.front();
    int mx = 0, my = 0;
    ClickPoint(differenceRoom, first, &mx, &my);
    auto red = [&](int x, int y) {
        int r = 0, g = 0, b = 0;
        return sign.Pixel(x, y, &r, &g, &b) && r > 150 && g < 110 && b < 110;
    };
    int ringHits = 0, clickHits = 0;
    for (int dx = -22; dx <= 22; ++dx)
        for (int dy = -22; dy <= 22; ++dy) {
            ringHits += red(first.x + dx, first.y + dy) ? 1 : 0;
            clickHits += red(mx + dx, my + dy) ? 1 : 0;
        }
    EXPECT_GT(ringHits, 100) << "the sign's ring around the found difference";
    EXPECT_EQ(clickHits, 0);

    // The pointer's picture shows again in the left picture, at the place of the pointer in the right one;
    // while the pointer was over a difference (the sign's frame) it did not.
    TScreenshot mirror;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(mirrorShot) + ".jpg"), &mirror));
    const std::vector<int>& leftPicture = differenceRoom.fields[0];
    auto darkAround = [](const TScreenshot& shot, int cx, int cy) {
        int n = 0;
        for (int y = cy - 12; y <= cy + 12; ++y)
            for (int x = cx - 12; x <= cx + 12; ++x) {
                const int b = Brightness(shot, x, y);
                n += b >= 0 && b < 150 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(darkAround(mirror, leftPicture[0] + 100, leftPicture[1] + 100), 20) << "the mirrored cursor";
    EXPECT_LT(darkAround(sign, leftPicture[0] + 100, leftPicture[1] + 100), 5);
}

// The pair room from the map, played to its level end: its first thing, clicked twice, is found only with
// its twin's click after that.
TEST_F(VariantRoomsRun, ThePairRoomIsPlayedFromTheMapToItsLevelEnd) {
    Use({"pairs"});
    std::vector<TTimes> times;
    ASSERT_NO_FATAL_FAILURE(PlayEachRoom(&times));
    EXPECT_GE(TraceFrame("found " + rooms.front().objects.front().type), times.front().firstClick + 40)
        << output;
}

// The glass room from the map, played to its level end. (Each of the rooms that draw into a render target
// every frame has a run of its own, so no run is long.)
TEST_F(VariantRoomsRun, TheGlassRoomIsPlayedFromTheMapToItsLevelEnd) {
    Use({"glass"});
    std::vector<TTimes> times;
    ASSERT_NO_FATAL_FAILURE(PlayEachRoom(&times));
}

// The magnifier room from the map, played to its level end: the magnifier, held over the map room's striped
// wall, shows the wall enlarged around the pointer.
TEST_F(VariantRoomsRun, TheMagnifierRoomIsPlayedFromTheMapToItsLevelEndAndEnlargesTheWall) {
    Use({"magnifier"});
    std::vector<TTimes> times;
    int lensShot = 0;
    ASSERT_NO_FATAL_FAILURE(PlayEachRoom(&times, &lensShot));

    // The magnifier's view: around the pointer the wall's stripes are twice as wide as beside the lens.
    TScreenshot lens;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(lensShot) + ".jpg"), &lens));
    auto stripeEdges = [&lens](int from, int to) {
        int edges = 0;
        bool light = Brightness(lens, from, kLensPoint[1]) > 380;
        for (int x = from + 1; x < to; ++x) {
            const bool now = Brightness(lens, x, kLensPoint[1]) > 380;
            edges += now != light ? 1 : 0;
            light = now;
        }
        return edges;
    };
    const int inLens = stripeEdges(kLensPoint[0] - 32, kLensPoint[0] + 32);
    const int beside = stripeEdges(kLensPoint[0] + 100, kLensPoint[0] + 164);
    EXPECT_GE(beside, 64 / (kStripe / 2) - 1) << "the wall's own stripes";
    EXPECT_LE(inLens, 64 / kStripe + 1) << "the enlarged stripes";
    EXPECT_GE(inLens, 64 / kStripe - 1) << "the enlarged stripes";
}

// Each room left after its first find (in the pair room its first pair) through the in-game menu, and
// continued from the main menu (where the map waits for its spot), comes back from its saved state: the
// find is restored as found as the room starts again, and the rest of the room ends its level.
TEST_F(VariantRoomsRun, EachRoomSavedMidGameComesBackAfterContinue) {
    Use({"silhouette", "collect", "coincidence"});
    SaveMidGameAndContinue();
}

// The silhouette room's row of the thing placed twice reads how many are still wanted beside its
// silhouette: "2" before any is found, "1" once one is; the room left for the main menu after that find and
// continued reads "1" again, and the room ends with the other one's find, not before.
TEST_F(VariantRoomsRun, TheSilhouetteCountsAfterContinueAreTheSavedOnes) {
    Use({"silhouette"});
    const TRoom& room = rooms.front();
    std::vector<size_t> twice, once;
    for (size_t i = 0; i < room.objects.size(); ++i)
        (std::count_if(room.objects.begin(), room.objects.end(),
                       [&](const TPlaced& o) { return o.type == room.objects[i].type; }) == 2
             ? twice
             : once)
            .push_back(i);
    ASSERT_EQ(twice.size(), 2u) << "the room places one thing twice";
    const std::string type = room.objects[twice[0]].type;

    std::string script = kToTheMap;
    const int spot = 560, firstFind = spot + 90, quit = spot + 140, back = quit + 220;
    script += Click(spot, room.spotX, room.spotY);
    int x = 0, y = 0;
    ClickPoint(room, room.objects[twice[0]], &x, &y);
    script += Click(firstFind, x, y);
    // The in-game menu, its way to the main menu (the game is saved), Continue and its question; the map
    // waits, and the room's spot brings the room back.
    script += Click(quit, 992, 680) + Click(quit + 40, 592, 404) + Click(quit + 200, 512, 322) +
              Click(back, 387, 471) + Click(back + 90, room.spotX, room.spotY);
    // The things placed once, then the second of the pair: only that last find ends the room.
    int at = back + 170;
    for (size_t i : once) {
        ClickPoint(room, room.objects[i], &x, &y);
        script += Click(at, x, y);
        at += 20;
    }
    const int lastClick = at + 40;
    ClickPoint(room, room.objects[twice[1]], &x, &y);
    script += Click(lastClick, x, y);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(lastClick + 200)), 0) << output;

    const std::string two = "list " + type + " reads 2", one = "list " + type + " reads 1";
    EXPECT_EQ(Count("misclick 1 of 5"), 0u) << output;
    const int found = TraceFrame("found " + type);
    EXPECT_GE(found, firstFind) << output;
    EXPECT_LT(found, quit) << output;
    const int shownTwo = TraceFrame(two);
    EXPECT_GT(shownTwo, spot) << output;
    EXPECT_LT(shownTwo, found) << "both wanted before the first find\n" << output;
    const int shownOne = TraceFrame(one);
    EXPECT_GE(shownOne, found) << output;
    EXPECT_LT(shownOne, quit) << "one wanted after it\n" << output;

    const int restarted = TraceFrame("controller state 2", 1);
    EXPECT_GT(restarted, back + 90) << "the map waits for the room's spot\n" << output;
    EXPECT_LT(restarted, back + 160) << output;
    const int listedAgain = TraceFrame("list " + type, 1);
    EXPECT_GE(listedAgain, restarted) << "the row is back after Continue\n" << output;
    EXPECT_LT(listedAgain, lastClick) << output;
    EXPECT_EQ(TraceFrame(one, 1), listedAgain) << "after Continue the row still wants one\n" << output;
    EXPECT_EQ(TraceFrame(two, 1), -1) << output;

    const int levelEnd = TraceFrame("controller state 4");
    EXPECT_GT(levelEnd, lastClick) << "the room ends with its last find\n" << output;
    EXPECT_LT(levelEnd, lastClick + 150) << output;
}

TEST_F(VariantRoomsRun, TheLanternAndDifferenceRoomsSavedMidGameComeBackAfterContinue) {
    Use({"lantern", "difference"});
    SaveMidGameAndContinue();
}

TEST_F(VariantRoomsRun, ThePairRoomSavedMidGameComesBackAfterContinue) {
    Use({"pairs"});
    SaveMidGameAndContinue();
}

TEST_F(VariantRoomsRun, TheGlassRoomSavedMidGameComesBackAfterContinue) {
    Use({"glass"});
    SaveMidGameAndContinue();
}

TEST_F(VariantRoomsRun, TheMagnifierRoomSavedMidGameComesBackAfterContinue) {
    Use({"magnifier"});
    SaveMidGameAndContinue();
}

} // namespace
