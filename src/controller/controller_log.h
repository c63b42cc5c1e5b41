// The controller's lines in the engine log.
#pragma once

void ControllerLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
