// CFindWords: the word-search description, the line drawn over the letters, the judging of a selection
// against the listed words, its drawing and its saved state.
#include "minigame_core/find_words.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/utf8.h"
#include "games/base_game.h"
#include "games/trace_sink.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/hint_button.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/particle_manager.h"
#include "minigame_core/description_limits.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "profiles/achievements.h"
#include "schemas/minigame_saves.h"
#include "support/draw_helpers.h"
#include "support/localization.h"
#include "support/text_format.h"
#include "world/polygon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <memory>
#include <tinyxml.h>

namespace {

// Plays a word search as a small state machine: one press picks a start cell, the line then
// follows the mouse, and a second press judges the letters under it. OnFieldBuilt gives each cell
// a hit polygon, TraceSelection crosses the line with them to fill selection, and JudgeSelection
// turns a match into an entry of foundWords. That map is the central state: BuildSearchList
// derives listedWords from it, Render marks its cells and the save stores it. A cell index is row
// * n + column throughout. BuildSearchList must run after each change to foundWords, because an
// empty listedWords is what counts as solved.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

std::wstring Reversed(std::wstring text) {
    std::reverse(text.begin(), text.end());
    return text;
}

// The help button's click: the play screen's mini-game help opens as a dialog (the games stand still
// while it is open); a plain widget of that name is only shown. The dialog is shared by every game, so its
// text is the clicked game's own, put in at each opening.
void OpenMiniGameHelpDialog(void*, void* game) {
    CBaseGui* help = PlayWidget("minigame_help_dialog");
    if (!help || !game)
        return;
    // Init registers its own CFindWords pointer, which comes back here as game, so the cast below
    // has to name that same class.
    if (auto* text = dynamic_cast<CText*>(help->FindChild("help_text")))
        text->SetText(static_cast<CFindWords*>(game)->HelpText());
    if (auto* dialog = dynamic_cast<CXDialog*>(help))
        dialog->Open();
    else if (help)
        help->SetVisible(true);
}

} // namespace

// The angle is expected in radians from -pi to pi. The loop accepts rightward and the four
// diagonals, the last line down, up and left, each with about 0.05 of tolerance. Left needs two
// tests because it lies at both ends of the range, near 3.14 and near -3.14.
bool IsWordDirection(float a, float cellWidth, float cellHeight) {
    const float pi = 3.14159265f;
    // The diagonal follows the shape of the cell: 40 by 40 gives 0.785, while a cell 60 wide and
    // 40 high gives 0.588.
    const float d = std::atan2(cellHeight, cellWidth);
    for (float along : {0.0f, d, pi - d, -d, -(pi - d)})
        if (std::fabs(a - along) <= 0.05f)
            return true;
    return (a > 1.52f && a < 1.62f) || (a > 3.09f && a < 3.19f) || (a > -1.62f && a < -1.52f) || a < -3.09f;
}

CFindWords::CFindWords() = default;

CFindWords::~CFindWords() {
    SetHintButtonState(0);
    // The button belongs to the play screen, not to this game, so its registration has to go with
    // the same arguments Init used; a click would otherwise reach a destroyed object.
    if (CBaseGui* help = PlayWidget("minigame_help_button")) {
        help->SetVisible(false);
        g_GuiEventRegistry.Unregister(0, 0, help, this, &OpenMiniGameHelpDialog);
    }
    if (particleEffectEmitter != -1)
        g_particleManager.DestroyEmitter(particleEffectEmitter);
}

bool CFindWords::LoadDescription(const std::string& file) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescriptionRoot(file, "TWordsDesc", document);
    if (!root)
        return false;
    // Reading into a local keeps the current description whole when the limits check refuses the
    // new one.
    TWordsDesc read;
    ReadXmlStruct(*root, read);
    if (!WordsDescWithinLimits(read, file))
        return false;
    words = read;
    descFile = file;
    NumberSpriteStates(words);
    // The window offset goes in before desc is copied from the puzzle part, since the hit
    // polygons, cell centres and drawing all take their position from desc.
    words.Puzzle.field_data.position = words.Puzzle.field_data.position + windowPosition;
    desc = words.Puzzle;
    wordsMaskSprite = FindMiniGameSprite(words.mask_spt);
    return true;
}

