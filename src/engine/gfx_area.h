// Engine state of the gfx area: drawing device, batch, matrices and render targets.
#pragma once

struct GfxArea {};
