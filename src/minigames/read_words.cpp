// CReadWords: the letters and the board built from the description, the hit tests and drawing of the
// tiles, the swaps, the reading of a row, the toolbar's list and the saved words.
#include "minigames/read_words.h"

#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/utf8.h"
#include "games/trace_sink.h"
#include "gui/base_gui.h"
#include "gui/hint_button.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/progress_text.h"
#include "minigame_core/puzzle_game.h"
#include "platform/data_paths.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "schemas/minigame_saves.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/localization.h"
#include "support/pixel_mask.h"
#include "support/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tinyxml.h>

// Runs a game in which the letters of hidden words are swapped within their rows until each row
// reads its word. Loading reads the letter tiles first and then builds a shuffled row of pointers
// to them for each word, so rows must not outlive the tiles. Update finds the tile under the
// mouse, and a released button selects it or swaps it with the one selected in the same row. A row
// that now spells its word is recorded as read, fades once its swapped tiles have landed, and is
// then removed when the list is rebuilt. An empty list solves the game, and only the read words
// are saved.
char32_t FoldLetter(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

std::u32string FoldWord(std::u32string word) {
    for (char32_t& c : word)
        c = FoldLetter(c);
    return word;
}

std::u32string DecodeWord(const std::string& utf8) {
    const std::wstring wide = WidenUtf8(utf8);
    std::u32string word;
    for (wchar_t c : wide)
        word.push_back(static_cast<char32_t>(c));
    return word;
}

std::string EncodeWord(const std::u32string& word) {
    std::string text;
    for (char32_t c : word)
        AppendUtf8(text, c);
    return text;
}

namespace {

std::wstring WideOf(const std::u32string& word) {
    return std::wstring(word.begin(), word.end());
}

// Splits at every '|'.
std::vector<std::u32string> SplitPieces(const std::u32string& text) {
    // Starting with one piece keeps empty ones too: "a||c" gives "a", an empty piece and "c".
    // LoadLetters finds the fields by their place and needs the gaps.
    std::vector<std::u32string> pieces(1);
    for (char32_t c : text) {
        if (c == U'|')
            pieces.emplace_back();
        else
            pieces.back().push_back(c);
    }
    return pieces;
}

} // namespace

CReadWords::CReadWords() = default;

CReadWords::~CReadWords() {
    // The effects are cleared while the moves still hold their emitter handles; emptying the list
    // first would lose them.
    ClearMoveEffects();
    moves.clear();
    SetHintButtonState(0);
}

bool CReadWords::LoadInitialState(TGame* value) {
    CFieldMiniGame::LoadInitialState(value);
    if (!value)
        return false;
    return LoadDescriptionFile(value->path);
}

bool CReadWords::LoadDescriptionFile(const std::string& path) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescriptionRoot(path, "TReadWordsDesc", document);
    if (!root)
        return false;
    TReadWordsDesc read;
    ReadXmlStruct(*root, read);
    desc = read;
    if (LoadLetters())
        BuildRows();
    return true;
}

bool CReadWords::LoadLetters() {
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescriptionRoot(desc.Letters, "Letters_Desc", document);
    if (!root)
        return false;
    TLettersDesc read;
    ReadXmlStruct(*root, read);
    // The old tiles point into the old resources: both go together.
    rows.clear();
    letters.clear();
    letterResources.reset();
    if (!read.Resources.empty()) {
        if (platform::IsDataPath(read.Resources))
            letterResources = std::make_unique<qelResourceManager>(read.Resources.c_str());
        else
            MiniGameLog("The letters' resource script \"" + read.Resources +
                        "\" lies outside the data folder; it is not read");
    }
    // Gives null without a resource script or a name; the drawing and the hit tests skip such
    // tiles.
    auto sprite = [this](const std::u32string& name) -> qelSprite* {
        if (!letterResources || name.empty())
            return nullptr;
        // Sprite names are ASCII: each character is narrowed by keeping its low byte.
        std::string narrow;
        return letterResources->GetSprite(
            NarrowByTruncation(narrow, std::wstring(name.begin(), name.end())).c_str());
    };
    for (const std::string& entry : read.Letters) {
        const std::vector<std::u32string> pieces = SplitPieces(DecodeWord(entry));
        // An entry is the letter and three picture names, as in "a|plain|second|lit". Shorter ones
        // are skipped, and pieces after the fourth are ignored.
        if (pieces.size() < 4 || pieces[0].empty())
            continue;
        TLetterTile tile;
        tile.letter = pieces[0][0];
        tile.normal = sprite(pieces[1]);
        tile.second = sprite(pieces[2]);
        tile.highlight = sprite(pieces[3]);
        if (tile.highlight) {
            // One cell size serves the whole board, taken from the last highlight picture found,
            // so the tiles are expected to be equally large.
            cellWidth = tile.highlight->width;
            cellHeight = tile.highlight->height;
        }
        letters[tile.letter] = tile;
    }
    return true;
}

