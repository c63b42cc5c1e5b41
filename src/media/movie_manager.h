// The scripted-movie catalogue and the running movies, shared by name with a use count.
#pragma once

#include "media/movie_player.h"
#include "schemas/effects.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The catalogue of declared movies.
constexpr const char* kMovieCatalogueFile = "Data/Scripts/Objects/Varlin_Movie/Declared.xml";

class CVarlinMovieManager {
public:
    CVarlinMovieManager() = default;
    ~CVarlinMovieManager();
    CVarlinMovieManager(const CVarlinMovieManager&) = delete;
    CVarlinMovieManager& operator=(const CVarlinMovieManager&) = delete;

    // Reads the catalogue and every movie file it names; false when the catalogue cannot be read or its
    // root is not "Movies". Movie files that fail are left out.
    bool LoadDeclarations();
    bool LoadDeclarations(const char* cataloguePath);

    // The live movie of that name with one more use, or a new one started from its declaration; null
    // for an empty or undeclared name.
    CVarlinMovie* OpenMovie(const std::string& name);
    CVarlinMovie* FindLiveMovie(const std::string& name);
    // Drops one use of the movie; the last use destroys it and removes its entry. Every owner of a
    // movie (scenes, widgets, world objects) gives it back through here, so no entry outlives its movie.
    void CloseMovie(CVarlinMovie* movie);
    // The same for the live movie of that name; nothing when there is none.
    void CloseMovieByName(const std::string& name);
    // Destroys every live movie.
    void CloseAll();

    // The declaration read for that name, null when none; a movie opened from it may clamp its values.
    TVarlinMovie* FindDeclaration(const std::string& name);
    size_t LiveCount() const { return live_.size(); }
    // Back to the state after construction: no movies, no declarations (for tests).
    void Reset();

private:
    void Destroy(std::unique_ptr<CVarlinMovie> movie);

    TMovieDescStr catalogue_;
    std::map<std::string, std::unique_ptr<TVarlinMovie>> declarations_;
    // Declarations replaced by a later load, kept while movies may still point into them.
    std::vector<std::unique_ptr<TVarlinMovie>> retired_;
    std::map<std::string, std::unique_ptr<CVarlinMovie>> live_;
};

extern CVarlinMovieManager g_VarlinMovieManager;
