// The engine's frame loop and object lifetime.
//
// [SECTION] Construction and shutdown
// [SECTION] The frame (Engine::Step) and its phases
// [SECTION] Scenes
// [SECTION] Objects: instantiate, destroy, look-ups
// [SECTION] Behaviours: awake, sequences, invokes
#include "core/engine.h"

#include "core/assert.h"
#include "core/audio.h"
#include "core/clock.h"
#include "core/http.h"
#include "core/null_services.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace sundral {

namespace {
constexpr double kDueEpsilon = 1e-4;
// at most this many physics steps per frame; a longer stall is dropped, not caught up
constexpr int kMaxFixedStepsPerFrame = 5;

using SteadyClock = std::chrono::steady_clock;
double MicrosSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}
}  // namespace

void FrameBackend::PresentFrame(Engine& engine, bool draw) {
    (void)draw;
    engine.RunGuiPass();
}

// [SECTION] Construction and shutdown --------------------------------------------------------------

Engine::Engine(EngineConfig config) : screen(config.screen), config_(std::move(config)) {
    log.SetEchoToStderr(config_.logToStderr);
    if (!config_.dataDir.empty()) log.OpenFile(config_.dataDir / "sundral.log");
    uint64_t seed = config_.seed ? *config_.seed
                                 : uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    random.Seed(seed);
    seed_ = seed;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    scene_ = std::make_unique<Scene>(*this, "");

    // Every role has a service from the start (core/null_services.h); the program and tests put
    // their own in place. The headless audio is also the engine's HeadlessAudio module.
    services.prefs = std::make_shared<MemoryPrefs>();
    services.http = std::make_shared<NullHttp>();
    services.clock = std::make_shared<SystemClock>();
    services.device = std::make_shared<NullDevice>(*this);
    services.notifications = std::make_shared<NullNotifications>();
    auto headlessAudio = std::make_shared<HeadlessAudio>(*this);
    modules_.emplace(typeid(HeadlessAudio), headlessAudio);
    moduleOrder_.push_back(typeid(HeadlessAudio));
    services.audio = std::move(headlessAudio);
    services.bannerAds = std::make_shared<NullBannerInterstitialSdk>();
    services.mediationAds = std::make_shared<NullMediationSdk>();
    services.videoAds = std::make_shared<NullVideoAdSdk>();
}

Engine::~Engine() {
    UnloadScene(*scene_);
    UnloadScene(*persistent_);
    scene_.reset();
    persistent_.reset();
    // Modules go newest first: a later module may use an earlier one while it shuts down.
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) modules_.erase(*it);
}

