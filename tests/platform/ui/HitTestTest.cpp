#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectMask.h"

using namespace pb;
using uitest::HookLog;
using uitest::UiWorld;

namespace {

TEST(HitTest, TheTopmostDrawnElementIsHit) {
    UiWorld w([](Scene& s) {
        // Made first but drawn over the other canvas.
        Canvas& top = UiBuilder::canvas(s, "Top", 1, 5);
        UiBuilder::image(s, top.object(), "Dialog", "", {0.5f, 0.5f}, {}, {200, 200});
        Canvas& hud = UiBuilder::canvas(s, "Hud");
        UiImage& back = UiBuilder::image(s, hud.object(), "Back", "", {0, 0}, {}, {1000, 1000});
        UiBuilder::image(s, back.object(), "Child", "", {0, 0}, {}, {100, 100});
        UiBuilder::image(s, hud.object(), "Later", "", {0, 0}, {50, 50}, {100, 100});
        UiImage& ghost = UiBuilder::image(s, hud.object(), "Ghost", "", {0, 0}, {0, 0}, {30, 30});
        ghost.raycastTarget = false;
        UiBuilder::image(s, hud.object(), "Hidden", "", {0, 0}, {0, 0}, {20, 20})
            .object()
            .setActive(false);
        UiBuilder::image(s, hud.object(), "Centre", "", {0.5f, 0.5f}, {}, {400, 400});
    });
    struct Case {
        Vec2 at;
        const char* hit;
    };
    const Case cases[] = {
        {{10, 1070}, "Child"},   // a child is drawn over its parent; no touch for Ghost or Hidden
        {{60, 1020}, "Later"},   // a later sibling is drawn over an earlier one and its children
        {{120, 1000}, "Later"},  // ...and over the earlier one itself
        {{500, 700}, "Back"},
        {{960, 540}, "Dialog"},  // a canvas with a higher order is over the other
        {{1100, 540}, "Centre"},
        {{1800, 100}, nullptr},
    };
    for (const Case& c : cases) {
        SceneObject* hit = w.ui->hitTest(c.at);
        EXPECT_EQ(hit ? hit->name : "nothing", c.hit ? c.hit : "nothing")
            << c.at.x << "," << c.at.y;
    }
}

TEST(HitTest, AMaskHidesWhatLiesOutsideIt) {
    UiWorld w([](Scene& s) {
        Canvas& c = UiBuilder::canvas(s, "Hud");
        RectTransform& view = UiBuilder::element(s, c.object(), "View", {0, 0}, {}, {300, 300});
        view.object().add<RectMask>();
        UiBuilder::image(s, view.object(), "Page", "", {0, 0}, {250, 0}, {200, 200});
    });
    EXPECT_EQ(w.ui->hitTest({280, 1000})->name, "Page");
    EXPECT_EQ(w.ui->hitTest({350, 1000}), nullptr);
}

// Pressed on one element and released on another, nothing is clicked; the
// pressed element still hears the release.
TEST(HitTest, AClickNeedsPressAndReleaseOnTheSameElement) {
    struct Case {
        const char* name;
        const char* pressOn;
        std::vector<const char*> path;  // where the touch moves and is lifted
        std::vector<std::string> expect;
    };
    const std::vector<Case> cases = {
        {"same", "A", {"A"}, {"down A", "up A", "click A"}},
        {"other", "A", {"B"}, {"down A", "up A"}},
        {"outside", "A", {"none"}, {"down A", "up A"}},
        {"away and back", "A", {"B", "none", "A"}, {"down A", "up A", "click A"}},
        {"on its icon", "Icon", {"A"}, {"down A", "up A", "click A"}},
        {"off", "Off", {"Off"}, {"down Off", "up Off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        UiWorld w([&](Scene& s) {
            Canvas& hud = UiBuilder::canvas(s, "Hud");
            Button& a = UiBuilder::button(s, hud.object(), "A", "", {0, 0}, {100, 100}, {200, 100});
            a.object().add<HookLog>(log);
            UiBuilder::image(s, a.object(), "Icon", "", {0.5f, 0.5f}, {}, {50, 50});
            UiBuilder::button(s, hud.object(), "B", "", {0, 0}, {400, 100}, {200, 100})
                .object()
                .add<HookLog>(log);
            Button& off =
                UiBuilder::button(s, hud.object(), "Off", "", {0, 0}, {700, 100}, {200, 100});
            off.setInteractable(false);
            off.object().add<HookLog>(log);
        });
        auto at = [&](const char* n) {
            return std::string(n) == "none" ? Vec2{1800, 100} : w.centre(n);
        };
        w.press(at(c.pressOn));
        for (const char* step : c.path) {
            w.input->touchMove(1, at(step));
            w.frames(1);
        }
        w.release(at(c.path.back()));
        EXPECT_EQ(log, c.expect);
    }
}

TEST(HitTest, ALostTouchReleasesWithoutAClick) {
    std::vector<std::string> log;
    UiWorld w([&](Scene& s) {
        Canvas& hud = UiBuilder::canvas(s, "Hud");
        UiBuilder::button(s, hud.object(), "A", "", {0, 0}, {100, 100}, {200, 100})
            .object()
            .add<HookLog>(log);
    });
    w.press(w.centre("A"));
    w.input->focusLost();
    w.frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"down A", "lift A"}));
}

TEST(HitTest, ButtonClicksRunCallbacksAndPressedLooks) {
    std::vector<std::string> log;
    UiWorld w([&](Scene& s) {
        Canvas& hud = UiBuilder::canvas(s, "Hud");
        Button& b = UiBuilder::button(s, hud.object(), "A", "", {0, 0}, {100, 100}, {200, 100});
        b.onClick.push_back([&] { log.push_back("onClick"); });
        b.pressedLook = [&](bool down) { log.push_back(down ? "look down" : "look up"); };
    });
    w.press(w.centre("A"));
    w.release(w.centre("A"));
    EXPECT_EQ(log, (std::vector<std::string>{"look down", "look up", "onClick"}));
}

// A world button is a 2D collider: touched where no UI is, its object gets
// the pointer hooks and the click; UI over it keeps the touch for itself.
TEST(HitTest, TheUiBlocksWorldButtonsBehindIt) {
    std::vector<std::string> log;
    UiWorld w(
        [&](Scene& s) {
            SceneObject& shop = s.create("ShopButton");
            shop.transform().setPosition({0, 0, 0});
            shop.add<BoxCollider>().setSize({4, 2});
            shop.add<HookLog>(log);
            Canvas& hud = UiBuilder::canvas(s, "Hud");
            // Covers the left half of the collider (world x -2..0 is screen x 760..960).
            UiBuilder::image(s, hud.object(), "Panel", "", {0, 0}, {0, 0}, {900, 1080});
        },
        {1920, 1080}, true);
    // 100 pixels per world unit, the world origin at the screen centre.
    w.ui->screenToWorld = [](Vec2 s) -> std::optional<Vec2> {
        return Vec2{(s.x - 960) / 100, (540 - s.y) / 100};
    };
    w.frames(1);
    w.press({800, 540});  // on the panel
    w.release({800, 540});
    EXPECT_TRUE(log.empty());
    w.press({1100, 540});
    w.release({1120, 560});
    w.press({1100, 540});  // lifted off the collider: no click
    w.release({1300, 540});
    EXPECT_EQ(log, (std::vector<std::string>{"down ShopButton", "up ShopButton", "click ShopButton",
                                             "down ShopButton", "up ShopButton"}));
}

}  // namespace
