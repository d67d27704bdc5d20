#include "viewer/viewer.h"

#include <algorithm>
#include <cstdio>

namespace cedev::viewer {

namespace {

std::string Title(int width, int height, uint32_t degrees)
{
    const char* stance = width <= height ? "portrait" : "landscape";
    return "cedev " + std::to_string(width) + "x" + std::to_string(height) + " " + stance + ", " +
           std::to_string(degrees) + "\u00B0";
}

}  // namespace

Viewer::Viewer(ViewerOptions options) : options_(std::move(options)) {}

Viewer::~Viewer()
{
    // The feed reads the socket and wakes SDL: it ends first.
    feed_.reset();
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Viewer::Open(std::string& error)
{
    if (!Attach(error))
        return false;
    // SDL drops a click that comes within a few milliseconds of the window
    // gaining focus. On the device's screen every touch counts, the one that
    // also focuses the window included.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    if (!CreateWindow(error))
        return false;
    feed_ = std::make_unique<ScreenFeed>(socket_, wakeEvent_);
    Present();
    return true;
}

bool Viewer::Attach(std::string& error)
{
    if (!socket_.Connect(options_.device)) {
        error = "no device runs at " + options_.device.string();
        return false;
    }
    auto hello = socket_.Greet(u"cedev-view");
    if (!hello || !hello->accepted) {
        error = "the device at " + options_.device.string() + " speaks another protocol version";
        return false;
    }
    framebuffer_ = std::make_unique<FramebufferMap>(socket_.TakeDescriptor());
    auto watch = socket_.Call<WatchScreenReply>(WatchScreen{});
    if (!framebuffer_->Pixels() || !watch) {
        error = "the device did not hand over its screen";
        return false;
    }
    width_ = watch->screenWidth;
    height_ = watch->screenHeight;
    degrees_ = watch->degrees;
    scale_ = options_.scale > 0 ? options_.scale : DefaultScale(width_, height_);
    if (!framebuffer_->Holds(width_, height_)) {
        error = "the screen does not fit its framebuffer";
        return false;
    }
    return true;
}

bool Viewer::CreateWindow(std::string& error)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow(Title(width_, height_, degrees_).c_str(), SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, width_ * scale_, height_ * scale_, 0);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_ || !Reshape(width_, height_, degrees_)) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// A texture of the screen's new shape, filled from the whole framebuffer.
bool Viewer::Reshape(int width, int height, uint32_t degrees)
{
    if (!framebuffer_->Holds(width, height))
        return false;
    width_ = width;
    height_ = height;
    degrees_ = degrees;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture_)
        return false;
    SDL_SetWindowSize(window_, width * scale_, height * scale_);
    SDL_SetWindowTitle(window_, Title(width, height, degrees).c_str());
    Upload({0, 0, width, height});
    return true;
}

void Viewer::Upload(const Rect& rect)
{
    const Rect r{std::max(0, rect.left), std::max(0, rect.top), std::min(width_, rect.right),
                 std::min(height_, rect.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    const uint16_t* first = framebuffer_->Pixels() + static_cast<size_t>(r.top) * width_ + r.left;
    SDL_UpdateTexture(texture_, &area, first, width_ * 2);
}

void Viewer::CatchUp()
{
    ScreenFeed::Update update = feed_->Take();
    if (update.ended) {
        ended_ = true;
        return;
    }
    if (update.rotation && !Reshape(update.rotation->screenWidth, update.rotation->screenHeight,
                                    update.rotation->degrees)) {
        ended_ = true;
        return;
    }
    for (const Rect& rect : update.damage)
        Upload(rect);
    Present();
}

void Viewer::Present()
{
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    if (options_.reportFrames) {
        std::printf("frame %lu\n", ++frames_);
        std::fflush(stdout);
    }
}

void Viewer::Run()
{
    SDL_Event event;
    while (!ended_ && SDL_WaitEvent(&event)) {
        if (!Handle(event))
            return;
    }
}

// False when the window was closed.
bool Viewer::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            OnMouse(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN,
                    event.type == SDL_MOUSEBUTTONUP);
        return true;
    case SDL_MOUSEMOTION:
        if (penDown_)
            OnMouse(event.motion.x, event.motion.y, true, false);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            Present();
        return true;
    default:
        if (event.type == wakeEvent_)
            CatchUp();
        return true;
    }
}

// Points beside the screen are dropped; a pen lifted beside it is lifted
// where it last touched the screen, so it never stays down.
void Viewer::OnMouse(int windowX, int windowY, bool down, bool released)
{
    const auto point = ScreenPointAt(windowX, windowY, scale_, width_, height_);
    if (released) {
        if (!penDown_)
            return;
        penDown_ = false;
        const ScreenPoint at = point.value_or(lastPen_);
        socket_.Send(InjectPen{at.x, at.y, 0});
        return;
    }
    if (!point || (!down && !penDown_))
        return;
    penDown_ = true;
    lastPen_ = *point;
    socket_.Send(InjectPen{point->x, point->y, 1});
}

void Viewer::OnKey(const SDL_KeyboardEvent& key)
{
    const bool down = key.type == SDL_KEYDOWN;
    if (key.keysym.sym == kRotateKey) {
        if (down && !key.repeat)
            socket_.Send(Orientation{1, (degrees_ + 90) % 360});
        return;
    }
    if (auto virtualKey = DeviceKeyFor(key.keysym.sym))
        socket_.Send(InjectKey{*virtualKey, down ? 1u : 0u});
}

}  // namespace cedev::viewer
