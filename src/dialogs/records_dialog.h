// The table of best players: one row per profile with place, name, rank, score and play time, ordered by
// score (highest first, equal scores by name), built afresh every time the dialog opens; the ten best
// rows are shown in five column texts.
#pragma once

#include "gui/xdialog.h"

#include <string>
#include <vector>

class CText;
class TProfile;

struct TRecordsRow {
    TProfile* profile = nullptr;
    std::wstring scoreText;
    std::wstring placeText;
    int playTime = 0;
};

// How many rows the table shows.
constexpr std::size_t kRecordsShown = 10;

// Orders the rows by their profiles' scores, highest first; equal scores keep their order. Then numbers
// the places "01", "02", ...
void SortRecordsRows(std::vector<TRecordsRow>& rows);

class CRecordsDialog : public CXDialog {
public:
    CRecordsDialog() = default;
    CRecordsDialog(const CRecordsDialog&) = delete;
    CRecordsDialog& operator=(const CRecordsDialog&) = delete;

    void Render() override;
    bool Init() override;
    void Open() override;

    // Fills the five column texts with the shown rows (nothing unless all five columns exist).
    void FillColumns();

    CText* placeColumn = nullptr;
    CText* nameColumn = nullptr;
    CText* rankColumn = nullptr;
    CText* scoreColumn = nullptr;
    CText* timeColumn = nullptr;
    std::vector<TRecordsRow> rows;
};
