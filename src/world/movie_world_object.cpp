// CMovieWorldObject: opens its movie by name, advances and draws it, and gives it back to the manager.
#include "world/movie_world_object.h"

#include "world/world_services.h"

CMovieWorldObject::~CMovieWorldObject() {
    // The movie goes back with the object so that the movie manager never lists a freed movie.
    Release();
}

bool CMovieWorldObject::InitFromName(const std::string& name) {
    movie_name = name;
    movie = WorldMedia().OpenMovie(name);
    if (!movie)
        return false;
    if (loop_flag)
        WorldMedia().SetMovieLoop(movie, true);
    return true;
}

void CMovieWorldObject::Release() {
    if (movie)
        WorldMedia().CloseMovie(movie);
}

void CMovieWorldObject::Render() {
    if (movie)
        WorldMedia().RenderMovie(movie, position.x, position.y, 1.0f, static_cast<int>(alpha));
}

void CMovieWorldObject::Update(float dt) {
    if (movie)
        WorldMedia().UpdateMovie(movie, dt);
}
