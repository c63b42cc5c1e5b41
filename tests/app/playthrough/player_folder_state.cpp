/*
 * Turns a player folder into a list of text lines and compares two such lists. PlayerFolderState
 * reads the options file, collects the player names from the sub-folders, then has AddProfile
 * append the lines of each player to the one shared list. AddProfile decodes the profile file
 * first and the saved game second, both into the same profile object, and formats what they filled
 * in. Unreadable input becomes a line of its own, so a caller sees it as a difference in text.
 * PlayerFolderStateDifference then needs only the two lists and knows nothing of their meaning.
 */
#include "app/playthrough/player_folder_state.h"

#include "profiles/binary_io.h"
#include "profiles/profile.h"
#include "support/text_format.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file, so AddProfile
// tests for existence first where it has to tell them apart.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each entry brings its own leading space, so callers pass labels that end in a bare colon:
// entries a and b after "flags:" give "flags: a b", and an empty list leaves just "flags:".
template <class List> std::string Joined(const List& list) {
    std::ostringstream out;
    for (const auto& entry : list)
        out << " " << entry;
    return out.str();
}

// The text on one line, each run of blanks and line ends one space.
std::string Squeezed(const std::string& text) {
    std::string line;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    return line;
}

// The first player's game of a room's state ("-" when it has none).
std::string GameOf(const std::map<int, int>& games) {
    const auto game = games.find(0);
    return game == games.end() ? "-" : std::to_string(game->second);
}

void AddProfile(const fs::path& folder, const std::string& name, std::vector<std::string>* lines) {
    // The player's name starts each line because lines are later compared whole: without it, one
    // player's line could be matched by an equal line of another.
    const std::string prefix = name + " ";
    TProfile profile;
    if (!fs::exists(folder / (name + ".prf")) ||
        !profile.DecodeProfileFile(Bytes(folder / (name + ".prf")))) {
        lines->push_back(prefix + "profile: cannot be read");
        return;
    }
    const TProfileSettings& s = profile.settings;
    std::ostringstream settings;
    settings << "music " << s.music_volume << " sound " << s.sound_volume << " effects " << s.effects_volume
             << " environment " << s.environment_volume << " voice " << s.voice_volume << " difficulty "
             << s.difficulty << " play mode " << s.play_mode << " tutorial " << s.tutorial << " relax "
             << s.relax_mode << " inventory introduced " << s.inventory_introduced;
    // Added before the saved game is looked at, so a player who has none still gets the settings
    // line.
    lines->push_back(prefix + "settings: " + settings.str());
    const fs::path save = folder / (name + ".save");
    if (!fs::exists(save)) {
        lines->push_back(prefix + "saved game: none");
        return;
    }
    if (!profile.DecodeSavedGame(Bytes(save))) {
        lines->push_back(prefix + "saved game: cannot be read");
        return;
    }
    const TPlayerProgress& p = profile.progress;
    lines->push_back(prefix + "location: " + p.location_name + " resumes " + p.resume_location_name);
    lines->push_back(prefix + "room: " + std::to_string(p.sub_location) + " game " +
                     std::to_string(p.player0_game) + " player " + std::to_string(p.player_index));
    lines->push_back(prefix + "adventure completed: " + std::to_string(p.adventure_completed) +
                     " finished once " + std::to_string(p.game_finished_once));
    lines->push_back(prefix + "flags:" + Joined(p.player_flags));
    lines->push_back(prefix + "marks:" + Joined(p.named_marks));
    for (const auto& [number, state] : p.sub_location_states)
        lines->push_back(prefix + "room " + std::to_string(number) + ": won " +
                         std::to_string(state.completed) + " done " + std::to_string(state.done_flag) +
                         " caption " + state.caption + " game " + GameOf(state.game_by_player) +
                         " second game " + GameOf(state.second_game_by_player) + " sub-game " +
                         std::to_string(state.is_sub_game));
    // An inventory's items by name: the order the puzzle room's paints come into it is not the same on
    // every play.
    for (const auto& [id, inventory] : p.inventories) {
        // The set sorts the items, which removes the pick-up order from the line. Count and
        // reserve are added up, so 2 and 1 give "x3" however they are split.
        std::set<std::string> items;
        for (const TInventoryItem& item : inventory.items)
            items.insert(item.name + " x" + std::to_string(item.count + item.reserve));
        lines->push_back(prefix + "inventory " + std::to_string(id) + ":" + Joined(items));
    }
    std::ostringstream purchases;
    for (const auto& [article, count] : p.purchases)
        purchases << " " << article << " x" << count;
    lines->push_back(prefix + "purchases:" + purchases.str());
    std::ostringstream placed;
    for (const TPlacedItem& item : p.placed_items)
        placed << " " << item.name << " state " << item.state;
    lines->push_back(prefix + "placed:" + placed.str());
    // Squeezing drops the space Joined puts first, hence the space in this label, and keeps line
    // ends within the state from breaking up the line.
    lines->push_back(prefix + "extras: " + Squeezed(Joined(p.extras_state)));
    lines->push_back(prefix + "dialogs shown:" + Joined(p.shown_dialogs));
    // The medals earned, by name: they go along from one location to the next.
    std::set<std::string> medals;
    // Only the names are taken, so a different count alone changes nothing.
    for (const auto& [medal, count] : p.achievement_values)
        medals.insert(medal);
    lines->push_back(prefix + "medals:" + Joined(medals));
}

} // namespace

std::vector<std::string> PlayerFolderState(const fs::path& data) {
    const fs::path profiles = data / "QelWorks/Qel/QelAdventure/Profiles";
    std::vector<std::string> lines;
    std::string current;
    CByteReader options(Bytes(profiles / "options.cfg"));
    lines.push_back(options.ReadString(current) ? "player: " + current : "player: options cannot be read");
    // Directory iteration has no specified order; the sorted set gives the lines the same order on
    // each reading.
    std::set<std::string> names;
    std::error_code ignored;
    // With the error code passed, a folder that cannot be opened yields no names instead of
    // throwing, and the "players:" line stays empty.
    for (const auto& entry : fs::directory_iterator(profiles, ignored))
        if (entry.is_directory())
            names.insert(entry.path().filename().string());
    lines.push_back("players:" + Joined(names));
    for (const std::string& name : names)
        AddProfile(profiles / name, name, &lines);
    return lines;
}

// Looks only at whether a line occurs in the other list, so order and repeats do not count.
// Expected a, b against actual b, c gives "- a" and "+ c"; a changed value therefore shows up as
// one line of each kind.
std::string PlayerFolderStateDifference(const std::vector<std::string>& expected,
                                        const std::vector<std::string>& actual) {
    std::string difference;
    for (const std::string& line : expected)
        if (std::find(actual.begin(), actual.end(), line) == actual.end())
            difference += "- " + line + "\n";
    for (const std::string& line : actual)
        if (std::find(expected.begin(), expected.end(), line) == expected.end())
            difference += "+ " + line + "\n";
    return difference;
}
