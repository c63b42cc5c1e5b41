// Translation between SDL key symbols and the virtual-key numbers the engine and game use.
#pragma once

namespace platform {

// Virtual-key number for an SDL key code, 0 when the key has none.
int VirtualKeyFromSdlKey(int sdlKey);
// Virtual-key number for the physical key at an SDL scan code, 0 when none. Keys whose symbol the table
// does not know (letters of other alphabets, accented letters, the extra key beside left Shift) are
// named by their position, as a desktop keyboard layout names them.
int VirtualKeyFromSdlScancode(int scancode);
// SDL scan code of a virtual key, 0 when none; used to ask whether a key is held.
int SdlScancodeFromVirtualKey(int vk);

// The virtual key of a key that has no code of its own: it only carries its typed character.
constexpr int kVirtualKeyPacket = 0xE7;
// The extra key between left Shift and Z on ISO keyboards ("<>" on many European layouts).
constexpr int kVirtualKeyOem102 = 0xE2;

} // namespace platform