bool CFindWords::Init() {
    CPuzzleGame::Init();
    charScore = GetParamInt("char_score");
    wordList.clear();
    // Words are widened here so that lowering and reversing work on characters, not on UTF-8
    // bytes. The second value of each pair is not used.
    for (const auto& [type, extra] : ParseFindsText(GetParam("finds")).third)
        wordList.push_back(WidenUtf8(type));
    lineSprite = g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite("spt_word_line") : nullptr;
    // The colour is hexadecimal text, read only after the base Init: "ff8000" becomes 0xFF8000.
    // Found lines and the line being drawn start with the same colour, and Render adds the alpha.
    const unsigned colour = static_cast<unsigned>(std::strtoul(words.color_stat.c_str(), nullptr, 16));
    foundLineColour = colour;
    selectionLineColour = colour;
    // The help button is offered by a game that has a help of its own to show: another game's rules would
    // mislead, and an empty page would be a button that does nothing.
    CBaseGui* help = PlayWidget("minigame_help_button");
    if (help && !HelpText().empty()) {
        help->SetVisible(true);
        g_GuiEventRegistry.Register(0, 0, help, this, &OpenMiniGameHelpDialog);
    }
    // A game without words to find (the board games built on this one) leaves the toolbar's list alone:
    // in a window it belongs to the scene below.
    if (!wordList.empty())
        BuildSearchList();
    return true;
}

std::wstring CFindWords::HelpText() const {
    const std::string key = GetParam("help");
    return key.empty() ? std::wstring() : g_Localization.GetText(key.c_str());
}

// Each polygon is its cell shrunk by 4 units per side, so a diagonal line passing a shared corner
// does not pick up the neighbouring letters. With 40 by 40 cells and the field at 0,0, column 2,
// row 1 spans 84 to 116 across and 44 to 76 down.
void CFindWords::OnFieldBuilt() {
    letterCells.clear();
    const int n = PiecesPerSide(desc.field_data.segments);
    if (n <= 0)
        return;
    // Dividing before the cast drops the remainder, matching the whole-unit cells of CellCentre: a
    // width of 500 with 12 cells gives 41.
    const float w = static_cast<float>(desc.field_data.width / n);
    const float h = static_cast<float>(desc.field_data.height / n);
    for (const auto& [key, cell] : cells) {
        TLetterCell letter;
        letter.index = cell.piece;
        const float x = desc.field_data.position.x + key.first * w;
        const float y = desc.field_data.position.y + key.second * h;
        letter.polygon.AddPoint(x + 4.0f, y + 4.0f);
        letter.polygon.AddPoint(x + w - 4.0f, y + 4.0f);
        letter.polygon.AddPoint(x + w - 4.0f, y + h - 4.0f);
        letter.polygon.AddPoint(x + 4.0f, y + h - 4.0f);
        letterCells.push_back(letter);
    }
}

// Widening first makes the index count characters, not bytes. A cell past the end of the letters
// gives an empty string, which adds nothing to the word JudgeSelection builds.
std::wstring CFindWords::LetterAt(int cellIndex) const {
    const std::wstring letters = WidenUtf8(words.words);
    if (cellIndex < 0 || static_cast<size_t>(cellIndex) >= letters.size())
        return std::wstring();
    return letters.substr(static_cast<size_t>(cellIndex), 1);
}

// With a 200 by 200 field of 25 cells, n is 5 and a cell is 40 units; index 7 is column 2, row 1,
// so its centre lies 100 across and 60 down from the field's corner.
qelVector CFindWords::CellCentre(int cellIndex) const {
    const int n = PiecesPerSide(desc.field_data.segments);
    if (n <= 0 || cellIndex < 0)
        return qelVector();
    const int w = desc.field_data.width / n, h = desc.field_data.height / n;
    const int c = cellIndex % n, r = cellIndex / n;
    return qelVector(desc.field_data.position.x + static_cast<float>(c * w + w / 2),
                     desc.field_data.position.y + static_cast<float>(r * h + h / 2));
}