void CReadWords::ShuffleWord(std::u32string& word) {
    const std::u32string original = word;
    std::u32string result;
    EngineRef qel;
    while (!word.empty()) {
        const int last = static_cast<int>(word.size()) - 1;
        // Without the engine the first remaining letter is taken each time, which keeps the order;
        // the clamp holds the index inside the word.
        const int k = std::clamp(qel ? qel->Random_NextInt(0, last) : 0, 0, last);
        result.push_back(word[static_cast<size_t>(k)]);
        word.erase(static_cast<size_t>(k), 1);
    }
    // A word should not start with its own first letter: "cat" drawn as "cta" becomes "tca". A
    // word that begins with a doubled letter can still come out unchanged, and Init then counts it
    // as read.
    if (result.size() >= 2 && result[0] == original[0])
        std::swap(result[0], result[1]);
    word = result;
}

void CReadWords::BuildRows() {
    rows.clear();
    for (const std::string& text : desc.words) {
        TWordRow row;
        row.word = DecodeWord(text);
        std::u32string shuffled = row.word;
        ShuffleWord(shuffled);
        bool complete = true;
        for (char32_t c : shuffled) {
            TLetterTile* tile = FindLetter(c);
            if (!tile) {
                complete = false;
                break;
            }
            row.tiles.push_back(tile);
        }
        // A word with a letter that has no tile is left out as a whole, since its row could not be
        // completed.
        if (complete)
            rows.push_back(std::move(row));
    }
}

TLetterTile* CReadWords::FindLetter(char32_t c) {
    // The lookup folds A to Z to lower case, so the tiles of those letters have to be listed in
    // lower case to be found. The pointer returned stays good until the letters are loaded again.
    auto it = letters.find(FoldLetter(c));
    return it == letters.end() ? nullptr : &it->second;
}

std::u32string CReadWords::GetRowText(int row) const {
    std::u32string text;
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return text;
    for (const TLetterTile* tile : rows[static_cast<size_t>(row)].tiles)
        text.push_back(tile->letter);
    return text;
}

int CReadWords::ShownRows() const {
    // The count of words to find may exceed the rows left or be negative; both ends are bounded
    // here.
    return std::min(static_cast<int>(rows.size()), std::max(0, findCount));
}

qelVector CReadWords::LetterPosition(int row, int column) const {
    const size_t n =
        row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].tiles.size() : 0;
    // Centres the row in the board's width, relative to the board's own position, which callers
    // add. With a width of 600 and five cells of 60 the row starts at 150 and column 2 stands at
    // 270. A row that does not exist counts as having no letters.
    return qelVector((desc.width - static_cast<float>(n) * cellWidth) / 2.0f +
                         static_cast<float>(column) * cellWidth,
                     static_cast<float>(row) * cellHeight);
}

int CReadWords::RowAtY(float y) const {
    // The test of the height also prevents a division by zero when no tile had a highlight
    // picture.
    if (y < desc.position.y || cellHeight <= 0.0f)
        return -1;
    // With the board at 100 and cells 50 high, a y of 220 gives row 2. Rows beyond the shown ones
    // are accepted here; LetterAtPoint refuses them.
    const int r = static_cast<int>((y - desc.position.y) / cellHeight);
    return r < static_cast<int>(rows.size()) ? r : -1;
}

