#include <gtest/gtest.h>

#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "menus/SettingsInGame.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Body.h"
#include "support/TestWorld.h"

using pb::Body;
using pb::Vec2;
using pbtest::TestWorld;

namespace {

struct Battle : TestWorld {
    Battle() : TestWorld(config()) {}
    static Config config() {
        Config c;
        c.scene = "Scene";
        c.sets = {{"currentLevel", 3}};
        return c;
    }
    Body& chute() { return on<Body>("parachute"); }
    pb::BusController& bus() { return on<pb::BusController>("BUS"); }
    pb::Player& player() { return *scene().find("Camera")->get<pb::Player>(); }
};

}  // namespace

TEST(Flight, TheJoystickFliesTheBusAtItsSpeedAndADiagonalIsNoFaster) {
    for (Vec2 stick : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0.7071f, 0.7071f}}) {
        SCOPED_TRACE(std::to_string(stick.x) + "," + std::to_string(stick.y));
        Battle w;
        w.step(0.5);  // settle under the two gravities
        w.setStick(stick);
        w.step(1.0);
        EXPECT_TRUE(pb::Player::Pressed);
        Vec2 v = w.chute().velocity();
        float speed = w.bus().Speed;
        EXPECT_NEAR(speed, 4.0f, 1e-4);
        // The canopy is pushed from rest every step: what it reaches is the speed.
        EXPECT_NEAR(v.length(), speed, 0.15f * speed);
        EXPECT_GT(dot(v.normalized(), stick.normalized()), 0.97f);
        w.setStick({0, 0});
        w.step(0.1);
        EXPECT_FALSE(pb::Player::Pressed);
        EXPECT_FLOAT_EQ(w.chute().gravityScale(), -1);  // drifting: the canopy pulls up
    }
}

TEST(Flight, HoverClimbsToItsHeightAndHoldsWhateverTheJoystick) {
    Battle w;
    w.step(0.5);
    float start = w.chute().position().y;
    w.player().freeze = true;
    w.player().y = start + 2;
    w.setStick({1, -1});
    w.step(2.0);
    float x = w.chute().position().x;
    EXPECT_NEAR(w.chute().position().y, start + 2, 0.25f);
    w.step(2.0);
    EXPECT_NEAR(w.chute().position().y, start + 2, 0.25f);
    EXPECT_NEAR(w.chute().position().x, x, 0.3f);  // straight up, no sideways push
}

TEST(Flight, FireButtonIgnoresTouchesWhileATabHoldsTheGame) {
    Battle w;
    auto& fire = *w.scene().find("FireButton")->get<pb::FireButton>();
    pb::Pointer p;
    fire.onPointerDown(p);
    EXPECT_TRUE(pb::FireButton::Pressed);
    pb::SettingsInGame::GameIsFreezed = true;
    fire.onPointerUp(p);
    EXPECT_TRUE(pb::FireButton::Pressed);  // kept until the next press and release
    pb::SettingsInGame::GameIsFreezed = false;
    fire.onPointerUp(p);
    EXPECT_FALSE(pb::FireButton::Pressed);
    pb::SettingsInGame::GameIsFreezed = true;
    fire.onPointerDown(p);
    EXPECT_FALSE(pb::FireButton::Pressed);
    pb::SettingsInGame::GameIsFreezed = false;
}