std::optional<std::filesystem::path> Engine::ResolveAsset(std::string_view assetPath) const {
    std::filesystem::path relative(assetPath);
    if (relative.is_absolute() || assetPath.find("..") != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    for (const auto& root : config_.assetRoots) {
        auto candidate = root / relative;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled())
            CallHook(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    UnloadScene(*scene_);
    UnloadScene(*persistent_);
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled())
            CallHook(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
}

// Runs one hook; a failure is logged and never passes the hook.
template <class Fn>
void Engine::CallHook(Behaviour& b, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log.Error("ENGINE: " + std::string(b.ClassName()) + " on " + b.gameObject().name + " failed in " + hook +
                  ": " + e.what());
    } catch (...) {
        log.Error("ENGINE: " + std::string(b.ClassName()) + " on " + b.gameObject().name + " failed in " + hook);
    }
}

// [SECTION] The frame (Engine::Step) and its phases ------------------------------------------------
//
// One frame, in this order:
//   1. platform events become input state (pointer down / up this frame, keys, text); HTTP
//      requests move on (a finished one wakes its sequence in step 4), platform services update;
//   2. physics at the fixed step (0.02 s, at most 5 steps a frame), each system delivering its
//      trigger and contact callbacks after its step; then the pointer's press or release on a
//      collider reaches that object's OnMouseDown / OnMouseUp;
//   3. Start of every behaviour that has not started, then Update in creation order (a behaviour
//      made during this phase starts next frame);
//   4. due deferred calls (Invoke), then the sequences whose wait is over;
//   5. LateUpdate;
//   6. a requested scene load: the new scene is built aside; once its builder has returned,
//      everything of the old scene not kept across loads is destroyed and the new scene's
//      behaviours wake (a builder that throws is logged and the old scene runs on);
//   7. objects marked for destruction are destroyed;
//   8. the before-draw hooks adjust what is drawn; the backend renders the cameras, runs the GUI
//      pass, draws the retained UI and presents; the after-draw hooks put the adjustments back.
void Engine::Step(float deltaTime, bool draw) {
    SUNDRAL_ASSERT(!inFrame_, "Engine::Step was called from inside a frame");
    SUNDRAL_ASSERT(services.prefs && services.http && services.device && services.notifications && services.audio &&
                       services.clock && services.bannerAds && services.mediationAds && services.videoAds,
                   "a service was replaced by nothing; put a stand-in of core/null_services.h in its place");
    inFrame_ = true;
    // cleared however the frame ends (a test's assert handler throws out of it)
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{inFrame_};
    auto frameStart = SteadyClock::now();
    if (frameSource_) frameSource_->BeginFrame(*this, deltaTime);
    time.deltaTime = std::clamp(deltaTime, 0.0f, time.maximumDeltaTime);
    time.time += time.deltaTime;
    ++time.frameCount;

    auto t = SteadyClock::now();
    if (frameSource_)
        frameSource_->PollEvents(*this, backend_.get());
    else if (backend_)
        backend_->PollEvents(*this);
    input.BeginFrame();
    services.http->Poll();
    for (auto& update : serviceUpdates) update(time.deltaTime);
    profile.events = MicrosSince(t);

    t = SteadyClock::now();
    RunFixedSteps(time.deltaTime);
    DispatchPointer();
    profile.physics = MicrosSince(t);

    t = SteadyClock::now();
    RunStartsAndUpdates(time.deltaTime);
    profile.update = MicrosSince(t);

    t = SteadyClock::now();
    RunInvokes();
    RunSequences();
    profile.sequences = MicrosSince(t);

    t = SteadyClock::now();
    RunLateUpdates();
    profile.lateUpdate = MicrosSince(t);

    t = SteadyClock::now();
    RunSceneLoad();
    profile.sceneLoad = MicrosSince(t);

    t = SteadyClock::now();
    RunDestroys();
    profile.destroy = MicrosSince(t);

    t = SteadyClock::now();
    profile.gui = profile.present = 0;
    for (auto& hook : beforeDraw) hook();
    if (backend_)
        backend_->PresentFrame(*this, draw);
    else
        RunGuiPass();
    for (auto& hook : afterDraw) hook();
    profile.render = MicrosSince(t) - profile.gui - profile.present;
    if (frameSource_) frameSource_->EndFrame(*this);
    profile.total = MicrosSince(frameStart);
}

void Engine::RunFixedSteps(float deltaTime) {
    physicsAccumulator_ += deltaTime;
    int steps = 0;
    while (physicsAccumulator_ + kDueEpsilon >= time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        // The list may grow when a callback makes the first collider of a new kind.
        for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->FixedStep(time.fixedDeltaTime);
        physicsAccumulator_ -= time.fixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, double(time.fixedDeltaTime));
}

void Engine::DispatchPointer() {
    auto send = [this](GameObject& target, bool down) {
        std::vector<Ref<Behaviour>> receivers;
        for (const auto& c : target.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled()) receivers.emplace_back(b);
        for (auto& r : receivers)
            if (Behaviour* b = r.Get(); b && b->IsActiveAndEnabled()) {
                if (down)
                    CallHook(*b, "OnMouseDown", [b] { b->OnMouseDown(); });
                else
                    CallHook(*b, "OnMouseUp", [b] { b->OnMouseUp(); });
            }
    };
    if (input.GetMouseButtonDown()) {
        pointerTarget_.Reset();
        Vec2 at = input.mousePosition();
        bool blocked = std::any_of(pointerBlockers.begin(), pointerBlockers.end(), [&](const auto& f) { return f(at); });
        if (!blocked) {
            SceneSystem::Pick best;
            for (SceneSystem* s : scene_->systems()) {
                SceneSystem::Pick p = s->PickAt(at);
                if (p.object && (!best.object || p.distance < best.distance)) best = p;
            }
            if (best.object) {
                pointerTarget_ = best.object;
                send(*best.object, true);
            }
        }
    }
    if (input.GetMouseButtonUp()) {
        if (GameObject* target = pointerTarget_.Get(); target && target->IsActiveInHierarchy()) send(*target, false);
        pointerTarget_.Reset();
    }
}

void Engine::RunStartsAndUpdates(float deltaTime) {
    size_t startCount = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < startCount; ++i) {
        Behaviour* b = pendingStart_[i].Get();
        if (!b || b->started_) continue;
        if (!b->IsActiveAndEnabled()) {
            pendingStart_[kept++] = pendingStart_[i];  // starts once it is live
            continue;
        }
        b->started_ = true;
        CallHook(*b, "Start", [b] { b->Start(); });
    }
    // Behaviours queued during the starts wait for next frame.
    pendingStart_.erase(pendingStart_.begin() + long(kept), pendingStart_.begin() + long(startCount));

    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->IsActiveAndEnabled()) CallHook(*b, "Update", [b, deltaTime] { b->Update(deltaTime); });
    }
}