void CFindWords::BuildSearchList() {
    listedWords.clear();
    if (listWidget)
        listWidget->Clear();
    // A find count of 0 (the parameter is absent) puts no limit on the list.
    size_t limit = findCount > 0 ? static_cast<size_t>(findCount) : SIZE_MAX;
    // The smaller limit wins: a find count of 10 with room for 6 rows lists 6 words. The clamp to
    // 0 keeps a negative length from turning into a huge size_t.
    if (listWidget)
        limit = std::min(limit, static_cast<size_t>(std::max(0, GetVisibleListLength())));
    for (const std::wstring& word : wordList) {
        // The limit counts listed words, not visited ones, so a found word frees its place for the
        // next word in wordList.
        if (listedWords.size() >= limit)
            break;
        const std::wstring lower = Lower(word);
        bool found = false;
        // foundWords keeps the letters as they were drawn, so DOG may be stored as GOD; both
        // directions have to be compared.
        for (const auto& [text, indices] : foundWords) {
            const std::wstring f = Lower(WidenUtf8(text));
            if (f == lower || f == Reversed(lower))
                found = true;
        }
        if (found)
            continue;
        listedWords.push_back(word);
        if (listWidget)
            listWidget->AddRow(word, 0, nullptr);
    }
}

std::string CFindWords::GetProgressText() {
    char text[64];
    std::snprintf(text, sizeof text, "(%d/%d)", static_cast<int>(foundWords.size()), findCount);
    return text;
}

void CFindWords::TraceSelection(const qelVector& point) {
    startPoint = CellCentre(startCell);
    selection.clear();
    // This exact point means "no cell under the mouse"; Render compares against it to leave the
    // line out.
    endPoint = qelVector(-100.0f, -100.0f);
    const TCellKey at = CellAtPoint(desc.field_data, point.x, point.y);
    if (at.first == -1)
        return;
    const int n = PiecesPerSide(desc.field_data.segments);
    // The end snaps to the centre of its cell, so the direction is judged between two centres and
    // the player need not aim precisely.
    endPoint = CellCentre(at.second * n + at.first);
    const qelVector line = endPoint - startPoint;
    // Any other direction leaves the selection empty, so a press then finds nothing; endPoint is
    // already set, so the line is still drawn.
    if (!IsWordDirection(line.Angle(), static_cast<float>(desc.field_data.width / n),
                         static_cast<float>(desc.field_data.height / n)))
        return;
    std::unique_ptr<VMPolygon> polygon(BuildSegmentPolygon(startPoint, endPoint, 0.05f));
    std::vector<std::pair<float, int>> hits;
    for (const TLetterCell& letter : letterCells) {
        qelVector contact;
        // A letter counts when either order of the two polygons reports a contact, and that
        // contact gives its distance from the start.
        if (Intersects(letter.polygon, *polygon, &contact, true, &startPoint) ||
            Intersects(*polygon, letter.polygon, &contact, true, &startPoint))
            hits.emplace_back(std::hypot(contact.x - startPoint.x, contact.y - startPoint.y), letter.index);
    }
    // letterCells runs by column, then row, so a line drawn leftward from column 4 to 2 would come
    // out as 2, 3, 4. Sorting by distance restores the drawn order 4, 3, 2, on which the spelling
    // depends.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& hit : hits)
        selection.push_back(hit.second);
}

