// The parameter strings of a game ("key:value" entries of its "game_params" list) and their lookup.
#pragma once

#include <string>
#include <vector>

// The value of key: taken from the first entry, in list order, that contains key anywhere in its text
// (so "bonus" is answered by an earlier "bonus_artefact:3"), as the rest of that entry after the first
// colon following the key. That entry without such a colon, or no entry containing key, gives "".
std::string GetGameParamValue(const std::vector<std::string>& params, const std::string& key);
