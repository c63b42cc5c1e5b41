// What the controller asks of the layers above it: scene changes, the application's quit message and
// the error box. The scenes install an implementation; while none is installed the requests are dropped
// (and the error text goes to the engine log).
#pragma once

#include <string>

class IControllerHost {
public:
    virtual ~IControllerHost() = default;
    virtual void ChangeScene(int type, bool immediate) = 0;
    virtual void PostQuit() = 0;
    virtual void ShowError(const std::string& text, const std::string& caption) = 0;
};

void SetControllerHost(IControllerHost* host);
IControllerHost* GetControllerHost();

// Scene numbers the controller asks for.
enum : int { kSceneMainMenu = 1, kSceneAdventure = 4, kSceneNextLocation = 5 };
