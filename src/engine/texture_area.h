// Engine state of the texture area: texture list and the cache's bookkeeping.
#pragma once

struct TextureArea {};
