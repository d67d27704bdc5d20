// The viewer's window: shows the device's screen integer-scaled, uploads the
// parts the server composed anew, and turns the mouse into the pen and the
// keyboard into the device's keys. It is a front end, not a program of the
// device: it speaks to the server over a plain socket and does not show in
// the device's process list.
#pragma once

#include "socket/device_socket.h"
#include "viewer/framebuffer_map.h"
#include "viewer/input_map.h"
#include "viewer/screen_feed.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace cedev::viewer {

struct ViewerOptions {
    std::filesystem::path device;
    int scale = 0;              // 0: DefaultScale of the screen
    bool reportFrames = false;  // print "frame N" on stdout after each frame shown
};

class Viewer {
public:
    explicit Viewer(ViewerOptions options);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Attaches to the device and opens the window; false with `error` set
    // when either fails.
    bool Open(std::string& error);
    // Runs until the window is closed or the device ends.
    void Run();

private:
    bool Attach(std::string& error);
    bool CreateWindow(std::string& error);
    bool Reshape(int width, int height, uint32_t degrees);
    void CatchUp();
    void Upload(const Rect& rect);
    void Present();
    bool Handle(const SDL_Event& event);
    void OnMouse(int windowX, int windowY, bool down, bool released);
    void OnKey(const SDL_KeyboardEvent& key);

    ViewerOptions options_;
    DeviceSocket socket_;
    std::unique_ptr<FramebufferMap> framebuffer_;
    int width_ = 0, height_ = 0;  // screen pixels
    uint32_t degrees_ = 0;
    int scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t wakeEvent_ = 0;
    std::unique_ptr<ScreenFeed> feed_;
    bool ended_ = false;
    bool penDown_ = false;
    ScreenPoint lastPen_{0, 0};
    unsigned long frames_ = 0;
};

}  // namespace cedev::viewer