void Engine::RunInvokes() {
    // Calls queued by these calls wait for a later frame.
    std::vector<PendingInvoke> due;
    auto split = std::stable_partition(invokes_.begin(), invokes_.end(),
                                       [&](const PendingInvoke& p) { return p.due > time.time + kDueEpsilon; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(invokes_.end()));
    invokes_.erase(split, invokes_.end());
    std::vector<std::pair<Ref<Behaviour>, std::string>> calls;
    calls.reserve(due.size());
    for (auto& p : due) calls.emplace_back(Ref<Behaviour>(p.owner), std::move(p.operation));
    for (auto& call : calls) {
        // a named reference, not a structured binding: lambdas may not capture those before C++20
        // compilers caught up (clang 14, the fuzz build's)
        const std::string& operation = call.second;
        Behaviour* b = call.first.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        CallHook(*b, "Invoke", [b, &operation] { b->CallByName(operation); });
    }
}

void Engine::RunSequences() {
    size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (e.stopped) continue;
        e.running = true;
        const bool done = e.sequence.Tick();
        e.running = false;
        if (done) {
            e.stopped = true;
            LogSequenceFailure(e);
        }
    }
    std::erase_if(sequences_, [](const auto& e) { return e->stopped; });
}

// A sequence's failure, said once and with its owner, as a hook's is.
void Engine::LogSequenceFailure(const SequenceEntry& e) {
    const auto& failure = e.sequence.failure();
    if (!failure) return;
    // the owner is cleared when it was destroyed during the sequence's own step
    const std::string who = e.owner ? std::string(e.owner->ClassName()) + " on " + e.owner->gameObject().name
                                    : std::string("a destroyed behaviour");
    log.Error("ENGINE: " + who + " failed in " + std::string(failure->where) + ": " + failure->what);
}

void Engine::RunLateUpdates() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->IsActiveAndEnabled()) CallHook(*b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void Engine::RunGuiPass() {
    const auto t = SteadyClock::now();
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->IsActiveAndEnabled()) CallHook(*b, "OnGUI", [b] { b->OnGUI(); });
    }
    profile.gui += MicrosSince(t);
}

void Engine::RunDestroys() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->due <= time.time + kDueEpsilon) {
            if (GameObject* o = it->object.Get()) Destroy(*o);
            if (Component* c = it->component.Get()) Destroy(*c);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may queue more (OnDestroy destroying others); those go in the same pass.
    for (size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].Get()) DestroyImmediate(*c);
    destroyComponents_.clear();
    for (size_t i = 0; i < destroyObjects_.size(); ++i)
        if (GameObject* o = destroyObjects_[i].Get()) DestroyImmediate(*o);
    destroyObjects_.clear();
    if (behavioursHaveHoles_) {
        std::erase(behaviours_, nullptr);
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = uint32_t(i);
        behavioursHaveHoles_ = false;
    }
}

// [SECTION] Scenes ---------------------------------------------------------------------------------

bool Engine::LoadScene(std::string_view name) {
    if (!scenes.Find(name)) {
        log.Error("SCENE: no scene named " + std::string(name) + "; staying in " + scene_->name());
        return false;
    }
    requestedScene_ = std::string(name);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    SUNDRAL_ASSERT(!inFrame_, "LoadSceneNow was called during a frame; LoadScene swaps at the frame's end");
    if (!LoadScene(name)) return false;
    const bool built = RunSceneLoad();
    RunDestroys();
    return built;
}

