// The double-up game's controller: set-up, messages and texts, dealing, the bets, the buttons'
// entry and the way back to the slot machine.
#include "bonus/cards/card_game.h"

#include "bonus/cards/card_kit.h"

#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/mesh.h"
#include "core/number_text.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"

namespace sundral::cards {

namespace {

// Runs the double-up table: a button message becomes a bet, the bet deals one card, and that
// card's suit decides at once whether the stake is multiplied or lost. Awake has to run first,
// because it finds the message objects and takes the stake over from BetScore. The stake then
// lives in coins until Back writes it to BetScore and loads the main scene, either on collect or
// two seconds after a loss. Scene references may be empty throughout; the part that needs one is
// then skipped.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// For a reference to a component this switches the whole object that carries it, not the component
// alone.
template <class T>
void Show(const Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

TextMesh* LabelOf(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o ? o->GetComponent<TextMesh>() : nullptr;
}

}  // namespace

// CheckColor compares this text with selectedColor, so the two words must stay the same as those
// set by RedButton and BlackButton.
std::string_view CardColor(std::string_view symbol) { return symbol == "Heart" || symbol == "Diamond" ? "red" : "black"; }

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void CardGame::Awake() {
    // 1. The deck's composition; its pile stays empty until the first bet.
    m_state = GameState::Invalid;
    if (CardDeck* deck = Deck.Get()) deck->Initialize();

    // 2. A child that is missing is skipped.
    auto child = [&](std::string_view name) -> Ref<GameObject> {
        Transform* t = transform().Find(name);
        return t ? Ref<GameObject>(&t->gameObject()) : Ref<GameObject>();
    };
    PlayerWins = child("MessagePlayerWins");
    DealerWins = child("MessageDealerWins");
    NobodyWins = child("MessageTie");
    DefOkvir = child("DefOkvir");
    deckPlane = child("Deck-Plane");

    // 3.
    Show(PlayerWins, false);
    Show(DealerWins, false);
    // ShowMessage("Player") in step 5 plays this sound, so it is muted beforehand to keep the
    // scene's start silent; Win takes the mute off.
    if (AudioSource* s = winSound.Get()) s->mute = true;
    Show(WinDealerText, false);
    Show(NobodyWins, false);

    // 4.
    coins = BetScore::Class(engine().runState).coins;
    // The label's own text is saved before UpdateText first overwrites it. Later updates start
    // from this prefix, so stakes of 5 and then 10 show the prefix with 10, not the prefix with
    // both numbers.
    if (TextMesh* label = LabelOf(PlayerWins)) winsText = label->text;

    // 5.
    ShowMessage("Player");
    UpdateText();
    if (auto* music = gameObject().GetComponent<AudioSource>()) music->Play();

    // 6.
    if (GameObject* camera = engine().Find("Main Camera"))
        if (auto* c = camera->GetComponent<Camera>()) c->aspect = kPortraitAspect;
}

// ---------------------------------------------------------------------------------------------
// Messages and texts
// ---------------------------------------------------------------------------------------------

void CardGame::ShowMessage(std::string_view msg) {
    if (msg == "Dealer") {
        Show(PlayerWins, false);
        Show(WinDealerText, true);
        Show(WinCoinsText, false);
        Show(NobodyWins, false);
    } else if (msg == "Player") {
        // PlayerWins keeps whatever visibility it has
        if (AudioSource* s = winSound.Get()) s->Play();
        Show(DealerWins, false);
        Show(NobodyWins, false);
    } else {
        // Any other text hides all three messages, and only "Nobody" brings the tie back; OnHitMe
        // passes an empty text to clear the table.
        Show(PlayerWins, false);
        Show(DealerWins, false);
        Show(NobodyWins, msg == "Nobody");
    }
}

// Nothing watches coins, so whoever changes the stake has to call this afterwards, as Awake, Win
// and Lose do.
void CardGame::UpdateText() {
    const std::string stake = WholeNumberText(coins);
    if (TextMesh* label = LabelOf(PlayerWins)) label->text = winsText + stake;
    if (UIText* text = WinCoinsText.Get()) text->text = stake;
}

// ---------------------------------------------------------------------------------------------
// Dealing
// ---------------------------------------------------------------------------------------------

void CardGame::OnHitMe() {
    // Once Started, the state stays so for the rest of the visit. Later bets therefore draw on
    // from the same pile, and cards already dealt do not come back.
    if (m_state == GameState::Started) {
        HitDealer();
        return;
    }
    ShowMessage("");
    Clear();
    // Clear has just reset the deck, whose pile was still empty after Awake, so the shuffle must
    // come after it to have cards to work on.
    if (CardDeck* deck = Deck.Get()) deck->Shuffle();
    HitDealer();
    m_state = GameState::Started;
}

void CardGame::Clear() {
    // The lists hold references, not the objects themselves, so each card's object is destroyed
    // through the engine before its entry is dropped. The frame is a child of the card object and
    // needs no handling of its own.
    for (auto& card : m_dealer)
        if (Card* c = card.Get()) engine().DestroyImmediate(c->gameObject());
    for (auto& card : m_player)
        if (Card* c = card.Get()) engine().Destroy(c->gameObject());
    m_dealer.clear();
    m_player.clear();
    if (CardDeck* deck = Deck.Get()) deck->Reset();
}

void CardGame::HitDealer() {
    // 1. An empty deck deals nothing; the last card stays the one bets are decided on.
    CardDeck* deck = Deck.Get();
    // A missing deck also yields no definition, so the return below covers both cases and deck can
    // be used unchecked after it.
    std::shared_ptr<const CardDef> def = deck ? deck->Pop() : nullptr;
    if (!def) return;

    // 2.
    GameObject& object = scene().CreateObject("Card", &deck->gameObject());
    Card& card = object.AddComponent<Card>();
    card.Definition = std::move(def);
    card.TryBuild();
    if (auto* shown = object.GetComponent<MeshRenderer>()) shown->sortingOrder = cardSortingOrder;

    // 3. The card starts at the deck plane, at its scale (and face down, as its flight begins,
    // so no frame shows it face up there).
    const int n = int(m_dealer.size());
    // Without a deck plane the card starts at the deck itself, at scale 1.
    const GameObject* plane = deckPlane.Get();
    const Vec3 source = plane ? plane->transform.position() : deck->transform().position();
    const Vec3 scale = plane ? plane->transform.localScale : Vec3{1, 1, 1};
    object.transform.SetPosition(source);
    object.transform.localScale = scale;
    object.transform.SetRotation(Quat::Euler(Card::FlightEulerAngles(0)));
    m_dealer.emplace_back(card);

    // 4. Left to right, each card a little in front of the one before.
    card.m_flying = true;
    card.m_flyTime = time().time;
    card.m_flySource = source;
    // n was counted before this card joined m_dealer, so the first card has n = 0. At a scale of 1
    // the third card (n = 2) lands at x = 2 * 0.5 - 2 = -1 and z = -0.02; the step in x grows with
    // the card's scale, so wider cards keep their proportion of overlap.
    card.m_flyTarget = {scale.x * (float(n) * 0.5f) - 2, 2.5f, float(n) * -0.01f};
    card.m_flyDuration = FlyTime;

    // 5.
    lastCard = card;

    // 6. The frame over the card.
    GameObject& frame = scene().CreateObject("Okvir", &object);
    // As a child of the card, the frame follows its flight. At a z scale of 1 its offset is half
    // of the 0.01 between neighbouring cards, so it lies in front of its own card and behind the
    // next one.
    frame.transform.localPosition = {0, 0, -0.005f};
    frame.transform.localScale = {1, 1, 1};
    auto& picture = frame.AddComponent<SpriteRenderer>();
    if (const GameObject* look = DefOkvir.Get())
        if (const auto* shown = look->GetComponent<SpriteRenderer>()) {
            picture.sprite = shown->sprite;
            picture.color = shown->color;
        }
    picture.sortingOrder = cardSortingOrder;

    if (AudioSource* s = dealSound.Get()) s->Play();
}

// ---------------------------------------------------------------------------------------------
// Bets
// ---------------------------------------------------------------------------------------------

void CardGame::CheckColor() {
    // The bet is decided as soon as the card is dealt, while it is still flying; nothing here
    // waits for it to land.
    OnHitMe();
    const Card* card = lastCard.Get();
    // no card has ever been dealt (a deck without cards): nothing to decide on
    if (!card || !card->Definition) return;
    if (selectedColor == CardColor(card->Definition->Symbol))
        Win(2);
    else
        Lose();
}

// Works like CheckColor, but the chosen suit must equal the card's Symbol exactly, so the names
// set by the four suit buttons have to match those in the definitions.
void CardGame::CheckSymbol() {
    OnHitMe();
    const Card* card = lastCard.Get();
    if (!card || !card->Definition) return;
    if (selectedSymbol == card->Definition->Symbol)
        Win(4);
    else
        Lose();
}

void CardGame::Win(float multiplier) {
    ShowMessage("Player");
    if (AudioSource* s = winSound.Get()) {
        // On the first win the sound started by ShowMessage is still muted, so it is unmuted and
        // played again here.
        s->mute = false;
        s->Play();
    }
    // Wins compound on the running stake: 5 becomes 10 after a colour and then 40 after a suit.
    coins *= multiplier;
    UpdateText();
}

void CardGame::Lose() {
    ShowMessage("Dealer");
    lose = true;
    if (auto* music = gameObject().GetComponent<AudioSource>()) music->Stop();
    // With the stake at 0, a bet made through the UI buttons during the wait cannot win anything
    // back, since Win only multiplies.
    coins = 0;
    UpdateText();
    if (GameObject* dealer = DealerWins.Get())
        if (auto* sting = dealer->GetComponent<AudioSource>()) sting->Play();
    // The sequence leaves the losing message on screen for a while; a button message in that time
    // reaches Back sooner through OnButton.
    StartSequence(OnStop());
}

void CardGame::RedButton() {
    selectedColor = "red";
    CheckColor();
}

void CardGame::BlackButton() {
    selectedColor = "black";
    CheckColor();
}

void CardGame::PikButton() {
    selectedSymbol = "Spade";
    CheckSymbol();
}

void CardGame::HercButton() {
    selectedSymbol = "Heart";
    CheckSymbol();
}

void CardGame::KaroButton() {
    selectedSymbol = "Diamond";
    CheckSymbol();
}

void CardGame::TrefButton() {
    selectedSymbol = "Club";
    CheckSymbol();
}

// ---------------------------------------------------------------------------------------------
// Buttons and the way back
// ---------------------------------------------------------------------------------------------

void CardGame::OnButton(std::string_view msg) {
    log().Info("OnButton = " + std::string(msg));
    const std::string_view key = lose ? std::string_view("collect") : msg;
    if (key == "collect") {
        Back();
    } else if (key == "red") {
        RedButton();
    } else if (key == "black") {
        BlackButton();
    } else if (key == "pik") {
        PikButton();
    } else if (key == "herc") {
        HercButton();
    } else if (key == "karon") {
        // The message is spelled "karon", unlike the method's name, and must match what the button
        // sends.
        KaroButton();
    } else if (key == "tref") {
        TrefButton();
    }
    // "lose", and anything else, does nothing
}

void CardGame::Back() {
    // The stake is stored before the scene change because coins belongs to this scene's
    // controller, while BetScore is kept in the engine's run state.
    BetScore::Class(engine().runState).coins = coins;
    engine().LoadScene(DefData::mainScene);
}

Sequence CardGame::OnStop() {
    co_await Wait(2);
    Back();
}

const CallTable* CardGame::Calls() const {
    // Built on the first call and then shared by all instances, with Behaviour's own table passed
    // in as the base. The strings are separate from the C++ names, so renaming a method does not
    // rename its entry.
    static const CallTable table = CallTable::Of<CardGame>(
        {
            {"OnHitMe", &CardGame::OnHitMe},
            {"Clear", &CardGame::Clear},
            {"HitDealer", &CardGame::HitDealer},
            {"CheckColor", &CardGame::CheckColor},
            {"CheckSymbol", &CardGame::CheckSymbol},
            {"RedButton", &CardGame::RedButton},
            {"BlackButton", &CardGame::BlackButton},
            {"PikButton", &CardGame::PikButton},
            {"HercButton", &CardGame::HercButton},
            {"KaroButton", &CardGame::KaroButton},
            {"TrefButton", &CardGame::TrefButton},
            {"Back", &CardGame::Back},
            {"OnStop", &CardGame::OnStop},
        },
        Behaviour::Calls());
    return &table;
}

}  // namespace sundral::cards
