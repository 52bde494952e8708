// The desktop window backend: window, renderer, events and presenting.
#include "platform/sdl/sdl_window_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/device.h"
#include "platform/desktop/house_ads.h"

namespace sundral {

Key KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return Key(int(Key::F1) + int(key - SDLK_F1));
    return Key::None;
}

WindowPlacement FitWindow(const SDL_Rect& usable, int aspectWidth, int aspectHeight) {
    // room for a title bar and borders, which are only known once a window exists
    constexpr int kDecorationHeight = 40, kDecorationWidth = 8;
    const int roomW = std::max(1, usable.w - kDecorationWidth), roomH = std::max(1, usable.h - kDecorationHeight);
    int height = roomH;
    int width = height * aspectWidth / aspectHeight;
    if (width > roomW) {
        width = roomW;
        height = width * aspectHeight / aspectWidth;
    }
    return {usable.x + (usable.w - width) / 2, usable.y + kDecorationHeight + (roomH - height) / 2, width, height};
}

namespace {

// The remembered place when a display still shows the whole window, else the largest window of
// the settings' shape on the first display.
WindowPlacement InitialPlacement(const WindowSettings& settings) {
    if (settings.remembered && settings.remembered->width >= 100 && settings.remembered->height >= 100) {
        const WindowPlacement& r = *settings.remembered;
        const SDL_Rect want{r.x, r.y, r.width, r.height};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect usable{};
            SDL_Rect inside{};
            if (SDL_GetDisplayUsableBounds(d, &usable) == 0 && SDL_IntersectRect(&want, &usable, &inside) &&
                SDL_RectEquals(&inside, &want))
                return r;
        }
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), settings.width, settings.height};
    return FitWindow(usable, settings.width, settings.height);
}

}  // namespace

