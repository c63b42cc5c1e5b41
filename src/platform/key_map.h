// Translation between SDL key symbols and the virtual-key numbers the engine and game use.
#pragma once

namespace platform {

// Virtual-key number for an SDL key code, 0 when the key has none.
int VirtualKeyFromSdlKey(int sdlKey);
// SDL scan code of a virtual key, 0 when none; used to ask whether a key is held.
int SdlScancodeFromVirtualKey(int vk);

} // namespace platform
