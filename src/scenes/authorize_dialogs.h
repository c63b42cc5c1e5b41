// What the main menu asks of the dialogs of its layer beyond opening and closing them: the custom
// difficulty's values, the extras' tabs and the history comics' pages. The dialog classes (a higher
// layer) implement these; the menu finds them by a cast of the layer's widget and skips what is missing.
#pragma once

#include "controller/play_settings.h"

#include <string>
#include <vector>

class qelResourceManager;

class ICustomDifficultyValues {
public:
    virtual ~ICustomDifficultyValues() = default;
    virtual void SetDifficultyValues(const TCustomDifficulty& values) = 0;
    virtual TCustomDifficulty GetDifficultyValues() const = 0;
};

class IExtraTabs {
public:
    virtual ~IExtraTabs() = default;
    virtual void SelectTab(int tab) = 0;
};

class IComicsPages {
public:
    virtual ~IComicsPages() = default;
    virtual void SetPages(const std::vector<std::string>& pages, qelResourceManager* resources) = 0;
};
