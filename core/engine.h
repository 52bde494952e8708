// The engine: owns the scenes, the services and the frame loop (Engine::Step, in engine.cpp,
// documents the order of one frame). One engine per app run; tests make one per test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/behaviour.h"
#include "core/input.h"
#include "core/log.h"
#include "core/object.h"
#include "core/random.h"
#include "core/run_state.h"
#include "core/scene.h"
#include "core/time.h"

namespace sundral {

class Prefs;
class Http;
class Device;
class Notifications;
class Audio;
class Clock;
class StateHash;
class BannerInterstitialSdk;
class MediationSdk;
class VideoAdSdk;
struct ServiceSettings;

// Screen size in pixels, as the window (or the headless surface) has it now.
struct Screen {
    int width = 480;
    int height = 800;
    // pixels along the bottom edge that the platform covers (a banner ad): views of a fixed
    // aspect are laid out above them
    int bottomInset = 0;
};

// The platform side of a frame: the window's events in, the rendered frame out.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    // Frame step 1: push input events into engine.input; report window events (pause, quit).
    virtual void PollEvents(Engine& engine) { (void)engine; }
    // Frame step 8: render the cameras, run engine.RunGuiPass(), draw the retained UI and present.
    // When `draw` is false nothing is drawn but the GUI pass still runs (buttons answer input).
    // The microseconds of the present itself go to engine.profile.present.
    virtual void PresentFrame(Engine& engine, bool draw);
};

// Where a frame's outside input comes from when a replay records or plays it (core/replay.h);
// without one the backend's events go straight in.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Before the frame's time is taken: may note it or put the recorded one in its place.
    virtual void BeginFrame(Engine& engine, float& deltaTime) = 0;
    // Frame step 1's events: the backend's, noted as they pass, or the record's in their place.
    virtual void PollEvents(Engine& engine, FrameBackend* backend) = 0;
    // After the frame has been drawn.
    virtual void EndFrame(Engine& engine) = 0;
};

// Services reached through the engine; each is an interface with a real implementation and,
// where tests need one, a recording or scripted one. None is ever empty: the engine starts with
// the stand-ins of core/null_services.h (HeadlessAudio for sound), and the program or a test
// replaces them (never with nullptr; Step asserts it).
struct Services {
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<Http> http;
    std::shared_ptr<Device> device;
    std::shared_ptr<Notifications> notifications;
    std::shared_ptr<Audio> audio;
    // wall-clock dates (free bonus, reminders); frame time is Engine::time
    std::shared_ptr<Clock> clock;
    // the three ad SDK roles (core/ad_sdk.h); on the desktop all three are the house ads
    std::shared_ptr<BannerInterstitialSdk> bannerAds;
    std::shared_ptr<MediationSdk> mediationAds;
    std::shared_ptr<VideoAdSdk> videoAds;
    // the service settings in force (built-in file, data-folder file, command-line overrides);
    // data, not a role: empty in a run the program did not set up (tests, tools)
    std::shared_ptr<const ServiceSettings> settings;
};

// Microseconds spent in each phase of the last frame (the steps of Engine::Step). The phases do
// not overlap: `gui` is the GUI pass and `present` the backend's hand-over of the finished frame
// (the backend measures it), both inside step 8; `render` is the rest of step 8. A steady-clock
// read on each side of a phase, so it is always on.
struct FrameProfile {
    double events = 0, physics = 0, update = 0, sequences = 0, lateUpdate = 0, sceneLoad = 0,
           destroy = 0, gui = 0, render = 0, present = 0, total = 0;
};

struct EngineConfig {
    // folder of the preference store and the log file; empty: no log file
    std::filesystem::path dataDir;
    bool logToStderr = true;
    // seeds the shared random generator; unset: seeded from the clock
    std::optional<uint64_t> seed;
    Screen screen;
    // folders searched, in order, for an asset path such as "sprites/symbols/plum.svg"
    std::vector<std::filesystem::path> assetRoots;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log log;
    Time time;
    Input input;
    Random random;
    RunState runState;
    SceneRegistry scenes;
    Services services;
    Screen screen;
    FrameProfile profile;
    const EngineConfig& config() const { return config_; }