bool CFindWords::JudgeSelection() {
    std::wstring s;
    for (int index : selection)
        s += LetterAt(index);
    const std::wstring lower = Lower(s);
    bool found = false;
    for (const std::wstring& word : listedWords) {
        const std::wstring w = Lower(word);
        if (!lower.empty() && (w == lower || w == Reversed(lower))) {
            // The key keeps the drawn direction and the grid's own case, while the set keeps the
            // cells in ascending order only.
            foundWords[EncodeUtf8(s)] = std::set<int>(selection.begin(), selection.end());
            // Points grow with length: 5 selected cells at a char_score of 10 add 50.
            g_ScoreCounter.AddPoints(static_cast<int>(selection.size()) * charScore, true);
            // This refills listedWords, the very vector the loop walks, so word must not be used
            // afterwards and the break has to stay.
            BuildSearchList();
            PlayMiniGameSound(words.user_sound1);
            found = true;
            break;
        }
    }
    // The selection is dropped on a miss too, which removes its highlight.
    selection.clear();
    return found;
}

void CFindWords::Update(float dt) {
    if (IsAnyDialogOpen()) {
        SetHintButtonState(solved ? 0 : 4);
        return;
    }
    // The call goes straight to CBaseGame, so the Update steps of the classes in between do not
    // run for a word search.
    CBaseGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    // The game is won when no word is left to find, with or without a list widget showing them.
    solved = listedWords.empty();
    if (solved) {
        FireBehaviorTrigger(0);
        FireBehaviorTrigger(5);
        // If a dialog is open once the triggers have fired, solved goes back to false, so
        // IsFinished reports the win only from an Update that finds no dialog.
        solved = !IsAnyDialogOpen();
    }
    if (CBaseGui* place = RightMenuChild("place_desc"))
        place->SetVisible(false);
    // Only the change from up to down counts, so holding the button cannot both start and judge a
    // line.
    const bool press = down && !buttonWasDown;
    // selecting is 0 while waiting for a first letter, 1 while the line is drawn, and 2 for the
    // one Update after judging, in which no press starts a new line.
    if (selecting == 0) {
        const TCellKey at = CellAtPoint(desc.field_data, input.mouse.x, input.mouse.y);
        if (press && at.first != -1 && !solved) {
            const int n = PiecesPerSide(desc.field_data.segments);
            startCell = at.second * n + at.first;
            selecting = 1;
            selection = {startCell};
            startPoint = CellCentre(startCell);
            endPoint = startPoint;
        }
    } else if (selecting == 1) {
        if (startCell == -1) {
            selecting = 0;
        } else {
            // Tracing comes before the press test, so the second press judges the line to the
            // mouse's present cell, not the previous frame's.
            TraceSelection(input.mouse);
            if (press) {
                JudgeSelection();
                selecting = 2;
            }
        }
    } else {
        selecting = 0;
    }
    // Counted from wordList, so words the list has no room for are included: 12 words with 3 found
    // shows 9.
    if (remainingWidget && listWidget)
        if (auto* text = dynamic_cast<CText*>(remainingWidget)) {
            char number[32];
            std::snprintf(number, sizeof number, "%d",
                          static_cast<int>(wordList.size()) - static_cast<int>(foundWords.size()));
            text->SetText(number);
        }
    buttonWasDown = down;
    SetHintButtonState(solved ? 0 : 4);
}

