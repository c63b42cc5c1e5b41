// Texture cache operations.
#include "engine/qel_impl.h"
#include "engine/texture_area.h"

HTEXTURE Qel_Impl::Texture_Create(int, int, int) { return nullptr; }
HTEXTURE Qel_Impl::Texture_CreateFromMemory(const void*, uint32_t, qelImageInfo*, const char*) { return nullptr; }
HTEXTURE Qel_Impl::Texture_Open(const char*, uint32_t, bool) { return nullptr; }
void Qel_Impl::Texture_Release(HTEXTURE) {}
int Qel_Impl::Texture_GetWidth(HTEXTURE*, bool) { return 1; }
int Qel_Impl::Texture_GetHeight(HTEXTURE*, bool) { return 1; }
uint32_t* Qel_Impl::Texture_Lock(HTEXTURE, bool, int, int, int, int) { return nullptr; }
void Qel_Impl::Texture_Unlock(HTEXTURE) {}
int32_t Qel_Impl::Texture_UploadBitmap(const void*, HTEXTURE, bool, const void*) { return -1; }
bool Qel_Impl::Texture_TestPixel(HTEXTURE, int, int, bool) { return false; }
bool Qel_Impl::Texture_TestOverlap(HTEXTURE, int, int, HTEXTURE, int, int, bool) { return false; }
int32_t Qel_Impl::Texture_CopyTo(HTEXTURE, HTEXTURE) { return -1; }
bool Qel_Impl::Texture_FillFromPixels(int, int, const uint32_t*, HTEXTURE*, HTEXTURE*) { return false; }
void Qel_Impl::Texture_Sweep(uint32_t) {}
