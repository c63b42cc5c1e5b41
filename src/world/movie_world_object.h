// CMovieWorldObject: an object that is one scripted movie; never picked.
#pragma once

#include "world/world_object.h"

#include <string>

class CMovieWorldObject : public CWorldObject {
public:
    CMovieWorldObject() = default;
    ~CMovieWorldObject() override;

    bool InitFromName(const std::string& name) override;
    bool InitFromDesc(TObjectDesc*) override { return false; }
    TObjectDesc* GetDesc() const override { return const_cast<TObjectDesc*>(&embedded_); }
    void GetMovieName(std::string& out) const override { out = movie_name; }
    // Closes the movie through the movie manager, which still lists it.
    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool HitTest(float, float) override { return false; }

    void SetLoop(bool flag) { loop_flag = flag ? 1 : 0; }

    CVarlinMovie* movie = nullptr;
    std::string movie_name;
    int loop_flag = 0;

private:
    TObjectDesc embedded_;
};
