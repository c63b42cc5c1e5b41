/*
 * Passes the start and end of context sharing on to the engine's render device, and does nothing
 * when the engine, its gfx area or the device is null.
 */
#include "engine/device_sharing.h"

#include "engine/gfx_area.h"
#include "engine/qel_impl.h"

namespace {

platform::RenderDevice* DeviceOf(Qel* engine) {
    auto* impl = static_cast<Qel_Impl*>(engine);
    return impl && impl->gfx ? impl->gfx->device.get() : nullptr;
}

} // namespace

void BeginDeviceSharing(Qel* engine) {
    if (platform::RenderDevice* device = DeviceOf(engine))
        device->BeginSharing();
}

void EndDeviceSharing(Qel* engine) {
    if (platform::RenderDevice* device = DeviceOf(engine))
        device->EndSharing();
}
