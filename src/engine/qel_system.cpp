// Window life cycle: initiation, shutdown, the message pump and window procedure, mode switching,
// focus and power status.
#include "engine/qel_impl.h"

#include "engine/utf8.h"
#include "platform/clock.h"
#include "platform/heap_policy.h"
#include "platform/system.h"

#include <ctime>

namespace {

// Window frame sizes added around the client area; the desktop's window manager draws its own
// decoration outside the client area, so none is added here.
constexpr int kDialogFrameWidth = 0;
constexpr int kDialogFrameHeight = 0;
constexpr int kCaptionHeight = 0;

// Freed memory the heap keeps for the next location instead of giving it back at each unload.
constexpr size_t kReusedHeapBytes = size_t{64} << 20;

} // namespace

void Qel_Impl::ComputeWindowedRect() {
    int width = screenWidth + 2 * kDialogFrameWidth;
    int height = screenHeight + 2 * kDialogFrameHeight + kCaptionHeight;
    int desktopWidth = 0, desktopHeight = 0;
    platform::GetDesktopSize(&desktopWidth, &desktopHeight);
    windowedRect.left = (desktopWidth - width) / 2;
    windowedRect.top = (desktopHeight - height) / 2;
    windowedRect.right = windowedRect.left + width;
    windowedRect.bottom = windowedRect.top + height;
    if (parentWindow) {
        windowedRect = {0, 0, width, height};
        windowed = true;
    }
}