bool Engine::RunSceneLoad() {
    if (!requestedScene_) return true;
    std::string name = std::move(*requestedScene_);
    requestedScene_.reset();
    const SceneRegistry::Builder* builder = scenes.Find(name);
    if (!builder) return false;

    // The new scene is built aside: while its builder runs it is the current scene (objects
    // the builder makes, copies and look-ups go there), and the old one waits whole. Its
    // behaviours wake only once the builder has returned and the old scene has gone.
    std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(*this, name));
    const size_t firstAwake = awakeQueue_.size();
    bool built = false;
    std::string failure;
    ++constructionDepth_;
    try {
        (*builder)(*scene_);
        built = true;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "an exception that is not a std::exception";
    }
    --constructionDepth_;

    if (!built) {
        // The half-built scene goes before its behaviours woke (copies the builder made with
        // Instantiate are awake already and get their OnDestroy); the old one runs on.
        std::unique_ptr<Scene> broken = std::exchange(scene_, std::move(old));
        UnloadScene(*broken);
        awakeQueue_.erase(awakeQueue_.begin() + long(std::min(firstAwake, awakeQueue_.size())), awakeQueue_.end());
        log.Error("SCENE: building " + name + " failed: " + failure + "; staying in " + scene_->name());
        return false;
    }
    UnloadScene(*old);
    old.reset();
    physicsAccumulator_ = 0;
    pointerTarget_.Reset();
    // one line per load, so the path of a run can be read back from its log
    log.Info("SCENE: loaded \"" + name + "\"");
    if (constructionDepth_ == 0) FlushAwakes();
    return true;
}

void Engine::UnloadScene(Scene& s) { s.DestroyAllObjects(); }

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.parent()) {
        log.Warning("ENGINE: " + object.name + " is not a root object; it is moved to the root to be kept");
        object.SetParent(nullptr);
    }
    if (&object.scene() == persistent_.get()) return;
    object.keepAcrossLoads = true;
    std::unique_ptr<GameObject> owned = object.scene().DetachRoot(object);
    if (owned) persistent_->AdoptRoot(std::move(owned));
}

// [SECTION] Objects: instantiate, destroy, look-ups ------------------------------------------------

GameObject& Engine::Instantiate(const ObjectTemplate& source, Vec3 position, Quat rotation, GameObject* parent) {
    SUNDRAL_ASSERT(!parent || &parent->engine() == this, "a copy was parented to an object of another engine");
    // The copy is awake when Instantiate returns, even inside a scene builder or another Awake:
    // callers read the copy's state at once (the profile made by the slot machine).
    size_t mark = awakeQueue_.size();
    GameObject* made = nullptr;
    {
        ConstructionScope scope(*this);
        made = &scene_->CreateObject(source.name + "(Clone)", parent);
        if (source.build) source.build(*made);
        made->transform.SetPosition(position);
        made->transform.SetRotation(rotation);
    }
    if (constructionDepth_ > 0) FlushAwakesFrom(mark);
    return *made;
}

void Engine::MarkPendingDestroy(GameObject& object) {
    object.pendingDestroy_ = true;
    for (const auto& c : object.children()) MarkPendingDestroy(*c);
}

void Engine::Destroy(GameObject& object, float delay) {
    SUNDRAL_ASSERT(&object.engine() == this, "an object of another engine was destroyed");
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(object), {}, time.time + delay});
        return;
    }
    if (object.IsPendingDestroy()) return;
    MarkPendingDestroy(object);
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component& component, float delay) {
    SUNDRAL_ASSERT(&component.engine() == this, "a component of another engine was destroyed");
    if (delay > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(component), time.time + delay});
        return;
    }
    if (component.IsPendingDestroy()) return;
    component.pendingDestroy_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::DestroyImmediate(Component& component) {
    Ref<Component> ref(component);
    component.pendingDestroy_ = true;
    component.NotifyLiveChanged();  // OnDisable while the object still exists
    if (!ref) return;
    component.OnComponentDestroy();
    if (ref) component.gameObject().RemoveComponent(component);
}

void Engine::DestroyImmediate(GameObject& object) {
    Ref<GameObject> ref(object);
    MarkPendingDestroy(object);
    // Children first, so a behaviour's OnDestroy still finds its parent.
    while (!object.children().empty()) {
        GameObject& child = *object.children().back();
        DestroyImmediate(child);
        if (!ref) return;
    }
    for (size_t i = object.components().size(); i-- > 0;) {
        if (i >= object.components().size()) continue;
        DestroyImmediate(*object.components()[i]);
        if (!ref) return;
    }
    if (pointerTarget_ == &object) pointerTarget_.Reset();
    if (GameObject* p = object.parent())
        p->DetachChild(object);  // the returned owner frees the object here
    else
        object.scene().DetachRoot(object);
}

