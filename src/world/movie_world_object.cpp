// CMovieWorldObject: opens its movie by name, advances and draws it, and gives it back to the manager.
#include "world/movie_world_object.h"

#include "media/movie_manager.h"
#include "media/movie_player.h"

CMovieWorldObject::~CMovieWorldObject() {
    // The movie goes back with the object so that the movie manager never lists a freed movie.
    Release();
}

bool CMovieWorldObject::InitFromName(const std::string& name) {
    movie_name = name;
    movie = g_VarlinMovieManager.OpenMovie(name);
    if (!movie)
        return false;
    if (loop_flag)
        movie->SetFlags(1);
    return true;
}

void CMovieWorldObject::Release() {
    if (movie)
        g_VarlinMovieManager.CloseMovie(movie);
    movie = nullptr;
}

void CMovieWorldObject::Render() {
    if (!movie)
        return;
    qelVector offset(position.x, position.y);
    float scale = 1.0f;
    movie->SetAlphaCap(static_cast<int>(alpha));
    movie->Render(&offset, &scale);
}

void CMovieWorldObject::Update(float dt) {
    if (movie)
        movie->Update(dt);
}