bool Qel_Impl::System_Initiate() {
    WriteLogLine("Qel Started..\n");
    System_WriteLog("Qel version: %X.%X", 1, 0x80);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    System_WriteLog("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1,
                    local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    System_WriteLog("Application: %s", title.c_str());
    platform::MachineFacts facts = platform::ReadMachineFacts();
    System_WriteLog("OS: %s %s", facts.osName.c_str(), facts.osRelease.c_str());
    System_WriteLog("Memory: %lluK total, %lluK free\n", static_cast<unsigned long long>(facts.memoryTotalKb),
                    static_cast<unsigned long long>(facts.memoryFreeKb));

    quit = false;
    platform::KeepFreedHeapForReuse(kReusedHeapBytes);

    std::string reason;
    if (!platform::InitVideo(&reason)) {
        // The log keeps the video layer's own reason beside the error the player is shown.
        System_WriteLog("Video: %s", reason.c_str());
        PostError("Can't register window class");
        return false;
    }

    ComputeWindowedRect();
    fullScreenRect = {0, 0, screenWidth, screenHeight};

    bool fullScreen = !windowed;
    const platform::WindowRect& rect = fullScreen ? fullScreenRect : windowedRect;
    window = platform::Window::Create(title, rect, fullScreen, &reason);
    if (!window) {
        System_WriteLog("Video: %s", reason.c_str());
        PostError("Can't create window");
        return false;
    }
    if (!wideTitle.empty()) // the wide title, when set, is what the window shows
        window->SetTitle(EncodeUtf8(wideTitle));

    window->Show();
    Random_SetSeed(0);
    UpdatePowerStatus();
    Input_Init();

    if (!Gfx_Init()) {
        System_Finish();
        return false;
    }
    if (!Sound_Init()) {
        System_Finish();
        return false;
    }

    WriteLogLine("Init done.\n");
    frameTime = 0.0f;
    frameStep = 0.0f;
    lastFrameTime = lastCountTime = platform::CurrentClock().NowMs();
    elapsed = 0;
    framesCounted = 0;
    framesPerSecond = 0;

    if (showSplash) {
        platform::CurrentClock().SleepMs(200);
        qelCallback savedFrame = frameFunc;
        qelCallback savedRender = renderFunc;
        qelHwnd savedParent = parentWindow;
        parentWindow = nullptr;
        frameFunc = &Qel_Impl::Splash_Frame;
        renderFunc = nullptr;
        Splash_Init();
        System_Start();
        Splash_Done();
        parentWindow = savedParent;
        frameFunc = savedFrame;
        renderFunc = savedRender;
    }
    return true;
}

void Qel_Impl::System_Finish() {
    WriteLogLine("\nFinishing..");
    Resource_EndListing();
    Input_ClearQueue();
    Sound_Done();
    Gfx_Done();
    window.reset();
    WriteLogLine("The End.");
}

bool Qel_Impl::System_ShellOpen(const char* path) {
    return path && platform::OpenWithDesktop(path);
}

bool Qel_Impl::System_PumpMessage() {
    if (parentWindow)
        return true;
    if (!window)
        return true;
    platform::WindowEvent event;
    if (!window->PollEvent(&event))
        return true;
    WindowProc(event);
    if (quit)
        return false;
    return true;
}

void Qel_Impl::SetFocusState(bool isActive) {
    active = isActive;
    if (window)
        window->SetCursorVisible(!(active && hideMouse));
    if (active) {
        if (focusGainFunc)
            focusGainFunc();
    } else if (focusLostFunc) {
        focusLostFunc();
    }
}

void Qel_Impl::WindowProc(const platform::WindowEvent& message) {
    using platform::WindowEventType;
    platform::WindowEvent event = message;
    // Pointer positions arrive in window pixels; the engine works in the picture's pixels.
    if (event.type == WindowEventType::MouseMove || event.type == WindowEventType::ButtonDown ||
        event.type == WindowEventType::ButtonUp || event.type == WindowEventType::DoubleClick ||
        event.type == WindowEventType::Wheel)
        Input_WindowToPicture(&event.x, &event.y);
    // A key's release, alone or taken together with its press.
    auto queueKeyRelease = [this, &event] {
        Input_QueueEvent(INPUT_KEYUP, event.vk, event.scan, 0, -1, -1, static_cast<int>(event.chr),
                         event.keys);
    };
    switch (event.type) {
    case WindowEventType::Activate: {
        bool nowActive = event.active && !event.minimized;
        if (Gfx_HasDevice() && nowActive != active)
            SetFocusState(nowActive);
        else if (window)
            window->SetCursorVisible(!(nowActive && hideMouse));
        return;
    }
    case WindowEventType::Close:
        // The close command: the exit function may keep the window open; otherwise the window is
        // destroyed, which posts the quit message.
        if (exitFunc && !exitFunc())
            return;
        active = false;
        quit = true;
        return;
    case WindowEventType::Size:
        if (Gfx_HasDevice())
            Gfx_Resize(event.width, event.height);
        return;
    case WindowEventType::KeyDown:
        Input_QueueEvent(INPUT_KEYDOWN, event.vk, event.scan, event.repeat ? INPUT_FLAG_REPEAT : 0, -1, -1,
                         static_cast<int>(event.chr), event.keys);
        if (event.releasedToo)
            queueKeyRelease();
        return;
    case WindowEventType::KeyUp:
    case WindowEventType::SysKeyUp:
        queueKeyRelease();
        return;
    case WindowEventType::SysKeyDown:
        if (event.vk == 0x73) { // Alt+F4 asks the exit function, then closes like the close button
            if (exitFunc && !exitFunc()) {
                if (event.releasedToo)
                    queueKeyRelease();
                return;
            }
            platform::WindowEvent close;
            close.type = WindowEventType::Close;
            WindowProc(close);
            return;
        }
        // Alt+Enter's press is swallowed; its release, when it came with the press, is queued as any release.
        if (event.vk != 0x0D)
            Input_QueueEvent(INPUT_KEYDOWN, event.vk, event.scan, event.repeat ? INPUT_FLAG_REPEAT : 0, -1,
                             -1, static_cast<int>(event.chr), event.keys);
        if (event.releasedToo)
            queueKeyRelease();
        return;
    case WindowEventType::MouseMove:
        Input_QueueEvent(INPUT_MOUSEMOVE, 0, 0, 0, event.x, event.y, 0, event.keys);
        return;
    case WindowEventType::ButtonDown:
        if (window)
            window->TakeFocus();
        Input_QueueEvent(INPUT_MBUTTONDOWN, event.button, 0, 0, event.x, event.y, 0, event.keys);
        if (event.releasedToo)
            Input_QueueEvent(INPUT_MBUTTONUP, event.button, 0, 0, event.x, event.y, 0, event.keys);
        return;
    case WindowEventType::ButtonUp:
        Input_QueueEvent(INPUT_MBUTTONUP, event.button, 0, 0, event.x, event.y, 0, event.keys);
        return;
    case WindowEventType::DoubleClick:
        Input_QueueEvent(INPUT_MBUTTONDOWN, event.button, 0, INPUT_FLAG_REPEAT, event.x, event.y, 0,
                         event.keys);
        if (event.releasedToo)
            Input_QueueEvent(INPUT_MBUTTONUP, event.button, 0, 0, event.x, event.y, 0, event.keys);
        return;
    case WindowEventType::Wheel:
        Input_QueueEvent(INPUT_MOUSEWHEEL, event.wheelDelta / 120, 0, 0, event.x, event.y, 0, event.keys);
        return;
    case WindowEventType::None:
        return;
    }
}

void Qel_Impl::SwitchWindowed(bool toWindowed) {
    if (toWindowed == windowed && fullScreenRect.Width() == screenWidth &&
        fullScreenRect.Height() == screenHeight)
        return;
    windowed = toWindowed;
    fullScreenRect = {0, 0, screenWidth, screenHeight};
    Gfx_SwitchMode(windowed);
    ComputeWindowedRect();
    ApplyWindowStyle();
}

void Qel_Impl::ApplyWindowStyle() {
    if (!window)
        return;
    std::string refusal;
    if (window->ApplyStyle(!windowed, windowed ? windowedRect : fullScreenRect, &refusal))
        return;
    // A full screen the window system does not give would lay the picture out for a size the window does
    // not have: the game goes on in its window instead.
    System_WriteLog("Full screen refused: %s; the game stays in a window", refusal.c_str());
    windowed = true;
    Gfx_SwitchMode(windowed);
    ComputeWindowedRect();
    window->ApplyStyle(false, windowedRect);
}

void Qel_Impl::UpdatePowerStatus() {
    powerStatus = platform::ReadPowerStatus();
}
