// The values a results window at the end of a level shows, handed to it by whoever opens it. The window
// classes live above the layers that open them; they implement this, and an opener finds it on the window.
#pragma once

class ILevelEndValues {
public:
    virtual ~ILevelEndValues() = default;

    // The time bonus and the level's score.
    virtual void SetLevelEndScores(int bonus, int levelScore) = 0;
    // The time played, in seconds.
    virtual void SetLevelEndTime(float seconds) = 0;

protected:
    ILevelEndValues() = default;
    ILevelEndValues(const ILevelEndValues&) = default;
    ILevelEndValues& operator=(const ILevelEndValues&) = default;
};
