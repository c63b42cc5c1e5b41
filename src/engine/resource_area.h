// Engine state of the resource area: attached packs, folder listings and path buffers.
#pragma once

struct ResourceArea {};
