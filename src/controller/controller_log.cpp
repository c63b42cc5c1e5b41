// Writes a formatted line into the engine log (nothing without an engine).
#include "controller/controller_log.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"

#include <cstdarg>
#include <cstdio>

void ControllerLog(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (EngineRef qel; qel) {
        qel->System_WriteLog("%s", text);
    }
}
