// Engine state of the sound area: the loaded sound library and the open streams.
#pragma once

struct SoundArea {};