    // Per-engine subsystems of core (the GUI, the UI toolkit, the resource cache, ...), each made
    // on first use from T(Engine&) and destroyed with the engine, after the scenes.
    template <class T>
    T& Module() {
        auto it = modules_.find(typeid(T));
        if (it == modules_.end()) {
            auto owned = std::shared_ptr<T>(new T(*this));
            T& ref = *owned;
            modules_.emplace(typeid(T), std::move(owned));
            moduleOrder_.push_back(typeid(T));
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindModule() const {
        auto it = modules_.find(typeid(T));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The first existing file for an asset path under the configured asset roots.
    std::optional<std::filesystem::path> ResolveAsset(std::string_view assetPath) const;

    void SetBackend(std::shared_ptr<FrameBackend> backend) { backend_ = std::move(backend); }
    void SetFrameSource(std::shared_ptr<FrameSource> source) { frameSource_ = std::move(source); }
    // the seed the shared generator started from (the configured one, else the clock's)
    uint64_t seed() const { return seed_; }
    FrameBackend* backend() const { return backend_.get(); }

    // Frames ------------------------------------------------------------------------------------
    // Runs one frame covering `deltaTime` seconds; draws it only when `draw` is set.
    void Step(float deltaTime, bool draw = true);
    // Calls OnGUI on every live, started behaviour (the backend calls it inside PresentFrame).
    void RunGuiPass();
    // Platform services that move on once a frame (reachability probe, due reminders, house ads),
    // run in step 1 after the HTTP poll. The program registers them.
    std::vector<std::function<void(float deltaTime)>> serviceUpdates;
    // Run in step 8 around the backend's drawing, after every behaviour of the frame: what is
    // drawn may be adjusted before and put back after (reduced motion's flash guard), so no
    // behaviour ever sees the adjustment.
    std::vector<std::function<void()>> beforeDraw;
    std::vector<std::function<void()>> afterDraw;
    // Screen-point predicates that claim a pointer press before colliders see it (retained UI).
    std::vector<std::function<bool(Vec2)>> pointerBlockers;

    // Scenes ------------------------------------------------------------------------------------
    // Asks for `name` to replace the current scene at the end of this frame. An unknown name is
    // logged as an error and the current scene is kept (returns false). The new scene is built
    // aside and swapped in only when its builder returns; a builder that throws is logged with
    // the scene's name and leaves the current scene running.
    bool LoadScene(std::string_view name);
    // Replaces the current scene at once; only between frames (program start, tests). False
    // for an unknown name or a builder that threw (the current scene is kept).
    bool LoadSceneNow(std::string_view name);
    Scene& scene() const { return *scene_; }
    // Where objects kept across scene loads live.
    Scene& persistentScene() const { return *persistent_; }
    void DontDestroyOnLoad(GameObject& object);

    // Objects -----------------------------------------------------------------------------------
    // A copy of the template at a world position and rotation, named "<template>(Clone)".
    GameObject& Instantiate(const ObjectTemplate& source, Vec3 position = {}, Quat rotation = {},
                            GameObject* parent = nullptr);
    // Destroys at the end of this frame (or after `delay` seconds, at the end of that frame).
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Look-ups over the current scene and the kept objects; active objects only.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        if (auto* t = scene_->FindObjectOfType<T>()) return t;
        return persistent_->FindObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        auto out = scene_->FindObjectsOfType<T>();
        auto kept = persistent_->FindObjectsOfType<T>();
        out.insert(out.end(), kept.begin(), kept.end());
        return out;
    }

    // Application -------------------------------------------------------------------------------
    // Sends OnApplicationPause(paused) to every live behaviour when the state changes.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    // Asks the program to end after this frame.
    void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    // Sends OnApplicationQuit to every live behaviour, then unloads everything. Called once.
    void Shutdown();

    // While a construction scope is open (a scene builder, a template), Awake waits, so that
    // behaviours see the fields their builder set. The outermost scope's end runs the Awakes.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& e) : engine_(e) { ++engine_.constructionDepth_; }
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };

    // Bookkeeping called by behaviours ----------------------------------------------------------
    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void RequestAwake(Behaviour& b);
    uint64_t AddSequence(Behaviour& owner, Sequence sequence);
    void StopSequence(Behaviour& owner, uint64_t id);
    void StopSequences(Behaviour& owner);
    void AddInvoke(Behaviour& owner, std::string_view operation, float delay);
    void CancelInvokes(Behaviour& owner, std::optional<std::string_view> operation);
    bool HasInvoke(const Behaviour& owner, std::string_view operation) const;
    // Sequences still running (finished and stopped ones are not counted).
    size_t SequenceCount() const;
    size_t BehaviourCount() const;
    // Mixes the engine's own state (generator, frame time, pending calls) and every object of
    // both scenes into `hash`; HashEngineState (core/state_hash.h) is the way in.
    void HashState(StateHash& hash) const;

private:
    struct SequenceEntry {
        Behaviour* owner;
        uint64_t id;
        Sequence sequence;
        bool running = false;
        bool stopped = false;
    };
    struct PendingInvoke {
        Behaviour* owner;
        std::string operation;
        double due;
    };

    void DoAwake(Behaviour& b);
    void FlushAwakes();
    void FlushAwakesFrom(size_t first);
    void RunFixedSteps(float deltaTime);
    void DispatchPointer();
    void RunStartsAndUpdates(float deltaTime);
    void RunInvokes();
    void RunSequences();
    void RunLateUpdates();
    // the requested load, if any; false when it failed (the current scene is kept)
    bool RunSceneLoad();
    void RunDestroys();
    void MarkPendingDestroy(GameObject& object);
    void UnloadScene(Scene& s);
    void LogSequenceFailure(const SequenceEntry& entry);
    template <class Fn>
    void CallHook(Behaviour& b, const char* hook, Fn&& fn);

    EngineConfig config_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> modules_;
    std::vector<std::type_index> moduleOrder_;
    std::shared_ptr<FrameBackend> backend_;
    std::shared_ptr<FrameSource> frameSource_;
    uint64_t seed_ = 0;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> requestedScene_;

    // every behaviour in creation order; destroyed ones are null until the frame's compaction
    std::vector<Behaviour*> behaviours_;
    bool behavioursHaveHoles_ = false;
    std::vector<Ref<Behaviour>> awakeQueue_;
    std::vector<Ref<Behaviour>> pendingStart_;
    int constructionDepth_ = 0;

    std::vector<std::unique_ptr<SequenceEntry>> sequences_;
    uint64_t nextSequenceId_ = 1;
    std::vector<PendingInvoke> invokes_;

    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    Ref<GameObject> pointerTarget_;
    double physicsAccumulator_ = 0;
    // inside Step (Step and LoadSceneNow are not for hooks)
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace sundral
