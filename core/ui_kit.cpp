// The UI kit's builders over the retained UI toolkit.
#include "core/ui_kit.h"

#include <algorithm>

#include "core/object.h"
#include "core/resources.h"
#include "core/scene.h"

namespace sundral {

namespace {
// the canvas's reference resolution: the shade covers all of it
constexpr Rect kWholeScreen{0, 0, 480, 800};
// Image applies this only when it has no sprite; Fill takes its own radius, 0 unless told
// otherwise.
constexpr float kFallbackCorner = 12;
}  // namespace

std::function<void()> CallByNameOn(Behaviour& target, std::string operation) {
    // The closure owns its copy of the name and holds a Ref rather than the reference, so a button
    // may keep it after the caller's string and even the target are gone. The Ref is asked again
    // on each press, and a null answer makes the press do nothing.
    return [ref = Ref<Behaviour>(target), operation = std::move(operation)] {
        if (Behaviour* b = ref.Get()) b->CallByName(operation);
    };
}

// The scene and the resources are kept by reference and must outlive the kit; the look is the
// kit's own copy.
UiKit::UiKit(Scene& scene, Resources& resources, UiLook look)
    : scene_(scene), resources_(resources), look_(std::move(look)) {}

GameObject& UiKit::Canvas(std::string name, int sortingOrder, GameObject* parent) {
    GameObject& o = scene_.CreateObject(std::move(name), parent);
    o.AddComponent<sundral::Canvas>().sortingOrder = sortingOrder;
    return o;
}

ModalPanel UiKit::Panel(std::string name, Rect backRect, std::string title, int sortingOrder,
                        std::string_view backSprite) {
    ModalPanel panel;
    GameObject& root = Canvas(std::move(name), sortingOrder);
    Fill(root, "Shade", kWholeScreen, look_.shadeColor);
    // An empty backSprite falls back to the look's picture; if that is empty too, Image draws a
    // rounded rectangle in panelColor.
    UIImage& back = Image(root, "Back", backRect, backSprite.empty() ? look_.panelSprite : backSprite,
                          look_.panelColor);
    // the back fills its rectangle, so the contents laid out in it sit on the picture
    back.preserveAspect = false;
    panel.root = &root;
    panel.back = &back.gameObject();
    if (!title.empty()) {
        // A long title is set smaller rather than touch the frame: a bold capital is about 0.7 em
        // wide, and the title keeps 24 pixels from either side of the back.
        const float room = backRect.width - 48;
        const float perSize = 0.7f * float(title.size());
        // On a back 400 wide the room is 352. A title of 16 characters needs 11.2 per unit of
        // size, which gives 31 and is held to the default 30; one of 24 characters needs 16.8 and
        // gets 20. size() counts bytes, so a letter stored in several bytes counts more than once.
        const int fits = perSize > 0 ? int(room / perSize) : look_.titleSize;
        // The size is worked out before the title is moved away here. The look's titleSize must be
        // at least 10, because std::clamp needs its lower bound not to exceed the upper. With an
        // empty title this is skipped and panel.title stays null.
        panel.title = &Text(back.gameObject(), "Title", {16, look_.titleTop, backRect.width - 32, 44}, std::move(title),
                            {.size = std::clamp(fits, 10, look_.titleSize), .color = look_.titleColor});
    }
    // The panel is hidden once its parts are in place; the caller adds the contents under the back
    // and activates the root to show it.
    root.SetActive(false);
    return panel;
}

UIText& UiKit::Text(GameObject& parent, std::string name, Rect rect, std::string text, TextStyle style) {
    GameObject& o = scene_.CreateObject(std::move(name), &parent);
    auto& label = o.AddComponent<UIText>();
    label.rect = rect;
    label.text = std::move(text);
    label.fontSize = style.size;
    // Alpha 0 means "not given", so a style cannot ask for fully transparent text.
    label.color = style.color.a > 0 ? style.color : look_.labelColor;
    label.fontStyle = style.fontStyle;
    label.alignment = style.alignment;
    label.wordWrap = style.wordWrap;
    return label;
}

UIImage& UiKit::Image(GameObject& parent, std::string name, Rect rect, std::string_view sprite, Color fallback) {
    GameObject& o = scene_.CreateObject(std::move(name), &parent);
    auto& image = o.AddComponent<UIImage>();
    image.rect = rect;
    // An empty path leaves the sprite null, so "no picture wanted" and "picture not loaded" share
    // the fallback below. With a sprite, the colour is left as it was and the fallback is not
    // used.
    if (!sprite.empty()) image.sprite = resources_.LoadSprite(sprite);
    image.preserveAspect = true;
    // a missing picture still shows where the element is
    if (!image.sprite) {
        image.color = fallback.a > 0 ? fallback : look_.panelColor;
        image.cornerRadius = kFallbackCorner;
    }
    return image;
}

UIImage& UiKit::Fill(GameObject& parent, std::string name, Rect rect, Color color, float cornerRadius) {
    GameObject& o = scene_.CreateObject(std::move(name), &parent);
    auto& image = o.AddComponent<UIImage>();
    image.rect = rect;
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

UIButton& UiKit::Button(GameObject& parent, std::string name, Rect rect, std::string label,
                        std::function<void()> onClick, int labelSize) {
    UIImage& image = Image(parent, std::move(name), rect, look_.buttonSprite, look_.buttonColor);
    // Image has just asked for the aspect to be kept; a button's picture must fill the whole
    // rectangle, because the label is centred in that rectangle.
    image.preserveAspect = false;
    auto& button = image.gameObject().AddComponent<UIButton>();
    // Calling an empty std::function throws, so none is registered; the caller can still add a
    // listener to the returned button.
    if (onClick) button.onClick.AddListener(std::move(onClick));
    Text(image.gameObject(), "Label", {0, 0, rect.width, rect.height}, std::move(label),
         {.size = labelSize > 0 ? labelSize : look_.buttonLabelSize, .color = look_.labelColor});
    return button;
}

}  // namespace sundral
