// Effects and particles: the particle effect files (".ptc") and the effect catalogues with the files they
// name, as the game reads them at start-up: lights, wind, layered movies and the particle effect list.
// Byte 0 picks the reader; the rest is split at its first zero byte into the catalogue and the text that
// every file the catalogue names holds (so the reader of those files is reached whatever they are named).
// Properties: an effect file that reads gives at least one emitter, each with a colour key and a frame
// size, particle count and lives that are not negative, and one that does not read gives none; a light
// taken into the catalogue has its peak intensity in 0..255 and its glow passes in 0..16.
#include "fuzz_support.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "media/particle_manager.h"
#include "media/wind.h"
#include "modules/particles/effect_file.h"
#include "schemas/effects.h"

namespace {

constexpr const char* kCatalogue = "Data/Fuzz/catalogue.xml";

void ReadEffectFile(const std::string& bytes) {
    std::vector<MP_EmitterDesc> emitters;
    std::string error;
    if (MP_ReadEffectFile(bytes.data(), bytes.size(), emitters, error)) {
        FUZZ_CHECK(!emitters.empty());
        for (const MP_EmitterDesc& emitter : emitters) {
            FUZZ_CHECK(!emitter.colors.empty());
            FUZZ_CHECK(emitter.frameWidth >= 0 && emitter.frameHeight >= 0);
            FUZZ_CHECK(emitter.maxParticles >= 0);
            FUZZ_CHECK(emitter.lifeMin >= 0.0f && emitter.lifeMax >= 0.0f);
        }
    } else {
        FUZZ_CHECK(emitters.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (size < 1)
        return 0;
    const std::string catalogue = fuzz::ServeInput(kCatalogue, data + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        ReadEffectFile(catalogue);
        break;
    case 1:
        if (g_lightsManager.LoadDescriptions(kCatalogue))
            for (const auto& [name, light] : g_lightsManager.Declarations()) {
                FUZZ_CHECK(light.MaxLightDensity >= 0 && light.MaxLightDensity <= 255);
                FUZZ_CHECK(light.Emission >= 0 && light.Emission <= 16);
            }
        g_lightsManager.Reset();
        break;
    case 2:
        g_windManager.LoadDeclarations(kCatalogue);
        g_windManager.Reset();
        break;
    case 3:
        g_VarlinMovieManager.LoadDeclarations(kCatalogue);
        g_VarlinMovieManager.Reset();
        break;
    case 4:
        g_particleManager.LoadEffectList(kCatalogue);
        g_particleManager.Reset();
        break;
    }
    fuzz::ClearFiles();
    return 0;
}