int CReadWords::LetterAtPoint(float x, float y, int* column) const {
    *column = -1;
    const int r = RowAtY(y);
    if (r == -1 || r >= findCount)
        return -1;
    if (x < desc.position.x || y < desc.position.y || x > desc.position.x + desc.width ||
        y > desc.position.y + desc.height)
        return -1;
    const int n = static_cast<int>(rows[static_cast<size_t>(r)].tiles.size());
    // The same centring as in LetterPosition: the two must agree, or clicks would land beside the
    // drawn tiles.
    const float d = x - (desc.position.x + (desc.width - static_cast<float>(n) * cellWidth) / 2.0f);
    // Negative distances must go before the conversion, which cuts towards zero and would turn
    // half a cell to the left into column 0.
    if (d < 0.0f || cellWidth <= 0.0f)
        return -1;
    const int c = static_cast<int>(d / cellWidth);
    if (c >= n)
        return -1;
    *column = c;
    return r;
}

bool CReadWords::IsFlyingTile(int row, int column) const {
    // While nothing flies swapRow is -1, which matches no row. Flying tiles are drawn by the move
    // effects and left out of the rows, or they would show twice.
    return row == swapRow && (column == swapColumnA || column == swapColumnB);
}

qelSprite* CReadWords::TileSprite(int row, int column) const {
    // Row and column are not checked: callers pass only places inside the rows.
    const TLetterTile* tile = rows[static_cast<size_t>(row)].tiles[static_cast<size_t>(column)];
    const bool lit =
        (row == hoverRow && column == hoverColumn) || (row == selectedRow && column == selectedColumn);
    return lit ? tile->highlight : tile->normal;
}

void CReadWords::ApplyCursorAt(float x, float y) {
    if (desc.cursor.empty())
        return;
    for (int r = 0; r < ShownRows(); ++r)
        for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].tiles.size()); ++c) {
            if (IsFlyingTile(r, c))
                continue;
            qelSprite* sprite = TileSprite(r, c);
            if (!sprite)
                continue;
            const qelVector at = desc.position + LetterPosition(r, c);
            // The point is turned into the picture's own coordinates with its offset, so the
            // cursor changes over the drawn shape of a tile and not over the whole cell.
            if (!TestSpritePixel(sprite, qelVector(x - at.x + sprite->tx, y - at.y + sprite->ty), 0.1f, 0.0f,
                                 false))
                continue;
            const int id = CCursorSet::FindCursor(desc.cursor.c_str());
            if (id == -1)
                return;
            cursor = id;
            g_CursorSet.SelectCursor(id);
            return;
        }
}

void CReadWords::Render() {
    CFieldMiniGame::Render();
    const int windowAlpha = MiniWindowAlpha();
    for (int r = 0; r < ShownRows(); ++r)
        for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].tiles.size()); ++c) {
            if (IsFlyingTile(r, c))
                continue;
            qelSprite* sprite = TileSprite(r, c);
            if (!sprite)
                continue;
            // The smaller of the two alphas is used, so a fading row also follows the window when
            // that fades.
            const int alpha =
                r == fadingRow ? std::min(windowAlpha, static_cast<int>(fadeAlpha)) : windowAlpha;
            const uint32_t colour = MiniWindowColour(alpha);
            const qelVector at = desc.position + LetterPosition(r, c);
            DrawSpriteEx(sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
        }
    // The flying tiles come last, so they pass over the resting ones.
    RenderMoveEffects();
}

void CReadWords::CollectSpelledWords() {
    // Both sides are folded, so case does not matter, while the word is stored as the description
    // spells it. BuildSearchList compares that exact spelling.
    for (size_t r = 0; r < rows.size(); ++r)
        if (FoldWord(GetRowText(static_cast<int>(r))) == FoldWord(rows[r].word))
            readWords.insert(EncodeWord(rows[r].word));
}

bool CReadWords::Init() {
    CFieldMiniGame::Init();
    // This must come before the list is built, which drops the rows of words already read.
    CollectSpelledWords();
    BuildSearchList();
    charScore = GetParamInt("char_score");
    // A missing, zero or negative speed would leave a read row fading for ever: the default stays.
    const float coeff = static_cast<float>(std::atof(GetParam("fade_out_coeff").c_str()));
    fadeOutCoeff = coeff > 0.0f ? coeff : kDefaultWordFadeSpeed;
    CBaseGui* toolbar = PlayWidget("toolbar_panel");
    if (CBaseGui* place = toolbar ? toolbar->FindChild("place_desc") : nullptr) {
        placeDescWidget = place;
        if (auto* text = dynamic_cast<CText*>(place))
            text->SetText(record && !record->game_desc_local.empty()
                              ? g_Localization.GetText(record->game_desc_local.c_str())
                              : std::wstring());
    }
    return true;
}

