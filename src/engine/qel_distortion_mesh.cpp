// qelDistortionMesh: regular grid over a texture rectangle, per-vertex edits and drawing cell by cell.
#include "engine/qel_distortion_mesh.h"

#include <algorithm>
#include <cstddef>

// Keeps a grid of vertices, row by row in one array, and draws it as one quad per cell.
// SetTextureRect lays the grid out and fixes the cell size, which Clear and the displacement calls
// then rely on, so it comes before them; the texture is set earlier still, because its size scales
// the texture coordinates. Edits change the stored vertices, relative to the mesh's top-left
// corner, and Render adds the drawing position to copies of them. The quad carries the texture and
// blend mode from one cell to the next.
qelDistortionMesh::qelDistortionMesh(int cols, int rowCount)
    : rows(rowCount), columns(cols), engine_(CreateEngine(QEL_VERSION)) {
    // A mesh needs at least two vertices each way to have a cell. A grid from data is also bounded, so a
    // damaged size costs a few megabytes at most instead of failing to allocate.
    if (rows > kMaxDistortionMeshSide || columns > kMaxDistortionMeshSide) {
        if (engine_)
            engine_->System_WriteLog(
                "Distortion mesh of %d x %d vertices is too large; %d is the most each way.", cols, rowCount,
                kMaxDistortionMeshSide);
    }
    // Clamping precedes the allocation, so the array always matches rows and columns. A request
    // for 1 column and 5000 rows becomes 2 by 1024, and a negative size becomes 2.
    rows = std::clamp(rows, 2, kMaxDistortionMeshSide);
    columns = std::clamp(columns, 2, kMaxDistortionMeshSide);
    quad.tex = nullptr;
    quad.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
    qelVertex blank;
    // Positions and texture coordinates are all zero, and so is the cell size, so the mesh has no
    // extent until SetTextureRect is called.
    blank.x = blank.y = blank.tx = blank.ty = 0.0f;
    blank.z = 0.5f;
    blank.col = 0xFFFFFFFFu;
    vertices.assign(static_cast<std::size_t>(rows) * columns, blank);
}

// The copy makes its own CreateEngine call instead of copying the pointer, because each mesh's
// destructor calls Release once.
qelDistortionMesh::qelDistortionMesh(const qelDistortionMesh& other)
    : vertices(other.vertices), rows(other.rows), columns(other.columns), cellWidth(other.cellWidth),
      cellHeight(other.cellHeight), tx(other.tx), ty(other.ty), width(other.width), height(other.height),
      quad(other.quad), engine_(CreateEngine(QEL_VERSION)) {}

// engine_ is left out on purpose: this mesh keeps the reference it already holds and releases it
// itself.
qelDistortionMesh& qelDistortionMesh::operator=(const qelDistortionMesh& other) {
    if (this == &other)
        return *this;
    vertices = other.vertices;
    rows = other.rows;
    columns = other.columns;
    cellWidth = other.cellWidth;
    cellHeight = other.cellHeight;
    tx = other.tx, ty = other.ty, width = other.width, height = other.height;
    quad = other.quad;
    return *this;
}

qelDistortionMesh::~qelDistortionMesh() {
    if (engine_)
        engine_->Release();
}

// Moves the vertices back to their grid places, discarding displacements, but keeps their colour
// and z.
void qelDistortionMesh::SetTextureRect(float x, float y, float w, float h) {
    tx = x, ty = y, width = w, height = h;
    // Without a texture the rectangle's own size is the divisor, so a rectangle at 0, 0 spans
    // texture coordinates 0 to 1.
    float texW = w, texH = h;
    if (quad.tex && engine_) {
        texW = static_cast<float>(engine_->Texture_GetWidth(&quad.tex, false));
        texH = static_cast<float>(engine_->Texture_GetHeight(&quad.tex, false));
    }
    // There is one cell fewer than vertices each way: 5 columns over a width of 128 give cells 32
    // wide. The minimum of 2 vertices keeps the divisor above zero.
    cellWidth = w / static_cast<float>(columns - 1);
    cellHeight = h / static_cast<float>(rows - 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            qelVertex& v = vertices[static_cast<std::size_t>(j) * columns + i];
            v.tx = (x + i * cellWidth) / texW;
            v.ty = (y + j * cellHeight) / texH;
            v.x = i * cellWidth;
            v.y = j * cellHeight;
        }
}

