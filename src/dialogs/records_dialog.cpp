// The records dialog.
#include "dialogs/records_dialog.h"

#include "gui/text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/text_format.h"

#include <algorithm>

// Ranks the profiles by score and shows the best of them as five parallel column texts. Open loads
// each profile's game, collects one row per profile and has SortRecordsRows order and number them;
// Render turns the first rows into text again before each drawing. The rows borrow their profile
// pointers, and FillColumns reads names and ranks through them, so they must not outlive the
// profiles.
void SortRecordsRows(std::vector<TRecordsRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TRecordsRow& a, const TRecordsRow& b) {
        return a.profile->score > b.profile->score;
    });
    // Equal scores still get places of their own: 700, 500, 500 are numbered 01, 02, 03.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].placeText = FormatTwoDigits(static_cast<int>(i) + 1);
}

bool CRecordsDialog::Init() {
    CXDialog::Init();
    placeColumn = dynamic_cast<CText*>(FindChild("num"));
    nameColumn = dynamic_cast<CText*>(FindChild("name"));
    rankColumn = dynamic_cast<CText*>(FindChild("rank"));
    scoreColumn = dynamic_cast<CText*>(FindChild("score"));
    timeColumn = dynamic_cast<CText*>(FindChild("left_time"));
    return true;
}

void CRecordsDialog::Open() {
    CXDialog::Open();
    rows.clear();
    // The manager keeps its profiles by name, so equal scores end up in ascending name order.
    std::vector<std::wstring> names;
    // The names are copied first, so the loop below does not depend on the manager's container
    // staying unchanged while profiles are fetched and loaded.
    for (const auto& entry : g_ProfileManager.GetProfiles())
        names.push_back(entry.first);
    for (const std::wstring& profileName : names) {
        TProfile* profile = g_ProfileManager.GetProfile(profileName);
        if (!profile)
            continue;
        // Loading comes before the reads below, so that the row takes the score and play time of
        // the loaded game.
        profile->LoadGame();
        TRecordsRow row;
        row.profile = profile;
        row.scoreText = FormatThousands(profile->score);
        row.playTime = WholeSeconds(profile->progress.play_time);
        rows.push_back(std::move(row));
    }
    SortRecordsRows(rows);
}

void CRecordsDialog::FillColumns() {
    if (!placeColumn || !nameColumn || !rankColumn || !scoreColumn || !timeColumn)
        return;
    std::wstring places, names, ranks, scores, times;
    const std::size_t shown = std::min(rows.size(), kRecordsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const TRecordsRow& row = rows[i];
        // Each entry ends with "@", the last one too, so the five texts stay in step row by row.
        places += row.placeText + L"@";
        names += row.profile->name + L"@";
        // The rank's name is widened byte by byte.
        for (unsigned char c : row.profile->rank_name)
            ranks += static_cast<wchar_t>(c);
        ranks += L"@";
        scores += row.scoreText + L"@";
        times += FormatTimeHms(row.playTime) + L"@";
    }
    placeColumn->SetText(places);
    nameColumn->SetText(names);
    rankColumn->SetText(ranks);
    scoreColumn->SetText(scores);
    timeColumn->SetText(times);
}

void CRecordsDialog::Render() {
    // The columns are children of the dialog: filled first, the dialog's own drawing shows them at its
    // zoom.
    FillColumns();
    CXDialog::Render();
}
