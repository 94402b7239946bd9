/*
 * Builds common UI elements in code, each as a scene object with its RectTransform, components and
 * child objects already connected. The simple helpers are the base of the larger ones: element
 * places a rectangle, image adds a sprite to it, and button, joystick and slider start from an
 * image. The returned references point to components owned by the objects created in the scene.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace pb {

Canvas& UiBuilder::canvas(Scene& scene, std::string name, float match, int sortOrder) {
    SceneObject& o = scene.create(std::move(name));
    o.add<RectTransform>();
    Canvas& c = o.add<Canvas>();
    c.setMatchWidthOrHeight(match);
    c.setSortOrder(sortOrder);
    return c;
}

// The anchor also serves as the pivot, so position is the offset between the same point of parent
// and element. With anchor x 1, position x -20 and width 100, the element's right edge lies 20
// units inside the parent's right edge.
RectTransform& UiBuilder::element(Scene& scene, SceneObject& parent, std::string name, Vec2 anchor,
                                  Vec2 position, Vec2 size) {
    SceneObject& o = scene.create(std::move(name), &parent);
    RectTransform& r = o.add<RectTransform>();
    r.setAnchor(anchor);
    r.setPivot(anchor);
    r.setSizeDelta(size);
    r.setAnchoredPosition(position);
    return r;
}

RectTransform& UiBuilder::stretched(Scene& scene, SceneObject& parent, std::string name) {
    SceneObject& o = scene.create(std::move(name), &parent);
    RectTransform& r = o.add<RectTransform>();
    r.stretchToParent();
    return r;
}

UiImage& UiBuilder::image(Scene& scene, SceneObject& parent, std::string name, std::string sprite,
                          Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform& r = element(scene, parent, std::move(name), anchor, position, size);
    UiImage& img = r.object().add<UiImage>();
    img.setSprite(std::move(sprite));
    return img;
}

Text& UiBuilder::text(Scene& scene, SceneObject& parent, std::string name, std::string content,
                      float fontSize, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform& r = element(scene, parent, std::move(name), anchor, position, size);
    Text& t = r.object().add<Text>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
}

// The Button shares the object with its image: hit testing finds elements by their graphics, and
// the image is what makes the button touchable.
Button& UiBuilder::button(Scene& scene, SceneObject& parent, std::string name, std::string sprite,
                          Vec2 anchor, Vec2 position, Vec2 size) {
    UiImage& img = image(scene, parent, std::move(name), std::move(sprite), anchor, position, size);
    return img.object().add<Button>();
}

// Here pad and handle are side lengths, both squares. The Joystick sits on the pad, so a touch
// that hits the handle climbs to the parent and still reaches it.
Joystick& UiBuilder::joystick(Scene& scene, SceneObject& parent, std::string name,
                              std::string padSprite, std::string handleSprite, Vec2 anchor,
                              Vec2 position, float pad, float handle) {
    UiImage& back =
        image(scene, parent, std::move(name), std::move(padSprite), anchor, position, {pad, pad});
    image(scene, back.object(), "Handle", std::move(handleSprite), {0.5f, 0.5f}, {},
          {handle, handle});
    return back.object().add<Joystick>();
}

Slider& UiBuilder::slider(Scene& scene, SceneObject& parent, std::string name,
                          std::string backSprite, std::string fillSprite, Vec2 anchor,
                          Vec2 position, Vec2 size) {
    UiImage& back =
        image(scene, parent, std::move(name), std::move(backSprite), anchor, position, size);
    RectTransform& fillRect = stretched(scene, back.object(), "Fill");
    UiImage& fill = fillRect.object().add<UiImage>();
    fill.setSprite(std::move(fillSprite));
    fill.type = UiImage::Type::Filled;
    fill.fillMethod = UiImage::FillMethod::Horizontal;
    // Touches pass through the fill to the back, which carries the Slider.
    fill.raycastTarget = false;
    Slider& s = back.object().add<Slider>();
    s.fillImage = &fill;
    return s;
}

// Builds three levels: the root holds the ScrollView, the viewport clips, and the content moves
// inside it. Items belong under the returned view's content.
ScrollView& UiBuilder::scrollView(Scene& scene, SceneObject& parent, std::string name, Vec2 anchor,
                                  Vec2 position, Vec2 size, float contentWidth) {
    RectTransform& root = element(scene, parent, std::move(name), anchor, position, size);
    RectTransform& view = stretched(scene, root.object(), "Viewport");
    view.object().add<RectMask>();
    // An invisible pad, so a drag can start anywhere in the view.
    UiImage& pad = view.object().add<UiImage>();
    // Hit testing looks at raycastTarget and the rectangle, not at colour, so a fully clear image
    // can still be hit. Being on the viewport, it is tested after the content's items, which
    // therefore get their touches first.
    pad.color = Color::clear();
    SceneObject& c = scene.create("Content", &view.object());
    RectTransform& content = c.add<RectTransform>();
    // Both anchors are on the left edge and span the full height, so the size delta is the whole
    // width but only an addition to the height: a contentWidth of 1200 in a 400 by 300 view gives
    // 1200 by 300.
    content.setAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, a later change of width extends the content to the right
    // and leaves its start in place.
    content.setPivot({0, 0.5f});
    content.setSizeDelta({contentWidth, 0});
    content.setAnchoredPosition({});
    ScrollView& s = root.object().add<ScrollView>();
    s.content = &content;
    s.viewport = &view;
    return s;
}

}  // namespace pb
