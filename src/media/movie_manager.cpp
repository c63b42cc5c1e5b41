// The scripted-movie catalogue and the running movies, shared by name with a use count.
#include "media/movie_manager.h"

#include "platform/data_paths.h"
#include "support/data_xml.h"

#include <tinyxml.h>

#include <cstring>

// Loads movie declarations by name and shares one running movie among everyone who opens the same
// name. OpenMovie adds a use and CloseMovie drops one; the last close destroys the movie. Running
// movies are built on a pointer to their declaration, so declarations have to outlive them, and a
// reload sets replaced ones aside instead of deleting them.
CVarlinMovieManager g_VarlinMovieManager;

CVarlinMovieManager::~CVarlinMovieManager() {
    // At exit the engine and the game may be gone: movies still live are dropped without their effects.
    for (auto& [name, movie] : live_)
        movie.release();
}

bool CVarlinMovieManager::LoadDeclarations() {
    return LoadDeclarations(kMovieCatalogueFile);
}

bool CVarlinMovieManager::LoadDeclarations(const char* cataloguePath) {
    TiXmlDocument catalogue;
    if (!cataloguePath || !LoadXmlData(cataloguePath, catalogue))
        return false;
    const TiXmlElement* root = catalogue.RootElement();
    if (!root || std::strcmp(root->Value(), "Movies") != 0)
        return false;
    // The old catalogue is replaced only after the new file has been read and its root checked, so
    // a false return leaves everything as it was. Declarations whose names the new catalogue lacks
    // also stay.
    catalogue_ = TMovieDescStr();
    ReadXmlStruct(*root, catalogue_);
    for (const TMovieDesc& entry : catalogue_.Movies_array) {
        if (!platform::IsDataPath(entry.Dir))
            continue;
        TiXmlDocument file;
        if (!LoadXmlData(entry.Dir, file))
            continue;
        const TiXmlElement* scene = file.RootElement();
        if (!scene || std::strcmp(scene->Value(), "Scene") != 0)
            continue;
        auto declaration = std::make_unique<TVarlinMovie>();
        if (!ReadXmlStruct(*scene, *declaration))
            continue;
        std::unique_ptr<TVarlinMovie>& slot = declarations_[entry.Name];
        // A name listed twice takes this path too: the second file wins and the first is retired.
        if (slot)
            retired_.push_back(std::move(slot));
        slot = std::move(declaration);
    }
    return true;
}

TVarlinMovie* CVarlinMovieManager::FindDeclaration(const std::string& name) {
    auto it = declarations_.find(name);
    return it == declarations_.end() ? nullptr : it->second.get();
}

CVarlinMovie* CVarlinMovieManager::OpenMovie(const std::string& name) {
    if (name.empty())
        return nullptr;
    // Two opens of one name return the same pointer with a use count of 2; the first close lowers
    // it to 1 and the second destroys the movie.
    if (CVarlinMovie* live = FindLiveMovie(name)) {
        live->SetUseCount(live->GetUseCount() + 1);
        return live;
    }
    TVarlinMovie* declaration = FindDeclaration(name);
    if (!declaration)
        return nullptr;
    auto movie = std::make_unique<CVarlinMovie>(declaration);
    movie->SetUseCount(1);
    movie->Start(true);
    movie->SetName(name);
    CVarlinMovie* result = movie.get();
    // The movie is entered only after Start has run, so FindLiveMovie does not see it during its
    // own start.
    live_[name] = std::move(movie);
    return result;
}

CVarlinMovie* CVarlinMovieManager::FindLiveMovie(const std::string& name) {
    auto it = live_.find(name);
    return it == live_.end() ? nullptr : it->second.get();
}

void CVarlinMovieManager::Destroy(std::unique_ptr<CVarlinMovie> movie) {
    // The entry is gone before the destructor runs: its end event may open or close movies again.
    movie.reset();
}

void CVarlinMovieManager::CloseMovie(CVarlinMovie* movie) {
    if (!movie)
        return;
    if (movie->GetUseCount() > 1) {
        movie->SetUseCount(movie->GetUseCount() - 1);
        return;
    }
    // The search is by pointer, not by name, so a movie with no entry here is left alone.
    for (auto it = live_.begin(); it != live_.end(); ++it) {
        if (it->second.get() == movie) {
            // Ownership moves to a local before the erase; erasing first would run the movie's
            // destructor while the map is being changed.
            std::unique_ptr<CVarlinMovie> owned = std::move(it->second);
            live_.erase(it);
            Destroy(std::move(owned));
            return;
        }
    }
}

void CVarlinMovieManager::CloseMovieByName(const std::string& name) {
    if (name.empty())
        return;
    CloseMovie(FindLiveMovie(name));
}

void CVarlinMovieManager::CloseAll() {
    std::map<std::string, std::unique_ptr<CVarlinMovie>> closing;
    // Use counts are ignored here. The swap empties the live map first, so end events that open
    // movies add to a fresh map and not to the one being walked.
    closing.swap(live_);
    for (auto& [name, movie] : closing)
        Destroy(std::move(movie));
    // Movies opened by the end events of those just closed are closed as well.
    if (!live_.empty())
        CloseAll();
}

void CVarlinMovieManager::Reset() {
    // Movies have to go first, because they still point into the declarations cleared next.
    CloseAll();
    declarations_.clear();
    retired_.clear();
    catalogue_ = TMovieDescStr();
}
