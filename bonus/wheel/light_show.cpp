// SpinWheel's light show: the dots chasing round every chunk, the even/odd pattern and the single
// lit chunk running once round the wheel, over and over while the wheel waits for a spin.
#include "bonus/wheel/spin_wheel.h"
#include "bonus/wheel/wheel_parts.h"

namespace sundral {

namespace {
constexpr float kPatternHold = 0.2f;
constexpr float kChunkStep = 0.1f;
}  // namespace

void SpinWheel::WheelAnimation(bool playAnim) {
    for (const auto& ref : chunkSlices)
        if (ChunkSlice* chunk = ref.Get()) {
            chunk->AnimatePoints(playAnim);
            chunk->Paint(chunkSp[0]);
        }
    if (playAnim)
        StartSequence(PlayLoopRoutine(chunkSp[0], chunkSp[1]));
    else
        // from inside one of them (the spin's last step) the running one finishes its step first
        StopAllSequences();
}

Sequence SpinWheel::PlayLoopRoutine(std::shared_ptr<Sprite> sp1, std::shared_ptr<Sprite> sp2) {
    co_await Wait(kPatternHold);
    for (size_t i = 0; i < chunkSlices.size(); ++i)
        if (ChunkSlice* chunk = chunkSlices[i].Get()) chunk->Paint(i % 2 == 1 ? sp2 : sp1);
    StartSequence(PlayChunkPatternRoutineBack(0));
}

Sequence SpinWheel::PlayChunkPatternRoutineBack(int index) {
    ChunkSlice* chunk = Chunk(index);
    if (chunk) chunk->Paint(chunkSp[0]);
    co_await Wait(kChunkStep);
    if ((chunk = Chunk(index))) chunk->Paint(chunkSp[1]);
    co_await Wait(0);
    StartSequence(PlayChunkPatternRoutine(index + 1));
}

Sequence SpinWheel::PlayChunkPatternRoutine(int index) {
    if (index >= int(chunkSlices.size())) {
        StartSequence(PlayLoopRoutine(chunkSp[0], chunkSp[1]));
        co_return;
    }
    ChunkSlice* chunk = Chunk(index);
    if (chunk) chunk->Paint(chunkSp[1]);
    co_await Wait(kChunkStep);
    if ((chunk = Chunk(index))) chunk->Paint(chunkSp[0]);
    co_await Wait(0);
    StartSequence(PlayChunkPatternRoutine(index + 1));
}

}  // namespace sundral
