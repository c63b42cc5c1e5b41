// Drawing operations. Until the render device exists the engine runs without drawing.
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"

bool Qel_Impl::Gfx_Init() { return true; }
void Qel_Impl::Gfx_Done() {}
bool Qel_Impl::Gfx_Restore() { return true; }
void Qel_Impl::Gfx_Resize(int, int) {}
bool Qel_Impl::Gfx_HasDevice() const { return false; }
bool Qel_Impl::Gfx_IsDrawingScene() const { return false; }
void Qel_Impl::Gfx_ApplyTextureFilter() {}
void Qel_Impl::Gfx_SetPresentInterval(bool) {}
void Qel_Impl::Gfx_SwitchMode(bool) {}
void Qel_Impl::Gfx_ResetProjection() {}

bool Qel_Impl::Gfx_BeginScene(HTARGET) { return false; }
void Qel_Impl::Gfx_EndScene() {}
void Qel_Impl::Gfx_Clear(uint32_t) {}
void Qel_Impl::Gfx_DrawLine(float, float, float, float, uint32_t, float) {}
void Qel_Impl::Gfx_DrawTriple(const qelTriple*) {}
void Qel_Impl::Gfx_DrawQuad(const qelQuad*) {}
qelVertex* Qel_Impl::Gfx_BeginBatch(int, HTEXTURE*, int, int* maxPrim) {
    if (maxPrim)
        *maxPrim = 0;
    return nullptr;
}
void Qel_Impl::Gfx_EndBatch(int) {}
void Qel_Impl::Gfx_SetClipRect(int, int, int, int) {}
void Qel_Impl::Gfx_SetTransform(float, float, float, float, float, float, float) {}
HTARGET Qel_Impl::Target_Create(int, int, bool, bool) { return nullptr; }
void Qel_Impl::Target_Release(HTARGET) {}
HTEXTURE Qel_Impl::Target_GetTexture(HTARGET) { return nullptr; }
void Qel_Impl::Gfx_SetDevice(void*) {}
void* Qel_Impl::Gfx_GetDevice() { return nullptr; }
void* Qel_Impl::Gfx_GetDirect3D() { return nullptr; }
void Qel_Impl::System_SaveScreenshotW(const wchar_t*) {}
void Qel_Impl::System_SaveScreenshot(const char*) {}