void CFindWords::Render() {
    CFieldMiniGame::Render();
    const int alpha = MiniWindowAlpha();
    const uint32_t colour = MiniWindowColour(alpha);
    const int n = PiecesPerSide(desc.field_data.segments);
    const float w = n > 0 ? static_cast<float>(desc.field_data.width / n) : 0.0f;
    const float h = n > 0 ? static_cast<float>(desc.field_data.height / n) : 0.0f;
    // Cells of the current selection and of found words share one set and are drawn with the
    // inactive image, the rest with the active one.
    std::set<int> marked(selection.begin(), selection.end());
    for (const auto& [text, indices] : foundWords)
        marked.insert(indices.begin(), indices.end());
    for (const auto& [key, cell] : cells) {
        if (IsPieceMoving(cell.piece))
            continue;
        qelSprite* sprite =
            marked.count(cell.piece) ? cell.Sprite(kPieceInactive) : cell.Sprite(kPieceActive);
        if (sprite)
            DrawSpriteEx(sprite, desc.field_data.position.x + key.first * w,
                         desc.field_data.position.y + key.second * h, 0.0f, 1.0f, 0.0f, &colour);
    }
    // The mask keeps the colour text from disturbing the alpha byte: alpha 0x80 with 0xFF8000
    // gives 0x80FF8000.
    auto tinted = [&](unsigned rgb) { return (static_cast<uint32_t>(alpha) << 24) | (rgb & 0xFFFFFFu); };
    if (lineSprite && selecting == 1 && !(endPoint.x == -100.0f && endPoint.y == -100.0f)) {
        const TMiniGameInput input = ReadMiniGameInput();
        const uint32_t c = tinted(selectionLineColour);
        // The beam ends at the mouse itself; endPoint only tells whether the mouse is on the grid.
        DrawSpriteBeam(lineSprite, startPoint.x, startPoint.y, input.mouse.x, input.mouse.y, &c);
    }
    if (lineSprite)
        for (const auto& [text, indices] : foundWords) {
            if (indices.empty())
                continue;
            // The set is ascending, so its first index is one end of the line whichever way it was
            // drawn. For cells 7, 13 and 19 the beams run from 7 to each, the last covering the
            // whole word.
            const qelVector from = CellCentre(*indices.begin());
            const uint32_t c = tinted(foundLineColour);
            for (int index : indices) {
                const qelVector to = CellCentre(index);
                DrawSpriteBeam(lineSprite, from.x, from.y, to.x, to.y, &c);
            }
        }
    if (CBaseGui* help = PlayWidget("minigame_help_button"))
        if (help->visible)
            help->Render();
}

std::string CFindWords::SerializeState() {
    TMiniGameWordsSerialize record;
    for (const auto& [key, cell] : cells)
        record.fields.push_back({key.first, key.second, cell.piece});
    // findings and indicies are parallel lists: entry i of one belongs to entry i of the other. A
    // line still being drawn is not saved.
    for (const auto& [text, indices] : foundWords) {
        record.findings.push_back(text);
        record.indicies.push_back({std::vector<int>(indices.begin(), indices.end())});
    }
    return SerializeRecord(record);
}

bool CFindWords::DeserializeState(const std::string& text) {
    TMiniGameWordsSerialize record;
    if (!DeserializeRecord(text, record, "a word search"))
        return false;
    // Every index must name a cell of the grid and every found word needs its cell list: a save that
    // breaks either is refused whole.
    const int segments = desc.field_data.segments;
    // This check comes first because the loops below index indicies by the position in findings.
    if (record.indicies.size() < record.findings.size()) {
        MiniGameLog("A word search save lists more words than cell lists; it is not loaded");
        return false;
    }
    // Without segments only negative letters are refused here, while the check on found words then
    // refuses any index.
    for (const TMiniGameFieldSerialize& cell : record.fields)
        if (cell.i < 0 || (segments > 0 && cell.i >= segments)) {
            MiniGameLog("A word search save names a letter outside the grid; it is not loaded");
            return false;
        }
    for (size_t i = 0; i < record.findings.size(); ++i)
        for (int index : record.indicies[i].indicies)
            if (index < 0 || index >= segments) {
                MiniGameLog("A word search save names a cell outside the grid; it is not loaded");
                return false;
            }
    // Writing starts only after all checks have passed, so a refused save leaves the arrangement
    // and the found words as they were.
    for (const TMiniGameFieldSerialize& cell : record.fields)
        arrangement[{cell.x, cell.y}] = cell.i;
    for (size_t i = 0; i < record.findings.size(); ++i) {
        const std::vector<int>& indices = record.indicies[i].indicies;
        foundWords[record.findings[i]] = std::set<int>(indices.begin(), indices.end());
    }
    BuildSearchList();
    return true;
}

// The run trace's line: the words still to find.
void CFindWords::DescribeProgress(ITraceSink& sink) const {
    // Only the words listed now are named: with cat and dog listed the text is "left cat dog".
    std::string text = "left";
    for (const std::wstring& word : listedWords) {
        text += ' ';
        text += EncodeUtf8(word);
    }
    sink.Progress("words", text);
}
