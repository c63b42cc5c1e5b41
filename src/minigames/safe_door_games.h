// COpenSafeGame (game type 17): dials or locks; a click turns an element to its next picture and the
// puzzle is solved when every element shows its wanted one. COpenDoorGame (game type 26): two chosen
// elements glide into each other's places; solved when every element stands at the place it wants.
#pragma once

#include "minigame_core/template_mini_game.h"

class COpenSafeGame : public CTemplateMiniGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    COpenSafeGame() = default;
    ~COpenSafeGame() override;

    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;
    bool CheckSolved() override;

    bool buttonWasDown = false;
};

class COpenDoorGame : public COpenSafeGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    COpenDoorGame() = default;
    ~COpenDoorGame() override;

    void Update(float dt) override;
    void Render() override;
    bool IsCompleted() override { return solved; }

    // Whether every element's wanted place is its place in the list.
    bool AllInPlace() const;

    int firstChosen = -1;
    int secondChosen = -1;
    qelVector firstTarget;
    qelVector secondTarget;
    int moving = 0;
};
