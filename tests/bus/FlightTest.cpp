#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "levels/campaignLevelController.h"
#include "menus/SettingsInGame.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Body.h"
#include "support/TestWorld.h"

using pb::Body;
using pb::Vec2;
using pbtest::TestWorld;

namespace {

// The clear street left of the schools, where the pair has room to fly
// every way: canopy positions high in the sky, halfway down, and with the bus
// standing on the street.
constexpr float kColumnX = -15.2f;
constexpr float kSkyY = 3.25f, kMidY = 0.5f, kStreetY = -2.3f;

struct Battle : TestWorld {
    Battle() : TestWorld(battle({{"currentLevel", 3}})) {}
    explicit Battle(Config c) : TestWorld(std::move(c)) {}
    Body& chute() { return on<Body>("parachute"); }
    Body& busBody() { return on<Body>("BUS"); }
    pb::BusController& bus() { return on<pb::BusController>("BUS"); }
    pb::Player& player() { return *scene().find("Camera")->get<pb::Player>(); }

    // Steers the canopy to a point as a player would, then lets go and waits
    // for the pair to hang still. No more enemies come to get in the way.
    void flyTo(Vec2 target) {
        pb::campaignLevelController::AllowedToSpawnEnemiesOrdinary = false;
        for (int frame = 0; frame < 600; ++frame) {
            Vec2 off = target - chute().position();
            if (off.length() < 0.1f) break;
            setStick(off.length() > 1 ? off.normalized() : off);
            frames(1);
        }
        setStick({0, 0});
        step(1.5);
    }
};

// The battle with one bus at one upgrade level of its speed.
struct Flying : Battle {
    Flying(int bus, int speedLevel)
        : Battle(battle({{"currentLevel", 3},
                         {"currentModel", bus},
                         {std::to_string(bus) + "SPEED", speedLevel}})) {}
    float speed() { return bus().Speed; }
};

// Where the canopy and the bus are after each of `seconds` of holding the
// stick, from rest: index 0 is where they started.
struct Track {
    std::vector<Vec2> chute, bus;
};
Track hold(Flying& w, Vec2 stick, int seconds10) {
    Track t;
    t.chute.push_back(w.chute().position());
    t.bus.push_back(w.busBody().position());
    w.setStick(stick);
    for (int i = 0; i < seconds10; ++i) {
        w.step(0.1);
        t.chute.push_back(w.chute().position());
        t.bus.push_back(w.busBody().position());
    }
    w.setStick({0, 0});
    return t;
}

}  // namespace

// Every bus, slowest and fastest: held for a second from rest, the canopy
// covers Speed units in the stick's direction; once the bus has swung back
// behind it, the bus covers Speed units a second too. Up and sideways alike,
// and a diagonal is no faster.
TEST(Flight, HoldingTheStickFliesThePairSpeedUnitsASecondEveryWay) {
    const Vec2 column{kColumnX, kSkyY};
    const float ground = kStreetY;
    const Vec2 diagonal{-0.7071f, 0.7071f};
    for (int bus = 0; bus < 5; ++bus)
        for (int level : {0, 25}) {
            SCOPED_TRACE("bus " + std::to_string(bus) + ", speed level " + std::to_string(level));
            Flying w(bus, level);
            float speed = w.speed();
            w.flyTo(column);
            Track side = hold(w, {1, 0}, 13);
            w.flyTo({column.x, ground});
            Track up = hold(w, {0, 1}, 10);
            w.flyTo({column.x, ground});
            Track slant = hold(w, diagonal, 10);

            auto flown = [](const std::vector<Vec2>& at, int from, int to) {
                return at[static_cast<size_t>(to)] - at[static_cast<size_t>(from)];
            };
            for (auto [name, track, stick] :
                 {std::tuple{"sideways", &side, Vec2{1, 0}}, std::tuple{"up", &up, Vec2{0, 1}},
                  std::tuple{"diagonal", &slant, diagonal}}) {
                SCOPED_TRACE(name);
                Vec2 d = flown(track->chute, 0, 10);
                EXPECT_NEAR(d.length(), speed, 0.04f * speed);
                EXPECT_GT(dot(d.normalized(), stick), 0.995f);
            }
            EXPECT_LE(flown(slant.chute, 0, 10).length(), 1.01f * speed);
            // The bus trails the canopy by its swing; from then on it keeps up.
            EXPECT_NEAR(flown(side.bus, 3, 13).length(), speed, 0.03f * speed);
            EXPECT_NEAR(flown(up.bus, 0, 10).length(), speed, 0.04f * speed);
        }
}

TEST(Flight, TheJoystickFliesTheBusAtItsSpeedAndADiagonalIsNoFaster) {
    for (Vec2 stick : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0.7071f, 0.7071f}}) {
        SCOPED_TRACE(std::to_string(stick.x) + "," + std::to_string(stick.y));
        Battle w;
        w.step(0.5);  // settle under the two gravities
        w.flyTo({kColumnX, kMidY});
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

TEST(Flight, ABusLetGoSwingsOutAndComesToRestUnderTheCanopy) {
    Flying w(0, 0);
    w.flyTo({kColumnX, kSkyY});
    hold(w, {1, 0}, 12);
    EXPECT_LT(w.busBody().rotation(), -10);  // trailing behind the canopy
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
        w.step(0.1);
        widest = std::max(widest, std::abs(w.busBody().rotation()));
    }
    EXPECT_GT(widest, 10);  // it swings out ahead
    w.step(3);
    float still = 0;
    for (int i = 0; i < 10; ++i) {
        w.step(0.1);
        still = std::max(still, std::abs(w.busBody().rotation()));
    }
    EXPECT_LT(still, 3);
}

TEST(Flight, HoverClimbsToItsHeightAndHoldsWhateverTheJoystick) {
    Battle w;
    w.step(0.5);
    w.flyTo({kColumnX, kStreetY + 1});  // room to climb under the sky's ceiling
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