void CReadWords::BuildSearchList() {
    if (!listWidget)
        return;
    listWidget->Clear();
    // Erasing rows shifts the numbers of those below, so Update calls this only when the fade has
    // ended and no tiles are flying.
    std::erase_if(rows, [this](const TWordRow& row) { return readWords.count(EncodeWord(row.word)) != 0; });
    int listed = 0;
    for (const TWordRow& row : rows) {
        const std::u32string folded = FoldWord(row.word);
        bool read = false;
        // The erasure above matches the exact spelling. A word read as "Cat" is kept out of the
        // list here when a row holds "cat".
        for (const std::string& word : readWords)
            read = read || FoldWord(DecodeWord(word)) == folded;
        if (read)
            continue;
        listWidget->AddRow(WideOf(row.word), 0, nullptr);
        if (++listed >= findCount)
            break;
    }
}

std::string CReadWords::GetProgressText() {
    char text[64];
    const int read = static_cast<int>(readWords.size());
    // The total is the read words plus the rows left: 3 read and 7 left give "(3/10)". It relies
    // on read rows having been removed from the board.
    std::snprintf(text, sizeof text, "(%d/%d)", read, read + static_cast<int>(rows.size()));
    return text;
}

void CReadWords::SwapLetters(int row, int a, int b) {
    g_SoundManager.PlaySound("mini_games_operations", false);
    auto& tiles = rows[static_cast<size_t>(row)].tiles;
    std::swap(tiles[static_cast<size_t>(a)], tiles[static_cast<size_t>(b)]);
}

void CReadWords::HandleLetterRelease() {
    // Releasing the button away from the tiles drops the selection.
    if (hoverRow == -1 || hoverColumn == -1) {
        selectedRow = selectedColumn = -1;
        return;
    }
    // The first tile, or one in another row, becomes the selection, as letters are swapped only
    // within a row.
    if (selectedRow == -1 || hoverRow != selectedRow) {
        selectedRow = hoverRow;
        selectedColumn = hoverColumn;
        return;
    }
    if (hoverColumn == selectedColumn) {
        selectedRow = selectedColumn = -1;
        return;
    }
    const int row = hoverRow, a = hoverColumn, b = selectedColumn;
    ClearMoveEffects();
    moves.clear();
    PlayMiniGameSound(desc.user_sound1);
    // The swap is made at once and the flight only shows it, so the row can be tested below
    // without waiting for the tiles to land.
    SwapLetters(row, a, b);
    auto addMove = [&](int from, int to) {
        TPieceMove move;
        // The tiles have changed places already, so the one now at the target is the one that
        // flies there. In "tca" with columns 0 and 1, "t" now sits at 1 and is sent from 0 to 1.
        move.sprite = rows[static_cast<size_t>(row)].tiles[static_cast<size_t>(to)]->normal;
        move.start = desc.position + LetterPosition(row, from);
        move.current = move.start;
        move.target = desc.position + LetterPosition(row, to);
        move.emitter = particle.empty() ? -1 : g_particleManager.CreateEmitter(particle.c_str());
        if (move.emitter != -1)
            g_particleManager.StartEmitter(move.emitter);
        moves.push_back(move);
    };
    addMove(a, b);
    addMove(b, a);
    // Hides both tiles in the row until OnMoveEffectsFinished clears these numbers.
    swapRow = row;
    swapColumnA = a;
    swapColumnB = b;
    selectedRow = selectedColumn = -1;
    const TWordRow& target = rows[static_cast<size_t>(row)];
    if (FoldWord(GetRowText(row)) == FoldWord(target.word)) {
        // The score grows with the word: 10 points a letter give 50 for five letters.
        g_ScoreCounter.AddPoints(charScore * static_cast<int>(target.word.size()), true);
        fadingRow = row;
        PlayMiniGameSound(desc.user_sound2);
        fadeAlpha = 255.0f;
        // The word is recorded before the fade starts, so a save made during the fade already
        // holds it.
        readWords.insert(EncodeWord(target.word));
    }
}