// Undoes displacements and sets colour and z throughout, leaving the texture coordinates alone.
void qelDistortionMesh::Clear(uint32_t color, float z) {
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            qelVertex& v = vertices[static_cast<std::size_t>(j) * columns + i];
            v.x = i * cellWidth;
            v.y = j * cellHeight;
            v.col = color;
            v.z = z;
        }
}

void qelDistortionMesh::Render(float x, float y) {
    for (int j = 0; j < rows - 1; ++j)
        for (int i = 0; i < columns - 1; ++i) {
            // The corners run around the cell from top-left to top-right, bottom-right and
            // bottom-left. With 5 columns, the cell at column 2, row 1 uses vertices 7, 8, 13 and
            // 12.
            const qelVertex* corners[4] = {&vertices[static_cast<std::size_t>(j) * columns + i],
                                           &vertices[static_cast<std::size_t>(j) * columns + i + 1],
                                           &vertices[static_cast<std::size_t>(j + 1) * columns + i + 1],
                                           &vertices[static_cast<std::size_t>(j + 1) * columns + i]};
            for (int k = 0; k < 4; ++k) {
                quad.v[k] = *corners[k];
                quad.v[k].x = x + corners[k]->x;
                quad.v[k].y = y + corners[k]->y;
            }
            if (engine_)
                engine_->Gfx_DrawQuad(&quad);
        }
}

// The setters ignore a position outside the grid, and the getters return 0 for it.
void qelDistortionMesh::SetZ(int column, int row, float z) {
    if (Inside(column, row))
        vertices[static_cast<std::size_t>(row) * columns + column].z = z;
}

float qelDistortionMesh::GetZ(int column, int row) const {
    return Inside(column, row) ? vertices[static_cast<std::size_t>(row) * columns + column].z : 0.0f;
}

void qelDistortionMesh::SetColor(int column, int row, uint32_t color) {
    if (Inside(column, row))
        vertices[static_cast<std::size_t>(row) * columns + column].col = color;
}

uint32_t qelDistortionMesh::GetColor(int column, int row) const {
    return Inside(column, row) ? vertices[static_cast<std::size_t>(row) * columns + column].col : 0u;
}

// The vertex is stored relative to the top-left corner whatever the reference, so the reference
// point is added first. With 5 columns of 32-wide cells, dx = 5 at column 3 gives x = 101 from the
// node, 5 from the top-left and 69 from the centre. The new position replaces the old one;
// repeated calls do not add up.
void qelDistortionMesh::SetDisplacement(int column, int row, float dx, float dy, int reference) {
    if (!Inside(column, row))
        return;
    switch (reference) {
    case QELDISP_NODE:
        dx += column * cellWidth;
        dy += row * cellHeight;
        break;
    case QELDISP_TOPLEFT:
        break;
    case QELDISP_CENTER:
        dx += (columns - 1) * cellWidth * 0.5f;
        dy += (rows - 1) * cellHeight * 0.5f;
        break;
    // An unknown reference leaves the vertex as it was.
    default:
        return;
    }
    qelVertex& v = vertices[static_cast<std::size_t>(row) * columns + column];
    v.x = dx;
    v.y = dy;
}

// Reverses SetDisplacement by subtracting the same reference point: x = 101 at column 3 with
// 32-wide cells reads back as 5 from the node. For a position outside the grid, a null pointer or
// an unknown reference nothing is written, so the caller's variables keep their values.
void qelDistortionMesh::GetDisplacement(int column, int row, float* dx, float* dy, int reference) const {
    if (!Inside(column, row) || !dx || !dy)
        return;
    const qelVertex& v = vertices[static_cast<std::size_t>(row) * columns + column];
    switch (reference) {
    case QELDISP_NODE:
        *dx = v.x - column * cellWidth;
        *dy = v.y - row * cellHeight;
        break;
    case QELDISP_TOPLEFT:
        *dx = v.x;
        *dy = v.y;
        break;
    case QELDISP_CENTER:
        *dx = v.x - (columns - 1) * cellWidth * 0.5f;
        *dy = v.y - (rows - 1) * cellHeight * 0.5f;
        break;
    default:
        break;
    }
}
