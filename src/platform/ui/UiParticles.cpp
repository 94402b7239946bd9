/*
 * Simulates and draws bursts of short-lived pieces kept in one vector. play appends pieces with
 * random velocity, size and spin, onFrame ages, moves and removes them, and draw turns each into a
 * tinted square. Positions are offsets from the element's centre in canvas units and become screen
 * pixels only in draw, so flying pieces follow the element when it moves.
 */
#include "platform/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace pb {

void UiParticles::onCreate() {
    Graphic::onCreate();
    raycastTarget = false;
    // The shifts and xors in random would keep a zero state at zero for good, so seed 0 becomes 1.
    state_ = seed ? seed : 1;
}

float UiParticles::random() {
    // Its own sequence: a burst never changes the game's random draws.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // 24 bits fit a float exactly; the result runs from 0 to 1, both included.
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
}

void UiParticles::play() {
    for (int i = 0; i < count; ++i) {
        float angle = random() * 360 * kDegToRad;
        float speed = minSpeed + (maxSpeed - minSpeed) * random();
        Piece p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.size = minSize + (maxSize - minSize) * random();
        p.rotation = random() * 360;
        // Maps 0..1 to -1..1, so a spin of 360 gives anything from -360 to 360.
        p.spin = (random() * 2 - 1) * spin;
        pieces_.push_back(p);
    }
}

void UiParticles::onFrame() {
    if (pieces_.empty()) return;
    const Clock& clock = engine().clock();
    float dt = useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
    for (Piece& p : pieces_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(pieces_, [this](const Piece& p) { return p.age >= lifetime; });
}

void UiParticles::draw(UiPainter& painter) {
    if (pieces_.empty()) return;
    RectTransform& rt = rectTransform();
    Vec2 centre = rt.rect().center();
    float scale = rt.screenScale();
    const Sprite* picture = sprite.empty() ? nullptr : painter.sprite(sprite);
    for (const Piece& p : pieces_) {
        // The lower bound keeps a zero lifetime from dividing by zero.
        float t = std::clamp(p.age / std::max(lifetime, 1e-3f), 0.f, 1.f);
        // Squaring holds the first colour longer: at half the lifetime only a quarter of the
        // change is done.
        Color c = lerp(color, endColor, t * t);
        Vec2 at = rt.localToScreen(centre + p.position);
        // Pieces shrink to 60 percent by the end: size 40 at scale 1 goes from a half side of 20
        // to 12.
        float half = p.size * scale * (1 - 0.4f * t) / 2;
        if (!picture) {
            painter.renderer.fillRect({at.x - half, at.y - half, 2 * half, 2 * half}, c);
            continue;
        }
        // A turned square: the four corners about the centre.
        float a = p.rotation * kDegToRad;
        // u is half a side along the picture's width and v is u turned by 90 degrees, so the sums
        // below give the corners.
        Vec2 u{std::cos(a) * half, std::sin(a) * half}, v{-u.y, u.x};
        const RectF& uv = picture->uv;
        Vertex q[4] = {Vertex(at - u - v, c, {uv.x, uv.y}),
                       Vertex(at + u - v, c, {uv.x + uv.w, uv.y}),
                       Vertex(at + u + v, c, {uv.x + uv.w, uv.y + uv.h}),
                       Vertex(at - u + v, c, {uv.x, uv.y + uv.h})};
        painter.renderer.drawQuad(picture->texture, q);
    }
}

}  // namespace pb
