// The frame loop keeps the drawing context current on its own thread between calls. A thread of the game
// that draws while the loop runs (the loading screen's) is framed by these two calls, made on the loop's
// thread before the other thread starts and after it has been joined, so the two hand the context over
// at every call and neither waits on the other.
#pragma once

class Qel;

void BeginDeviceSharing(Qel* engine);
void EndDeviceSharing(Qel* engine);