GameObject* Engine::Find(std::string_view name) const {
    if (GameObject* o = scene_->Find(name)) return o;
    return persistent_->Find(name);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    if (GameObject* o = scene_->FindWithTag(tag)) return o;
    return persistent_->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    auto out = scene_->FindGameObjectsWithTag(tag);
    auto kept = persistent_->FindGameObjectsWithTag(tag);
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

// [SECTION] Behaviours: awake, sequences, invokes ---------------------------------------------------

Engine::ConstructionScope::~ConstructionScope() {
    if (--engine_.constructionDepth_ == 0) engine_.FlushAwakes();
}

void Engine::RegisterBehaviour(Behaviour& b) {
    b.slot_ = uint32_t(behaviours_.size());
    behaviours_.push_back(&b);
}

void Engine::UnregisterBehaviour(Behaviour& b) {
    SUNDRAL_ASSERT(b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b,
                   "a behaviour was unregistered that the engine does not hold");
    behaviours_[b.slot_] = nullptr;
    behavioursHaveHoles_ = true;
}

size_t Engine::BehaviourCount() const {
    return size_t(std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b != nullptr; }));
}

void Engine::RequestAwake(Behaviour& b) {
    if (constructionDepth_ > 0) {
        awakeQueue_.emplace_back(b);
        return;
    }
    DoAwake(b);
}

void Engine::FlushAwakes() { FlushAwakesFrom(0); }

void Engine::FlushAwakesFrom(size_t first) {
    // Objects made by an Awake join this flush: the depth stays above zero while it runs, and
    // the queue is walked by index as it grows.
    ++constructionDepth_;
    for (size_t i = first; i < awakeQueue_.size(); ++i) {
        Behaviour* b = awakeQueue_[i].Get();
        if (b && !b->awoken_ && b->IsLive()) DoAwake(*b);
    }
    awakeQueue_.erase(awakeQueue_.begin() + long(std::min(first, awakeQueue_.size())), awakeQueue_.end());
    --constructionDepth_;
}

void Engine::DoAwake(Behaviour& b) {
    if (b.awoken_) return;
    b.awoken_ = true;
    Ref<Behaviour> ref(b);
    CallHook(b, "Awake", [&b] { b.Awake(); });
    if (!ref || !b.IsLive()) return;
    CallHook(b, "OnEnable", [&b] { b.OnEnable(); });
    if (ref) pendingStart_.push_back(ref);
}

uint64_t Engine::AddSequence(Behaviour& owner, Sequence sequence) {
    SUNDRAL_ASSERT(&owner.engine() == this, "a sequence was started for a behaviour of another engine");
    auto entry = std::make_unique<SequenceEntry>(SequenceEntry{&owner, nextSequenceId_++, std::move(sequence)});
    SequenceEntry& e = *entry;
    uint64_t id = e.id;
    sequences_.push_back(std::move(entry));
    // The entry's address is stable (owned by unique_ptr) while the list grows during Begin.
    e.running = true;
    e.sequence.Begin(*this);
    e.running = false;
    if (e.sequence.IsDone()) {
        e.stopped = true;
        LogSequenceFailure(e);
    }
    return id;
}

size_t Engine::SequenceCount() const {
    return size_t(std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->stopped; }));
}

void Engine::StopSequence(Behaviour& owner, uint64_t id) {
    for (auto& e : sequences_)
        if (e->owner == &owner && e->id == id && !e->stopped) {
            e->stopped = true;
            if (!e->running) e->sequence.Reset();
        }
}

void Engine::StopSequences(Behaviour& owner) {
    for (auto& e : sequences_)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            // A sequence that stops itself finishes its current step first; its frame is freed
            // when the list is next swept.
            if (!e->running) e->sequence.Reset();
            e->owner = nullptr;
        }
}

void Engine::AddInvoke(Behaviour& owner, std::string_view operation, float delay) {
    invokes_.push_back({&owner, std::string(operation), time.time + double(std::max(delay, 0.0f))});
}

void Engine::CancelInvokes(Behaviour& owner, std::optional<std::string_view> operation) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) {
        return p.owner == &owner && (!operation || p.operation == *operation);
    });
}

bool Engine::HasInvoke(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& p) { return p.owner == &owner && p.operation == operation; });
}

}  // namespace sundral