bool SdlWindowBackend::DisplayAvailable() {
    // An explicit driver choice is the user's; otherwise X11 or Wayland must be reachable.
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && *d) return std::strcmp(d, "offscreen") != 0 && std::strcmp(d, "dummy") != 0;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::shared_ptr<SdlWindowBackend> SdlWindowBackend::Create(Engine& engine, const WindowSettings& settings) {
    if (!DisplayAvailable()) {
        engine.log.Warning("WINDOW: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!settings.fullscreen) {
        // A 480 × 800 window draws in about 3 ms with SDL's software renderer, while an OpenGL
        // renderer (or the GL texture SDL otherwise puts behind a software window) loads the GL
        // driver stack: ~80 MB more memory and ~100 ms more to the first frame. So the window
        // draws in software straight into the native framebuffer. Full screen keeps the
        // accelerated renderer for its many more pixels. SDL_RENDER_DRIVER and
        // SDL_FRAMEBUFFER_ACCELERATION in the environment still win over these hints.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine.log.Warning(std::string("WINDOW: no display: ") + SDL_GetError());
        return nullptr;
    }
    // a full-screen start opens the window first, so that leaving full screen finds its place
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const WindowPlacement place = InitialPlacement(settings);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window) {
        engine.log.Warning(std::string("WINDOW: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!settings.icon.empty()) {
        // 128 px: X11 carries the icon as one property of 4 bytes a pixel, and a 256 px one
        // (256 KiB) is dropped without an error by servers whose request size is capped (Xvfb)
        constexpr int kIconPixels = 128;
        SDL_RWops* file = SDL_RWFromFile(settings.icon.c_str(), "rb");
        SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, kIconPixels, kIconPixels) : nullptr;
        if (file) SDL_RWclose(file);
        if (!icon) icon = IMG_Load(settings.icon.c_str());
        if (icon) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        } else {
            engine.log.Warning("WINDOW: no icon from " + settings.icon.string() + ": " + IMG_GetError());
        }
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
    bool vsync = renderer && settings.vsync;
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        vsync = false;
    }
    if (!renderer) {
        engine.log.Warning(std::string("WINDOW: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    // the software renderer reports vsync but presents at once; such a window paces itself
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    SDL_StartTextInput();
    auto backend = std::make_shared<SdlWindowBackend>(window, renderer, engine, vsync);
    if (settings.fullscreen) {
        backend->SetFullscreen(true);
        backend->UpdateScreenSize(engine);
    }
    engine.log.Info(std::string("WINDOW: ") + std::to_string(engine.screen.width) + " x " + std::to_string(engine.screen.height) +
                    " with the " + (info.name ? info.name : "unknown") + " renderer" + (vsync ? ", vsync" : ""));
    return backend;
}

SdlWindowBackend::SdlWindowBackend(SDL_Window* window, SDL_Renderer* renderer, Engine& engine, bool vsync)
    : window_(window), renderer_(renderer), painter_(std::make_unique<SdlPainter>(renderer, engine)), vsync_(vsync) {
    UpdateScreenSize(engine);
}

SdlWindowBackend::~SdlWindowBackend() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::UpdateScreenSize(Engine& engine) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    engine.screen = {pw, ph};
    pixelScaleX_ = ww > 0 ? float(pw) / float(ww) : 1;
    pixelScaleY_ = wh > 0 ? float(ph) / float(wh) : 1;
}

Vec2 SdlWindowBackend::ToScreen(Engine& engine, float x, float y) const {
    // SDL has the origin at the top-left; the engine's screen points have it at the bottom-left
    return {x * pixelScaleX_, float(engine.screen.height) - y * pixelScaleY_};
}

void SdlWindowBackend::SetHouseAds(const std::shared_ptr<HouseAds>& ads) {
    painter_->SetHouseAds(ads);
    adGate_.SetHouseAds(ads);
}

void SdlWindowBackend::Deliver(Engine& engine, InputEvent event) {
    if (onInput) onInput(event);
    if (!adGate_.Takes(event)) engine.input.Push(std::move(event));
}

void SdlWindowBackend::ApplyKeepAwake(const Engine& engine) {
    // SDL switches the screensaver off when it opens a window; the device decides instead
    const bool keepAwake = engine.services.device->KeepScreenAwake();
    if (keepAwake == !SDL_IsScreenSaverEnabled()) return;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlWindowBackend::PollEvents(Engine& engine) {
    using K = InputEvent::Kind;
    ApplyKeepAwake(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.Quit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: engine.SetPaused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: engine.SetPaused(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(engine); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                Deliver(engine, {e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                                 ToScreen(engine, float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Deliver(engine, {K::PointerMove, ToScreen(engine, float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                K kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
                Vec2 p{e.tfinger.x * float(engine.screen.width), float(engine.screen.height) * (1 - e.tfinger.y)};
                Deliver(engine, {kind, p});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // F11 and Alt+Enter switch full screen; the game never sees them
                const bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
                if (e.key.keysym.sym == SDLK_F11 || altEnter) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                        SetFullscreen(!IsFullscreen());
                        if (onFullscreenToggled) onFullscreenToggled(IsFullscreen());
                    }
                    break;
                }
                Key k = KeyFromSdl(e.key.keysym.sym);
                if (k == Key::None) break;
                InputEvent ev{e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp};
                ev.key = k;
                engine.input.Push(ev);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev{K::Text};
                ev.text = e.text.text;
                engine.input.Push(ev);
                break;
            }
            default: break;
        }
    }
}

void SdlWindowBackend::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (fullscreen) {
        // Without a window manager the full-screen request alone changes nothing on X11 (SDL
        // then believes the window is as large as the display while it is not). A borderless
        // window over the whole display is full screen either way; the request then lets a
        // window manager put it above its panels.
        windowed_ = Placement();
        SDL_Rect display{};
        const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(index, &display) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        if (windowed_.width > 0) {
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
}

bool SdlWindowBackend::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

WindowPlacement SdlWindowBackend::Placement() const {
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

bool SdlWindowBackend::IsHidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlWindowBackend::PresentFrame(Engine& engine, bool draw) {
    // a minimised window shows nothing: the GUI pass still runs (it takes input), no pixels
    if (!draw || IsHidden()) {
        engine.RunGuiPass();
        return;
    }
    painter_->RenderFrame();
    const auto presentStart = std::chrono::steady_clock::now();
    SDL_RenderPresent(renderer_);
    engine.profile.present =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - presentStart).count();
    ++presented_;
}

}  // namespace sundral
