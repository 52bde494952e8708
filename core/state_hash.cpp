// The state hash: the engine's own fields, then both scenes' object trees in order.
#include "core/state_hash.h"

#include <cstring>

#include "core/behaviour.h"
#include "core/engine.h"
#include "core/physics2d.h"
#include "core/physics3d.h"

namespace sundral {

namespace {

// Goes depth first: the object's own fields, its components, then its children. The order of the
// Mix calls is part of the result, so adding or moving one changes the hash of an unchanged game.
void HashObject(StateHash& hash, const GameObject& object) {
    hash.Mix(object.name);
    hash.Mix(object.tag);
    hash.Mix(object.IsActiveSelf());
    hash.Mix(object.transform.localPosition);
    hash.Mix(object.transform.localRotation);
    hash.Mix(object.transform.localScale);
    // The count goes in ahead of the list, so where one list ends and the next begins is part of
    // the hash.
    hash.Mix(uint64_t(object.components().size()));
    for (const auto& component : object.components()) {
        hash.Mix(component->IsEnabled());
        // A component of none of these three types adds only its enabled flag. A new kind with
        // state of its own needs a branch here to be told apart.
        if (const auto* b = dynamic_cast<const Behaviour*>(component.get())) {
            hash.Mix(b->ClassName());
            hash.Mix(b->HasStarted());
            b->HashState(hash);
        } else if (const auto* body = dynamic_cast<const Rigidbody2D*>(component.get())) {
            body->HashState(hash);
        } else if (const auto* body3 = dynamic_cast<const Rigidbody*>(component.get())) {
            body3->HashState(hash);
        }
    }
    hash.Mix(uint64_t(object.children().size()));
    for (const auto& child : object.children()) HashObject(hash, *child);
}

void HashScene(StateHash& hash, const Scene& scene) {
    hash.Mix(scene.name());
    hash.Mix(uint64_t(scene.roots().size()));
    for (const auto& root : scene.roots()) HashObject(hash, *root);
}

}  // namespace

// Mixed part by part, so q and -q hash differently although they are the same rotation.
void StateHash::Mix(Quat q) {
    Mix(q.x), Mix(q.y), Mix(q.z), Mix(q.w);
}

void StateHash::Mix(std::string_view text) {
    Mix(uint64_t(text.size()));
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        // Copied because the text may not be aligned for a 64-bit read.
        std::memcpy(&word, text.data() + i, 8);
        Mix(word);
    }
    // The tail is mixed even when empty: 10 bytes give the length, one whole word and a word
    // holding the last 2. The unsigned cast keeps a negative char from setting the higher bits.
    uint64_t rest = 0;
    for (size_t k = 0; i + k < text.size(); ++k) rest |= uint64_t(static_cast<unsigned char>(text[i + k])) << (8 * k);
    Mix(rest);
}

void Engine::HashState(StateHash& hash) const {
    hash.Mix(random.state());
    hash.Mix(random.increment());
    hash.Mix(time.frameCount);
    hash.Mix(time.time);
    hash.Mix(time.deltaTime);
    hash.Mix(physicsAccumulator_);
    hash.Mix(paused_);
    hash.Mix(quitRequested_);
    hash.Mix(requestedScene_.value_or(""));
    // sequences and calls still to come: their owners' order and their due times
    for (const auto& entry : sequences_) {
        // Stopped entries are passed over, so it makes no difference whether they have left the
        // list yet.
        if (entry->stopped) continue;
        hash.Mix(entry->id);
        hash.Mix(entry->running);
    }
    for (const auto& invoke : invokes_) {
        hash.Mix(invoke.operation);
        hash.Mix(invoke.due);
    }
    for (const auto& destroy : delayedDestroys_) hash.Mix(destroy.due);
    HashScene(hash, *persistent_);
    HashScene(hash, *scene_);
}

// Each call starts from a fresh StateHash, so two calls with no change between them agree.
uint64_t HashEngineState(const Engine& engine) {
    StateHash hash;
    engine.HashState(hash);
    return hash.value();
}

}  // namespace sundral
