// DropSlots' cycle: Spin with its refusals and steps, the drop of a fresh board, the landing
// check, the evaluation, the winning step (credit, explosions, animated symbols), the refill
// pass, EndSpin, the free-spin driver and the winning effects.
//
// [SECTION] Spin and the drop
// [SECTION] Landing
// [SECTION] Evaluation and the winning step
// [SECTION] Refill
// [SECTION] The end of a spin, free spins, winning effects
#include "slot/cascade/drop_slots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/engine.h"
#include "core/particles.h"
#include "core/physics2d.h"
#include "core/prefs.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/time.h"
#include "profile/coins.h"
#include "profile/user_data.h"
#include "slot/rules/cascade.h"
#include "slot/shared/displays.h"
#include "slot/shared/paylines.h"
#include "slot/shared/winning_lines.h"

namespace sundral {

namespace {

// Doors open one after the other this far apart; the old symbols then have this long to fall.
constexpr float kDoorSeconds = 0.1f;
constexpr float kFallOutSeconds = 0.5f;
// one symbol of the new board is dropped in every so often
constexpr float kSpawnSeconds = 0.05f;
// the explosions fire after a second; the refill waits for them to be over
constexpr float kExplodeSeconds = 1;
constexpr float kAfterExplosionsSeconds = 1.1f;
// the refilled board is evaluated again this long after its last column
constexpr float kSettleSeconds = 1;
// symbols are made this heavy and slide without bouncing; the top of the board lies below this
constexpr float kSymbolGravityScale = 15;
constexpr float kLandingLine = 5;
// A symbol falling faster than this, and this far (a share of its height) below where it
// landed, has left its place. The distance matters: a symbol landing on a stack pushes the
// stack down for a step while Box2D resolves the impact, which is no new fall.
constexpr float kFallingAgain = -0.1f;
constexpr float kFallenShare = 0.25f;
// the free-spin timer: the first spin this long after the grant, the next ones this long after
// the last landing of the previous one
constexpr float kFirstFreeSpinDelay = 2;
constexpr float kNextFreeSpinDelay = 3;
// symbols' sounds: priority and roll-off of their own players
constexpr int kSymbolSoundPriority = 200;

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Spin and the drop
// ---------------------------------------------------------------------------------------------

bool DropSlots::AcceptsSpin(float cost) const {
    if (spinning || dropping || generatingSymbols || !userData) return false;
    // A cost that is negative or not a number would raise or corrupt the balance.
    return cost >= 0 && cost <= userData->coins;
}

int DropSlots::FreeSpinsLeft() const { return userData ? userData->cascadeFreeSpins : 0; }

Sequence DropSlots::Spin(float Deduction) { return TakeSpin(Deduction, false); }

Sequence DropSlots::TakeSpin(float Deduction, bool freeSpin) {
    // 1.
    if (!AcceptsSpin(Deduction) || (freeSpin && FreeSpinsLeft() <= 0)) co_return;
    UserData& profile = *userData;

    // 2. The bet is taken and the shown balance drops at once; a free spin earns experience too.
    //    The bet (or the free spin taken off those owed), the experience and the outcome of the
    //    whole cascade, drawn and played off-screen before any door opens, are stored in one
    //    durable transaction: a kill from here on neither refunds the bet nor loses a step of
    //    the win or the free spins it wins.
    PlaySound(CascadeSound::SpinStart);
    dropping = true;
    totalPayout = 0;
    cascadeSteps = 0;
    DisableAllVisuals();
    {
        PrefsTransaction accepted(profile.Store(), true);
        AddExperience(BetPerLine() * float(lineCount));
        const CascadeOutcome outcome = DrawCascade();
        if (freeSpin) profile.cascadeFreeSpins -= 1;
        // The free spins it wins are the machine's own (not the reel machine's series), owed
        // from its settlement on; a free spin's win is paid to the balance like any.
        profile.AcceptSpin({.bet = Deduction,
                            .win = ExactCoins(outcome.total),
                            .inSeries = freeSpin,
                            .freeSpins = outcome.freeSpins,
                            .cascade = true});
    }
    profile.fluxCoins = profile.coins;
    UpdateText();
    DarkenButtons();
    generatingSymbols = true;

    // 3. The old symbols fall out, column by column.
    for (int t = 0; t < kReelCount; ++t) {
        if (trapDoors[size_t(t)]) trapDoors[size_t(t)]->gameObject().SetActive(false);
        co_await sundral::Wait(kDoorSeconds);
    }
    // 4.
    co_await sundral::Wait(kFallOutSeconds);

    // 5. The new result is settled before any symbol drops.
    PopulateFaceIcons(true);
    CalculatePayout();
    StartSequence(GenerateNewColumns());
    ShowDoors(true);
    PlaySound(CascadeSound::Release);
}

CascadeOutcome DropSlots::DrawCascade() {
    // A board the scene cannot evaluate (a missing column, an empty symbol table) wins nothing
    // there either; its symbols are drawn when it drops, as always.
    if (reelInfo.size() < size_t(kReelCount) || iconInfo.empty()) return {};
    for (const ReelInfo& column : reelInfo)
        if (column.slotOrder.size() < size_t(kRowCount)) return {};

    // Every symbol the scene will drop, in the order it asks for them: the board column by
    // column from the bottom, then each refill's new symbols the same way.
    std::vector<int> drawn;
    auto draw = [&] {
        drawn.push_back(GenerateNewID());
        return drawn.back();
    };
    Board face{};
    for (int c = 0; c < kReelCount; ++c)
        for (int s = 0; s < kRowCount; ++s) face[size_t(FaceOfCell(c, s))] = draw();
    CascadeOutcome outcome;
    const sundral::PayTable pays = sundral::PayTable::FromIcons(iconInfo);
    const bool known = std::all_of(face.begin(), face.end(), [&](int id) { return id >= 0 && id < pays.SymbolCount(); });
    if (known) {
        const EvaluationOptions options{.rules = Rules::Cascade, .payoutOrder = payoutOrder, .betPerLine = BetPerLine()};
        outcome = PlayCascadeWith(pays, Paylines(linesInfo.lineInfo), lineCount, options, draw, face);
    }
    nextSymbols.insert(nextSymbols.begin(), drawn.begin(), drawn.end());
    return outcome;
}

void DropSlots::ShowDoors(bool shown) {
    for (auto& door : trapDoors)
        if (door) door->gameObject().SetActive(shown);
}

Sequence DropSlots::GenerateNewColumns() {
    // 1.
    if (currentSymbolBundle) engine().DestroyImmediate(*currentSymbolBundle);
    currentSymbolBundle = scene().CreateObject("Symbols");
    // 2.
    for (int c = 0; c < kReelCount; ++c)
        for (int s = 0; s < kRowCount; ++s) {
            SpawnSymbol(c, s);
            co_await sundral::Wait(kSpawnSeconds);
        }
    // 3.
    generatingSymbols = false;
    spinning = true;
}

void DropSlots::SpawnSymbol(int r, int s) {
    if (r < 0 || r >= int(reelInfo.size()) || s < 0 || s >= int(reelInfo[size_t(r)].slotOrder.size())) return;
    SlotInfo& cell = reelInfo[size_t(r)].slotOrder[size_t(s)];
    const bool known = cell.ID >= 0 && cell.ID < int(iconInfo.size());

    // 1. The object, named by its symbol, with its own quiet player and its picture.
    GameObject& o = scene().CreateObject(known ? iconInfo[size_t(cell.ID)].Name : std::string("Symbol"));
    o.transform.localScale = {iconSize, iconSize, 1};
    auto& sound = o.AddComponent<AudioSource>();
    sound.playOnAwake = false;
    sound.rolloffMode = AudioRolloffMode::Linear;
    sound.priority = kSymbolSoundPriority;
    auto& picture = o.AddComponent<SpriteRenderer>();
    picture.sortingOrder = symbolSortingOrder;
    cell.sprite = o;
    cell.collided = false;

    // 2. Placed above its column (its picture's lower left corner), one cell and a quarter above
    //    the cell below, then made a heavy, upright box.
    if (!iconInfo.empty()) {
        picture.sprite = IconSprite(cell.ID);
        const Bounds b = picture.bounds();
        cell.size = {2 * b.extents.x, 2 * b.extents.y};
        // where the picture's centre lies from the object, whatever the picture's pivot
        const Vec3 centre = b.center - o.transform.position();
        const float w = cell.size.x, h = cell.size.y;
        const float y0 = trapDoors[0] ? trapDoors[0]->transform().position().y : 0.0f;
        o.transform.SetPosition({float(r) * 1.05f * w - 2.5f * w - 0.65f, 0.25f * h - 1.05f * y0 + float(s) * 1.25f * h, 0});
        auto& body = o.AddComponent<Rigidbody2D>();
        body.gravityScale = kSymbolGravityScale;
        body.freezeRotation = true;
        // at this weight a symbol lands on the one below faster than its own height per step
        body.continuousCollision = true;
        auto& box = o.AddComponent<BoxCollider2D>();
        // the picture's own rectangle, in the object's units (its scale is applied by the world)
        const float sx = iconSize != 0 ? iconSize : 1;
        box.size = {w / sx, h / sx};
        box.offset = {centre.x / sx, centre.y / sx};
        // Box2D never rests bodies this heavy that bounce at all
        box.restitution = 0;
    } else {
        auto& body = o.AddComponent<Rigidbody2D>();
        body.gravityScale = kSymbolGravityScale;
        body.freezeRotation = true;
    }

    // 3.
    if (currentSymbolBundle) o.SetParent(currentSymbolBundle.Get(), true);
}

void DropSlots::PopulateFaceIcons(bool Repopulate) {
    for (int c = 0; c < int(reelInfo.size()) && c < kReelCount; ++c)
        for (int s = 0; s < int(reelInfo[size_t(c)].slotOrder.size()) && s < kRowCount; ++s) {
            SlotInfo& cell = reelInfo[size_t(c)].slotOrder[size_t(s)];
            if (Repopulate) cell.ID = GenerateNewID();
            faceIcons[size_t(FaceOfCell(c, s))] = cell.ID;
        }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Landing
// ---------------------------------------------------------------------------------------------

namespace {

struct Motion {
    bool known = false;
    float vy = 0, y = 0;
};

// A symbol resting on the doors or on the symbols below reads a vertical velocity of about
// −1e-6 from Box2D's contact solve until the body falls asleep (0.6 s later); only a sleeping
// body reads exactly 0. Speeds this small are read as rest, so a symbol has landed the step it
// comes to rest.
constexpr float kRestingSpeed = 1e-3f;

Motion MotionOf(const machine::SlotInfo& cell) {
    GameObject* o = cell.sprite.Get();
    Rigidbody2D* body = o ? o->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) return {};
    const float vy = body->velocity().y;
    return {true, std::fabs(vy) < kRestingSpeed ? 0.0f : vy, o->transform.position().y};
}

}  // namespace

void DropSlots::CheckLanding() {
    // 1. Each symbol's landing sound, once per landing.
    for (size_t c = 0; c < reelInfo.size() && c < landedAt_.size(); ++c)
        for (size_t s = 0; s < reelInfo[c].slotOrder.size() && s < landedAt_[c].size(); ++s) {
            SlotInfo& cell = reelInfo[c].slotOrder[s];
            const Motion m = MotionOf(cell);
            if (!m.known) continue;
            if (!cell.collided && m.vy >= 0 && m.y < kLandingLine) {
                landedAt_[c][s] = m.y;
                if (!audioInfo.empty())
                    if (auto clip = SoundClip(CascadeSound::Land))
                        if (auto* own = cell.sprite->GetComponent<AudioSource>())
                            own->PlayOneShot(clip, audioInfo[size_t(CascadeSound::Land)].audioVolume);
                cell.collided = true;
            }
            if (cell.collided && m.vy < kFallingAgain && m.y < landedAt_[c][s] - kFallenShare * cell.size.y)
                cell.collided = false;
        }

    // 2. The top symbol of the last column lands last: the board is evaluated.
    if (reelInfo.size() < size_t(kReelCount) || reelInfo.back().slotOrder.size() < size_t(kRowCount)) return;
    const Motion top = MotionOf(reelInfo.back().slotOrder.back());
    if (top.known && top.vy >= 0 && top.y < kLandingLine) StartSequence(CheckForWinningSymbols());
}

bool DropSlots::BoardAtRest() const {
    for (const ReelInfo& column : reelInfo)
        for (const SlotInfo& cell : column.slotOrder) {
            const Motion m = MotionOf(cell);
            if (!m.known || m.vy < 0 || m.y >= kLandingLine) return false;
        }
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Evaluation and the winning step
// ---------------------------------------------------------------------------------------------

void DropSlots::CalculatePayout() {
    evaluations += 1;
    // 1.
    machine::ResetPaylines(lineParentObjects_, linesInfo.lineInfo);
    payTable_ = sundral::PayTable::FromIcons(iconInfo);
    paylines_ = Paylines(linesInfo.lineInfo);
    // A board with a blank cell (an empty symbol table) wins nothing.
    for (int symbol : faceIcons)
        if (symbol < 0 || symbol >= payTable_.SymbolCount()) return;

    // 2, 3. The cascade's rule: the scatters anywhere, then every active line.
    const int active = std::clamp(lineCount, 0, paylines_.Count());
    std::array<LineResult, kMaxPaylines> results{};
    const EvaluationOptions options{.rules = Rules::Cascade, .payoutOrder = payoutOrder, .betPerLine = BetPerLine()};
    const SpinResult spin = EvaluateSpin(payTable_, faceIcons, paylines_, active, options,
                                         std::span<LineResult>(results.data(), size_t(active)));
    if (spin.scatters > 2) tempScatter = spin.freeSpins;
    for (int j = 0; j < active; ++j) StoreLineResult(results[size_t(j)], linesInfo.lineInfo[size_t(j)]);
}

Sequence DropSlots::CheckForWinningSymbols() {
    // 1.
    float P = 0;
    marked_ = 0;

    // 2. The step's win and the paying cells of every winning line.
    for (LineInfo& line : linesInfo.lineInfo) {
        if (line.winningValue > 0) P += line.winningValue;
        if (!line.winner) continue;
        displayWinningEffects = true;
        for (size_t i = 0; i < line.winningIconIDs.size(); ++i) {
            const int c = PayingReel(payoutOrder, int(i));
            const int k = line.winningIconIDs[i];
            if (c < 0 || c >= int(reelInfo.size()) || k < 0 || k >= kRowCount) continue;
            reelInfo[size_t(c)].slotOrder[size_t(kRowCount - 1 - k)].canAnimate = true;
            marked_ |= 1u << (kRowCount * c + k);
        }
        line.winningIconIDs.clear();
    }

    // 3. Each step's win is credited in its step, counting up. A table whose every board wins
    //    would cascade for ever: the step cap ends it.
    bool destroy = false;
    if (P > 0) {
        AddCoins(P, true);
        cascadeSteps += 1;
        destroy = cascadeSteps < kMaxCascadeSteps;
        if (!destroy) log().Warning("CASCADE: " + std::to_string(cascadeSteps) + " winning steps in a row; the cascade ends");
    }
    if (!destroy) marked_ = 0;

    // 4.
    for (int c = 0; c < kReelCount; ++c)
        for (int s = kRowCount - 1; s >= 0; --s) StartSequence(CheckForAnimatedIcons(c, s));
    // 5.
    UpdateText();
    // 6.
    for (int c = 0; c < kReelCount; ++c)
        for (int k = 0; k < kRowCount; ++k)
            if ((marked_ >> (kRowCount * c + k)) & 1u) StartSequence(ExplodeSymbol(c, k));
    // 7.
    if (!destroy) EndSpin();
    spinning = false;

    // 8.
    if (destroy) {
        co_await sundral::Wait(kAfterExplosionsSeconds);
        DisableAllVisuals();
    }
    co_await Refill(destroy);
}

Sequence DropSlots::ExplodeSymbol(int r, int n) {
    if (r < 0 || r >= int(reelInfo.size()) || n < 0 || n >= kRowCount) co_return;
    const SlotInfo& at = reelInfo[size_t(r)].slotOrder[size_t(kRowCount - 1 - n)];
    const Ref<GameObject> symbol = at.sprite;
    const Vec2 size = at.size;
    co_await sundral::Wait(kExplodeSeconds);
    PlaySound(CascadeSound::Explode);
    if (!symbol) co_return;
    // The burst sits on the symbol's centre, turned about the vertical axis to face the camera.
    const Vec3 centre = symbol->transform.position() + Vec3{size.x / 2, size.y / 2, 0};
    if (explosionParticle.build) engine().Instantiate(explosionParticle, centre, Quat::Euler(0, 180, 0));
    engine().Destroy(*symbol);
}

Sequence DropSlots::CheckForAnimatedIcons(int r, int s) {
    if (r < 0 || r >= int(reelInfo.size()) || s < 0 || s >= int(reelInfo[size_t(r)].slotOrder.size())) co_return;
    const SlotInfo& cell = reelInfo[size_t(r)].slotOrder[size_t(s)];
    if (!cell.canAnimate || cell.ID < 0 || cell.ID >= int(iconInfo.size())) co_return;
    // a copy: the table may change while the frames run
    const IconInfo icon = iconInfo[size_t(cell.ID)];
    if (icon.spriteAnimation.empty()) co_return;
    const Ref<GameObject> object = cell.sprite;
    const float wait = std::isfinite(icon.animatedFramesPerSecond) ? std::max(0.0f, icon.animatedFramesPerSecond) : 0.0f;
    reelInfo[size_t(r)].slotOrder[size_t(s)].animating = true;
    for (size_t i = 0; i < icon.spriteAnimation.size(); ++i) {
        machine::ShowIconFrame(engine(), object.Get(), icon.spriteAnimation[i], iconPixelsPerUnit, {0, 0});
        if (spinning) continue;
        co_await sundral::Wait(wait);
        if (!spinning && i + 1 == icon.spriteAnimation.size()) {
            machine::ShowIconFrame(engine(), object.Get(), icon.spriteAnimation[0], iconPixelsPerUnit, {0, 0});
            reelInfo[size_t(r)].slotOrder[size_t(s)].canAnimate = false;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Refill
// ---------------------------------------------------------------------------------------------

Sequence DropSlots::Refill(bool destroyed) {
    for (int c = 0; c < kReelCount && c < int(reelInfo.size()); ++c) {
        auto& cells = reelInfo[size_t(c)].slotOrder;
        if (cells.size() < size_t(kRowCount)) continue;
        uint32_t empty = 0;
        for (int s = 0; s < kRowCount; ++s) {
            cells[size_t(s)].canAnimate = false;
            cells[size_t(s)].animating = false;
            // an exploded symbol's cell reads empty
            if (!cells[size_t(s)].sprite) empty |= 1u << s;
        }
        const ColumnRefill refill = RefillColumn(empty);
        // Only the cells' objects and symbols move; the objects themselves fall under gravity.
        const std::array<SlotInfo, kRowCount> before{cells[0], cells[1], cells[2]};
        for (int s = 0; s < kRowCount; ++s) {
            const int from = refill.from[size_t(s)];
            if (from != ColumnRefill::kNewSymbol) {
                cells[size_t(s)].sprite = before[size_t(from)].sprite;
                cells[size_t(s)].ID = before[size_t(from)].ID;
                cells[size_t(s)].size = before[size_t(from)].size;
                cells[size_t(s)].collided = before[size_t(from)].collided;
                landedAt_[size_t(c)][size_t(s)] = landedAt_[size_t(c)][size_t(from)];
            } else {
                cells[size_t(s)].ID = GenerateNewID();
                SpawnSymbol(c, s);
            }
            // a frame after each cell that needed nothing and after the top cell, except in a
            // column refilled whole
            const bool untouched = from == s;
            if (refill.newSymbols < kRowCount && (untouched || s == kRowCount - 1)) co_await sundral::NextFrame();
        }
    }
    if (!destroyed) co_return;
    co_await sundral::Wait(kSettleSeconds);
    totalPayout = 0;
    PopulateFaceIcons(false);
    CalculatePayout();
    spinning = true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The end of a spin, free spins, winning effects
// ---------------------------------------------------------------------------------------------

void DropSlots::EndSpin() {
    // 0. The spin settles: every winning step was credited as it was shown, and the free spins
    //    it won are owed from now on, in the settlement's transaction. What the scene showed is
    //    what the cascade played off-screen when the bet was taken; a difference is a fault of
    //    the machine, logged, and the player keeps what was shown.
    if (userData) {
        if (const auto& spin = userData->SpinInFlight()) {
            if (std::fabs(spin->win - spin->paid) >= 0.01)
                log().Error("CASCADE: spin " + std::to_string(spin->number) + " showed " + CoinText(spin->paid) +
                            " of the " + CoinText(spin->win) + " its cascade won");
            if (spin->freeSpins != tempScatter)
                log().Error("CASCADE: spin " + std::to_string(spin->number) + " showed " + std::to_string(tempScatter) +
                            " free spins where its cascade won " + std::to_string(spin->freeSpins));
        }
        PrefsTransaction settled(userData->Store(), false);
        userData->cascadeFreeSpins += tempScatter;
        userData->SettleSpin();
    }
    // 1. Free spins won are granted when the cascade is over.
    if (tempScatter > 0) {
        scatterTimer = kFirstFreeSpinDelay;
        tempScatter = 0;
        if (specialAudio) {
            if (specialAudio->isPlaying()) specialAudio->Stop();
            if (size_t(CascadeSound::FreeSpinsWon) < audioInfo.size()) {
                specialAudio->volume = audioInfo[size_t(CascadeSound::FreeSpinsWon)].audioVolume;
                if (auto clip = SoundClip(CascadeSound::FreeSpinsWon)) specialAudio->PlayOneShot(clip);
            }
        }
    }
    // 2.
    if (FreeSpinsLeft() == 0) LightenButtons();
    // 3.
    dropping = false;
}

// Free spins owed when the scene starts (won before the player left, or before a kill) are
// played the same way, the first once the first board has landed.
void DropSlots::DriveFreeSpins() {
    if (FreeSpinsLeft() <= 0) return;
    if (scatterCountObject) {
        const std::string left = std::to_string(FreeSpinsLeft());
        if (scatterCountObject->text != left) scatterCountObject->text = left;
    }
    EngageScatters();
}

void DropSlots::EngageScatters() {
    if (scatterObject && !scatterObject->IsActiveSelf()) scatterObject->SetActive(true);
    if (spinning) {
        scatterTimer = kNextFreeSpinDelay;
        return;
    }
    scatterTimer -= time().deltaTime;
    if (scatterTimer >= 0) return;
    // A free spin counts only when it is taken: while a cascade is still between two landings
    // the spin would be refused and lost, so it is tried again on the next frame.
    if (!AcceptsSpin(0)) return;
    StartSequence(TakeSpin(0, true));
    scatterTimer = kNextFreeSpinDelay;
    if (FreeSpinsLeft() <= 0 && scatterObject) scatterObject->SetActive(false);
}

void DropSlots::ShowWinningEffects(float deltaTime) {
    if (!displayWinningEffects) return;
    if (coinShower && userData) machine::FollowCountUp(*coinShower, *userData);
    // All winning lines blink together.
    const bool lit = machine::AdvanceBlink(effectsTimer, deltaTime);
    for (size_t j = 0; j < linesInfo.lineInfo.size() && j < lineParentObjects_.size(); ++j)
        if (linesInfo.lineInfo[j].winner && lineParentObjects_[j]) lineParentObjects_[j]->SetActive(lit);
}

void DropSlots::DisableAllVisuals() {
    displayWinningEffects = false;
    machine::HidePaylines(lineParentObjects_);
    if (coinShower) coinShower->settings.emissionEnabled = false;
}

}  // namespace sundral