void CReadWords::OnMoveEffectsFinished() {
    // With swapRow back at -1 the tiles are drawn in their row again, and a waiting fade may start
    // in Update.
    swapRow = swapColumnA = swapColumnB = -1;
}

void CReadWords::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        CFieldMiniGame::Update(dt);
        CBaseGame::Update(dt);
        const TMiniGameInput input = ReadMiniGameInput();
        const bool down = input.held;
        ApplyCursorAt(input.mouse.x, input.mouse.y);
        // The list empties when BuildSearchList runs after the last fade. Without a list widget
        // the game is not solved.
        solved = listWidget && listWidget->rows.empty();
        if (solved) {
            FireBehaviorTrigger(0);
            FireBehaviorTrigger(5);
            // No dialog was open when this frame began, so one open now appeared during it, for
            // example through a trigger. The game then counts as solved only once it is closed.
            solved = !IsAnyDialogOpen();
        }
        if (placeDescWidget)
            placeDescWidget->SetVisible(true);
        // The tile under the mouse is found before the release is handled, because
        // HandleLetterRelease acts on it.
        hoverRow = LetterAtPoint(input.mouse.x, input.mouse.y, &hoverColumn);
        // A row already read only fades out: its tiles take no more clicks, so it cannot be read twice.
        if (hoverRow != -1 && hoverRow == fadingRow)
            hoverRow = hoverColumn = -1;
        // A click counts when the button comes up, so holding it down does not repeat the action.
        if (!down && mouseWasDown)
            HandleLetterRelease();
        mouseWasDown = down;
        // The order of the tests matters: the alpha is stepped only when no tiles are flying, so
        // the last swap is seen in full before the row fades.
        if (fadingRow != -1 && swapRow == -1 && !StepValueTowards(fadeAlpha, 0.0f, fadeOutCoeff, dt)) {
            fadingRow = -1;
            BuildSearchList();
        }
        if (remainingWidget && listWidget)
            if (auto* counter = dynamic_cast<CText*>(remainingWidget)) {
                char number[32];
                // Counts the rows still on the board, including one that is fading out.
                std::snprintf(number, sizeof number, "%d", static_cast<int>(rows.size()));
                counter->SetText(number);
            }
    }
    // Set outside the dialog test, so the button is kept up to date while a dialog is open.
    SetHintButtonState(solved ? 0 : 4);
}

bool CReadWords::SaveState(TSavedGameState& state) {
    return SaveSerializedState(state);
}

bool CReadWords::LoadSavedState(TSavedGameState* state, bool) {
    if (!state)
        return false;
    // A save without a path falls back on the game's own record.
    const std::string path = state->game_path.empty() && record ? record->path : state->game_path;
    // The save holds only the read words, so the board is built and shuffled afresh first. The
    // rows of those words go when BuildSearchList next runs, as it does in Init.
    if (!LoadDescriptionFile(path))
        return false;
    return DeserializeState(state->scene_text);
}

std::string CReadWords::SerializeState() {
    // The save keeps the words in the narrow encoding and the game in UTF-8.
    TSVecStringSerialize saved;
    for (const std::string& word : readWords) {
        std::string narrow;
        Utf8ToAnsi(word, narrow);
        saved.serialize_string.push_back(narrow);
    }
    return SerializeRecord(saved);
}

bool CReadWords::DeserializeState(const std::string& text) {
    // A text that is refused leaves the words read so far.
    TSVecStringSerialize saved;
    if (!DeserializeRecord(text, saved, "the read-words game"))
        return false;
    readWords.clear();
    for (const std::string& narrow : saved.serialize_string) {
        std::string word;
        AnsiToUtf8(narrow, word);
        readWords.insert(word);
    }
    return true;
}

// The run trace's line: the letters of each row on the board, and the row fading out after it was read.
void CReadWords::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!text.empty())
            text += ' ';
        text += EncodeWord(GetRowText(static_cast<int>(r)));
    }
    text +=
        std::string(text.empty() ? "" : " ") + "fading " + std::to_string(fadingRow) + progress_text::Hint();
    sink.Progress("letters", text);
}
