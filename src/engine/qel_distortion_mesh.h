// qelDistortionMesh: a texture rectangle drawn as a grid of vertices that can be moved, tinted and layered.
#pragma once

#include "engine/qel.h"

#include <vector>

// Displacement references: from the vertex's grid node, from the mesh's top-left, from its centre.
enum : int { QELDISP_NODE = 0, QELDISP_TOPLEFT = 1, QELDISP_CENTER = 2 };

// Most vertices a mesh has in each direction; larger grids are cut to it.
constexpr int kMaxDistortionMeshSide = 1024;

class qelDistortionMesh {
public:
    qelDistortionMesh(int columns, int rows);
    qelDistortionMesh(const qelDistortionMesh& other);
    qelDistortionMesh& operator=(const qelDistortionMesh& other);
    ~qelDistortionMesh();

    void SetTexture(HTEXTURE texture) { quad.tex = texture; }
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { quad.blend = blend; }
    void Clear(uint32_t color = 0xFFFFFFFFu, float z = 0.5f);
    void Render(float x, float y);

    void SetZ(int column, int row, float z);
    float GetZ(int column, int row) const;
    void SetColor(int column, int row, uint32_t color);
    uint32_t GetColor(int column, int row) const;
    void SetDisplacement(int column, int row, float dx, float dy, int reference);
    void GetDisplacement(int column, int row, float* dx, float* dy, int reference) const;

    int GetRows() const { return rows; }
    int GetColumns() const { return columns; }

    std::vector<qelVertex> vertices;
    int rows = 0;
    int columns = 0;
    float cellWidth = 0.0f, cellHeight = 0.0f;
    float tx = 0.0f, ty = 0.0f, width = 0.0f, height = 0.0f;
    qelQuad quad;

private:
    bool Inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows;
    }
    Qel* engine_ = nullptr;
};
