// The engine's built-in splash.
#include "engine/qel_impl.h"

void Qel_Impl::Splash_Init() {}
void Qel_Impl::Splash_Done() {}
bool Qel_Impl::Splash_Frame() { return true; }
