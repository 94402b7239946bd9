#pragma once

#include "platform/engine/Component.h"
#include "platform/render/CameraView.h"
#include "platform/render/Color.h"
#include "platform/render/LiveList.h"

namespace pb {

// An orthographic camera looking down the z axis from its object's position.
// The main camera is the active one tagged "MainCamera", or else the first
// active one made.
class Camera : public Component {
  public:
    static constexpr std::string_view kMainTag = "MainCamera";

    float halfHeight = 5;               // world units from the centre to the top
    Color background = Color::black();  // what the frame is cleared to

    Camera();
    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

    static Camera* main();

    // The view on the current screen (the last drawn frame's size; 1280 x 720
    // before the first).
    CameraView view() const { return view(screenSize()); }
    CameraView view(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const { return view().worldToScreen(world); }
    Vec2 screenToWorld(Vec2 screenPoint) const { return view().screenToWorld(screenPoint); }
    Vec2 center() const;
    float left() const { return view().left(); }
    float right() const { return view().right(); }
    float top() const { return view().top(); }
    float bottom() const { return view().bottom(); }

    // The output size in pixels, kept by the renderer.
    static Vec2 screenSize();
    static void setScreenSize(Vec2 pixels);

  private:
    int liveIndex_ = -1;
    uint64_t creation_;
    using List = LiveList<Camera, &Camera::liveIndex_>;
    friend List;
    static List& cameras();
};

}  // namespace pb
