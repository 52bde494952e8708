// The scene "Blackjack": camera, felt, the card kit and deck, the table with the CardGame and
// its children, the captions, the bet buttons, the stake texts and the player's displays.
#include "bonus/cards/blackjack_scene.h"

#include <string>

#include "bonus/cards/blackjack_table_file.h"
#include "bonus/cards/card_game.h"
#include "bonus/cards/card_kit.h"
#include "bonus/cards/depth_sort.h"
#include "bonus/cards/game_button.h"
#include "bonus/cards/text_outline.h"
#include "core/audio.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/mesh.h"
#include "core/physics3d.h"
#include "core/resources.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui_kit.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"

namespace sundral::cards {

namespace {

// Draw order, back to front. Dealt cards and their frames share one order and are sorted by
// depth along the view: each card lies a little in front of the one before. They draw over the
// captions, which they only cross in flight, lifted towards the viewer.
enum DrawOrder : int {
    kFeltOrder = -10,
    kButtonOrder = 4,
    // captions and button labels; their outlines one below
    kLabelOrder = 7,
    kCardOrder = 8,
    kMessageOrder = 10,
    // the retained-UI canvas of the stake and the dealer's text
    kTableCanvasOrder = 12,
};

constexpr Color kGold{1.0f, 0.83f, 0.3f, 1};
constexpr Color kInk{0.08f, 0.03f, 0.01f, 1};
constexpr float kFeltDepth = 1;
constexpr float kFeltPixelsPerUnit = 100;
// the font size the 3D labels are made at; their character size gives the world size
constexpr int kLabelFontSize = 64;

// A 3D label with an outline, its capitals about `size` tall.
TextMesh& AddLabel(GameObject& object, std::string text, float size, Color color, int order) {
    auto& label = object.AddComponent<TextMesh>();
    label.text = std::move(text);
    label.fontSize = kLabelFontSize;
    // a capital is about 0.73 em in DejaVu Sans
    label.characterSize = size / 0.73f / (float(kLabelFontSize) * 0.1f);
    label.anchor = TextAnchor::MiddleCenter;
    label.alignment = TextAlignment::Center;
    label.fontStyle = FontStyle::Bold;
    label.color = color;
    label.sortingOrder = order;
    auto& outline = object.AddComponent<TextOutline>();
    outline.outlineColor = kInk;
    outline.pixelSize = size > 0.45f ? 2.5f : 1.5f;
    outline.resolutionDependant = true;
    return label;
}

AudioSource& AddSound(GameObject& object, Resources& res, const std::string& path, bool loop) {
    auto& source = object.AddComponent<AudioSource>();
    source.clip = path.empty() ? nullptr : res.LoadAudioClip(path);
    source.loop = loop;
    source.playOnAwake = false;
    return source;
}

// A picture `width` units wide, whatever its authored size.
std::shared_ptr<Sprite> PictureOfWidth(Resources& res, const std::string& path, float width) {
    auto texture = res.LoadTexture(path);
    const float pixels = texture && texture->width > 0 ? float(texture->width) : Sprite::kFallbackPixels;
    return res.LoadSprite(path, pixels / width);
}

void BuildButton(Scene& scene, Resources& res, GameObject& table, const TableButton& b) {
    GameObject& object = scene.CreateObject(b.message, &table);
    object.transform.localPosition = {b.position.x, b.position.y, 0};
    auto& picture = object.AddComponent<SpriteRenderer>();
    picture.sprite = PictureOfWidth(res, b.look, b.width);
    picture.sortingOrder = kButtonOrder;
    auto& button = object.AddComponent<GameButton>();
    button.Message = b.message;
    button.upLook = picture.sprite;
    button.downLook = b.pressedLook.empty() ? nullptr : PictureOfWidth(res, b.pressedLook, b.width);
    const Vec2 size = picture.sprite ? picture.sprite->worldSize() : Vec2{b.width, b.width};
    object.AddComponent<BoxCollider>().size = {size.x, size.y, 0.2f};
    if (!b.label.empty()) {
        GameObject& label = scene.CreateObject("Label", &object);
        label.transform.localPosition = {0, 0.02f, -0.05f};
        AddLabel(label, b.label, b.message == "collect" ? 0.22f : 0.17f, Color::White(), kLabelOrder);
    }
}

}  // namespace

void BuildBlackjack(Scene& scene) {
    Engine& engine = scene.engine();
    Resources& res = engine.Module<Resources>();
    CardAtlasResult cards = LoadCardAtlasFile(engine);
    if (!cards.data) return ShowCardDataError(scene, cards.error);
    BlackjackTableResult file = LoadBlackjackTable(engine);
    if (!file.table) return ShowCardDataError(scene, file.error);
    const BlackjackTable& t = *file.table;

    // The camera: the game fixes its aspect when it sets up.
    Camera& camera = AddMainCamera(scene, {0, 0, -kTableCameraDistance});
    camera.aspect = 0;
    camera.backgroundColor = {0.02f, 0.08f, 0.05f, 1};
    camera.gameObject().AddComponent<DepthSort>();

    // The felt fills the view behind the table plane.
    GameObject& felt = scene.CreateObject("Table Felt");
    felt.transform.localPosition = {0, 0, kFeltDepth};
    const float feltScale = (kTableCameraDistance + kFeltDepth) / kTableCameraDistance;
    felt.transform.localScale = {feltScale, feltScale, 1};
    auto& feltPicture = felt.AddComponent<SpriteRenderer>();
    feltPicture.sprite = res.LoadSprite(t.table, kFeltPixelsPerUnit);
    feltPicture.sortingOrder = kFeltOrder;

    CardKit kit = AddCardKit(scene, *cards.data);
    GameObject& deckObject = scene.CreateObject("Deck");
    auto& deck = deckObject.AddComponent<DeckStandard>();
    deck.Atlas = kit.atlas;
    deck.Stock = kit.stock;

    // The table and the children the game finds by name.
    GameObject& table = scene.CreateObject("Table");
    auto& game = table.AddComponent<CardGame>();
    game.Deck = deck;
    game.cardSortingOrder = kCardOrder;
    AddSound(table, res, t.music, true);

    const Vec3 messageAt{t.messagePosition.x, t.messagePosition.y, -0.2f};
    GameObject& playerWins = scene.CreateObject("MessagePlayerWins", &table);
    playerWins.transform.localPosition = messageAt;
    AddLabel(playerWins, t.playerWinsText, 0.45f, kGold, kMessageOrder);
    GameObject& dealerWins = scene.CreateObject("MessageDealerWins", &table);
    dealerWins.transform.localPosition = messageAt;
    AddLabel(dealerWins, t.dealerWinsText, 0.45f, {1, 0.45f, 0.4f, 1}, kMessageOrder);
    AddSound(dealerWins, res, t.loseSound, false);
    GameObject& tie = scene.CreateObject("MessageTie", &table);
    tie.transform.localPosition = messageAt;
    AddLabel(tie, t.tieText, 0.45f, Color::White(), kMessageOrder);

    // the frame every dealt card shows: a template, never drawn itself
    GameObject& frame = scene.CreateObject("DefOkvir", &table);
    auto& framePicture = frame.AddComponent<SpriteRenderer>();
    framePicture.sprite = res.LoadSprite(t.frame, 100);
    framePicture.sortingOrder = kCardOrder;
    frame.SetActive(false);

    GameObject& plane = scene.CreateObject("Deck-Plane", &table);
    plane.transform.localPosition = t.deckPlanePosition;
    plane.transform.localScale = t.deckPlaneScale;
    // the rest of the deck, face down, just behind where each dealt card starts
    auto pileCard = std::make_shared<CardDef>(kit.atlas->Model(), kit.stock->model, "A", "Spade", 1);
    for (int k = 0; k < 3; ++k) {
        Card& pile = MakeCard(scene, &plane, pileCard, "Pile");
        pile.gameObject().GetComponent<MeshRenderer>()->sortingOrder = kCardOrder;
        pile.transform().localPosition = {0.05f * float(2 - k), -0.05f * float(2 - k), 0.02f * float(3 - k)};
        pile.transform().localRotation = Quat::Euler(0, 180, 0);
    }

    GameObject& win = scene.CreateObject("WinSound", &table);
    game.winSound = AddSound(win, res, t.winSound, false);
    GameObject& deal = scene.CreateObject("DealSound", &table);
    game.dealSound = AddSound(deal, res, t.dealSound, false);

    for (const TableButton& b : t.buttons) BuildButton(scene, res, table, b);
    for (const TableCaption& c : t.captions) {
        GameObject& caption = scene.CreateObject("Caption " + c.text);
        caption.transform.localPosition = {c.position.x, c.position.y, -0.1f};
        AddLabel(caption, c.text, c.size, kGold, kLabelOrder);
    }

    // The stake and the dealer's text, in the retained UI.
    UiKit ui(scene, res);
    GameObject& canvas = ui.Canvas("Table UI", kTableCanvasOrder);
    game.WinCoinsText = ui.Text(canvas, "WinCoinsText", t.stake.rect, "0",
                                {.size = t.stake.fontSize, .color = Color::White(), .wordWrap = false});
    game.WinDealerText = ui.Text(canvas, "WinDealerText", t.winDealerText.rect, t.winDealerText.text,
                                 {.size = t.winDealerText.fontSize, .color = {1, 0.55f, 0.45f, 1}});

    // The player's displays along the top, as in the slot machine.
    UserData& profile = EnsureUserData(engine);
    for (GameObject* group : {profile.objCoinInfo.Get(), profile.objExpInfo.Get(), profile.objLevelInfo.Get()})
        if (group) group->transform.localPosition.y = kCoinInfoPosition.y;
}

}  // namespace sundral::cards
