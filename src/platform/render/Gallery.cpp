/*
 * Builds a scene that shows the atlas's art and the layouts page by page. pagesOf splits the
 * content into pages, and buildGallery creates the camera, the header and the chosen page: either
 * a grid of sprites with animated samples below it, or one assembled layout with the camera fitted
 * to it. Turning a page loads the scene again, so the page to show is carried between builds in
 * GalleryController::requestedPage.
 */
#include "platform/render/Gallery.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/DebugText.h"
#include "platform/render/GalleryController.h"
#include "platform/render/Layout.h"
#include "platform/render/Particles.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

namespace {

// Ten columns of 1.6 by four rows of 1.85 make a grid 16 wide and 7.4 high, which leaves room for
// the header above and the samples below.
constexpr int kColumns = 10;
constexpr int kRows = 4;
constexpr float kCellW = 1.6f;
constexpr float kCellH = 1.85f;
constexpr float kBox = 1.4f;  // the largest a picture is shown in a cell
const Color kBackground = Color::hex("#33415e");

struct Page {
    std::string title;
    std::vector<const Sprite*> sprites;
    std::string layout;
};

// Art pages come first, then one page per layout. The pages point at the atlas's own sprites, so
// they must not outlive it.
std::vector<Page> pagesOf(const Atlas* atlas) {
    std::vector<Page> pages;
    if (atlas) {
        std::string family;
        int part = 1;
        for (const Sprite* s : atlas->art()) {
            // A name without a slash is a family of its own: find returns npos and substr keeps
            // the whole name.
            std::string f = s->name.substr(0, s->name.find('/'));
            if (f != family || pages.back().sprites.size() >= kColumns * kRows) {
                // 95 sprites of one family fill pages of 40, 40 and 15, titled with the bare name,
                // then "part 2" and "part 3". The art has to come grouped: a family that returns
                // after another one opens a new page and counts from part 1 again.
                part = f == family ? part + 1 : 1;
                family = f;
                pages.push_back({f + (part > 1 ? ", part " + std::to_string(part) : ""), {}, {}});
            }
            pages.back().sprites.push_back(s);
        }
    }
    for (const std::string& name : Layout::available()) {
        auto l = Layout::named(name);
        // Layouts meant for the screen are left out, as are names for which no layout is returned.
        if (l && !l->forScreen()) pages.push_back({"layout " + name, {}, name});
    }
    // The list is never empty, which buildGallery relies on when it clamps the page index to count
    // - 1.
    if (pages.empty()) pages.push_back({"no art found", {}, {}});
    return pages;
}

SceneObject& label(Scene& scene, SceneObject* parent, Vec2 at, const std::string& text,
                   float height, Color color) {
    SceneObject& o = scene.create("Label", parent);
    o.transform().setLocalPosition({at.x, at.y, 0});
    auto& t = o.add<DebugText>(text, height, color);
    t.setSortingLayer(SortingLayers::frontmostUnderUi());
    // One above the pivot dots' 1000 in the same layer, so that text is drawn over them.
    t.setOrderInLayer(1001);
    return o;
}

SceneObject& patch(Scene& scene, SceneObject* parent, Vec2 at, Vec2 size, Color color,
                   const std::string& layer, int order) {
    SceneObject& o = scene.create("Patch", parent);
    o.transform().setLocalPosition({at.x, at.y, 0});
    auto& sr = o.add<SpriteRenderer>("builtin/white", color);
    sr.drawMode = SpriteRenderer::DrawMode::Sliced;
    sr.size = size;
    sr.setSortingLayer(layer);
    sr.setOrderInLayer(order);
    return o;
}

void spriteCell(Scene& scene, SceneObject* grid, const Sprite& s, Vec2 centre) {
    // The patch is 0.1 smaller than the cell each way, which leaves a gap between neighbours, and
    // its low order puts it behind the picture.
    patch(scene, grid, centre, {kCellW - 0.1f, kCellH - 0.1f}, Color{1, 1, 1, 0.07f},
          SortingLayers::backmost(), -1000);
    Vec2 size = s.worldSize();
    // Only shrinks: 2.8 by 0.7 gets k 0.5 from its width, while anything within 1.4 by 1.4 keeps
    // 1. A side of zero length counts as fitting.
    float k = std::min({1.f, size.x > 0 ? kBox / size.x : 1.f, size.y > 0 ? kBox / size.y : 1.f});
    Vec2 boxCentre{centre.x, centre.y + 0.15f};
    // The object sits on the pivot; the picture's middle goes to the box's middle.
    Vec2 pivotOffset{(0.5f - s.pivot.x) * size.x * k, (0.5f - s.pivot.y) * size.y * k};
    SceneObject& o = scene.create(s.name, grid);
    // A picture 1 by 1 with its pivot at the bottom middle has an offset of (0, 0.5), so its
    // object is placed half a unit below the box's middle.
    o.transform().setLocalPosition({boxCentre.x - pivotOffset.x, boxCentre.y - pivotOffset.y, 0});
    o.transform().setLocalScale({k, k, 1});
    o.add<SpriteRenderer>(s.name);
    SceneObject& pivot = scene.create("Pivot", &o);
    // Undoes the parent's scale, so the dot has the same size on every picture however much that
    // is shrunk.
    pivot.transform().setLocalScale({1 / k, 1 / k, 1});
    auto& dot = pivot.add<SpriteRenderer>("builtin/dot", Color::hex("#ff3355"));
    dot.drawMode = SpriteRenderer::DrawMode::Sliced;
    dot.size = {0.09f, 0.09f};
    dot.setSortingLayer(SortingLayers::frontmostUnderUi());
    dot.setOrderInLayer(1000);

    // Without a slash npos + 1 wraps to 0 and the whole name is kept.
    std::string shortName = s.name.substr(s.name.find('/') + 1);
    if (s.standIn) shortName += " (missing)";
    // k 0.5 gives " x50%"; the percentage is cut off, not rounded, and the leading space is
    // dropped when the label is made. The limit of 0.999 keeps pictures shown at practically full
    // size without a note.
    std::string scaleNote =
        k < 0.999f ? " x" + std::to_string(static_cast<int>(k * 100)) + "%" : "";
    label(scene, grid, {centre.x, centre.y - 0.62f}, shortName, 0.13f,
          s.standIn ? Color::magenta() : Color::white());
    if (!scaleNote.empty())
        label(scene, grid, {centre.x, centre.y - 0.76f}, scaleNote.substr(1), 0.1f,
              Color{1, 1, 1, 0.5f});
}

void samples(Scene& scene, SceneObject* root) {
    using P = AnimationClip::Property;
    // The lowest row of cells is centred at -2.1 and its patches end near -2.98, so samples around
    // -4 stay clear of the grid.
    const float y = -4.0f;

    // Animator: a box that bobs, and on the bob's last frame asks (by an event)
    // for a turn, which a trigger transition plays once before going back.
    {
        auto bob = std::make_shared<AnimationClip>("bob", 1.2f, true);
        // The keys hold the position itself, not an offset from it, so they have to include y.
        // First and last key are equal, which lets the loop close without a jump.
        bob->curve("", P::PositionY, {{0, y}, {0.6f, y + 0.35f}, {1.2f, y}},
                   AnimationClip::Interpolation::Smooth);
        bob->curve("", P::ColorG, {{0, 0.8f}, {0.6f, 0.4f}, {1.2f, 0.8f}});
        bob->event(1.1f, "Turn");
        auto turn = std::make_shared<AnimationClip>("turn", 0.6f);
        turn->curve("", P::RotationZ, {{0, 0}, {0.6f, 360}});
        // The bob is still on its way down when the event comes at 1.1 s; this single key keeps
        // the box at y during the turn.
        turn->curve("", P::PositionY, {{0, y}});
        auto c = std::make_shared<AnimatorController>();
        c->trigger("Turn");
        c->state("Bob", bob);
        c->state("Turn", turn);
        c->fromAnyState("Turn").whenTrigger("Turn");
        c->transition("Turn", "Bob").afterExitTime(1);
        SceneObject& o = scene.create("AnimatorSample", root);
        o.transform().setLocalPosition({-6, y, 0});
        auto& sr = o.add<SpriteRenderer>("builtin/white", Color::hex("#ffc928"));
        sr.drawMode = SpriteRenderer::DrawMode::Sliced;
        sr.size = {0.6f, 0.6f};
        auto& anim = o.add<Animator>(c);
        Animator* self = &anim;
        // The event's name is used as the trigger's name, so "Turn" must be spelled the same in
        // the clip's event, the trigger and the transition. The callback is stored in the very
        // animator that self points to.
        anim.onEvent = [self](const AnimationClip::Event& e) { self->setTrigger(e.name); };
        label(scene, root, {-6, y - 0.55f}, "Animator: bob, event, trigger", 0.13f, Color::white());
    }
    // ClipPlayer: a looping clip of scale and alpha.
    {
        auto pulse = std::make_shared<AnimationClip>("pulse", 1.0f, true);
        // Width and height change in opposite directions, 1.6 against 0.7 at the middle, so the
        // dot flattens instead of merely growing.
        pulse->curve("", P::ScaleX, {{0, 1}, {0.5f, 1.6f}, {1, 1}});
        pulse->curve("", P::ScaleY, {{0, 1}, {0.5f, 0.7f}, {1, 1}});
        pulse->curve("", P::Alpha, {{0, 1}, {0.5f, 0.4f}, {1, 1}});
        SceneObject& o = scene.create("ClipSample", root);
        o.transform().setLocalPosition({-2, y, 0});
        auto& sr = o.add<SpriteRenderer>("builtin/dot", Color::hex("#35e0ff"));
        sr.drawMode = SpriteRenderer::DrawMode::Sliced;
        sr.size = {0.7f, 0.7f};
        o.add<ClipPlayer>().addClip(pulse);
        label(scene, root, {-2, y - 0.55f}, "ClipPlayer: pulse", 0.13f, Color::white());
    }
    // Particles from a cone with gravity and a colour over their life.
    {
        ParticleSettings s;
        s.rateOverTime = 60;
        s.startLifetime = {0.8f, 1.4f};
        s.startSpeed = {2.5f, 3.5f};
        s.startSize = {0.08f, 0.18f};
        s.angle = 20;
        s.radius = 0.05f;
        // At the top speed of 3.5 a particle rises at most 3.5 * 3.5 / 12, about 1 unit, and falls
        // back before it reaches the grid.
        s.gravity = {0, -6};
        s.startColor = {Color::hex("#ffb703"), Color::hex("#ff5a1f")};
        s.colorOverLifetime.keys = {{0, Color::white()}, {1, Color::white().withAlpha(0)}};
        s.space = ParticleSettings::Space::World;
        SceneObject& o = scene.create("FountainSample", root);
        o.transform().setLocalPosition({2, y - 0.3f, 0});
        o.add<Particles>(s);
        label(scene, root, {2, y - 0.55f}, "Particles: cone, gravity", 0.13f, Color::white());
    }
    // Bursts from a circle edge, with size over their life.
    {
        ParticleSettings s;
        // No steady flow: the particles come from the burst alone. Their life of 1.2 s is shorter
        // than the duration of 1.5 s.
        s.rateOverTime = 0;
        s.duration = 1.5f;
        s.bursts = {{0, 24, 24, 1, 0}};
        s.shape = ParticleSettings::Shape::Circle;
        s.fromEdge = true;
        s.radius = 0.1f;
        s.startLifetime = 1.2f;
        s.startSpeed = 1.2f;
        s.startSize = 0.2f;
        s.startColor = {Color::hex("#35e0ff"), Color::hex("#f3e3c3")};
        s.sizeOverLifetime.keys = {{0, 1}, {1, 0}};
        s.blend = Renderer::Blend::Additive;
        SceneObject& o = scene.create("BurstSample", root);
        o.transform().setLocalPosition({6, y + 0.1f, 0});
        o.add<Particles>(s);
        label(scene, root, {6, y - 0.55f}, "Particles: bursts", 0.13f, Color::white());
    }
}

// Frames the camera on everything the layout draws.
void frameLayout(SceneObject& root, Camera& cam, SceneObject& header) {
    // The bounds start inside out, so the first corner replaces them all. If no sprite was found
    // they stay that way, and the camera and header are left as they were.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (SpriteRenderer* sr : root.getAllInChildren<SpriteRenderer>()) {
        const Sprite* s = sr->sprite();
        if (!s) continue;
        Vec2 size = s->worldSize();
        float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y;
        const Vec2 corners[4] = {
            {x0, y0}, {x0 + size.x, y0}, {x0, y0 + size.y}, {x0 + size.x, y0 + size.y}};
        // All four corners go through the transform, because on a rotated object any of them can
        // be the outermost.
        for (Vec2 c : corners) {
            Vec2 w = sr->transform().toWorld2D(c);
            minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
            minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
        }
    }
    if (minX > maxX) return;
    Vec2 centre{(minX + maxX) / 2, (minY + maxY) / 2};
    // The width is turned into the height a 16:9 view needs for it, then 12% is added as a margin.
    // 32 wide and 10 high gives max(5, 9) * 1.12, about 10.1.
    float half = std::max((maxY - minY) / 2, (maxX - minX) / 2 / (16.f / 9.f)) * 1.12f;
    cam.halfHeight = std::max(half, 1.f);
    cam.transform().setPosition({centre.x, centre.y, -10});
    // The header was laid out for a half height of 5, 0.15 below the top edge. Scaling the gap and
    // the text by k keeps both the same on screen: a half height of 10 gives k 2 and a gap of 0.3.
    float k = cam.halfHeight / 5;
    header.transform().setPosition({centre.x, centre.y + cam.halfHeight - 0.15f * k, 0});
    header.transform().setLocalScale({k, k, 1});
}

}  // namespace

int galleryPageCount(Engine& engine) {
    // Without a render system there is no atlas, and only the layouts are counted, or the single
    // "no art found" page.
    auto* rs = engine.system<RenderSystem>();
    return static_cast<int>(pagesOf(rs ? &rs->atlas() : nullptr).size());
}

void buildGallery(Scene& scene, int pageIndex) {
    auto* rs = scene.engine().system<RenderSystem>();
    if (!rs) Log::error("The gallery needs the render system for the atlas");
    const Atlas* atlas = rs ? &rs->atlas() : nullptr;
    std::vector<Page> pages = pagesOf(atlas);
    int count = static_cast<int>(pages.size());
    // The requested page comes from outside and may lie past the end, for instance when the
    // environment variable names a page that does not exist.
    pageIndex = std::clamp(pageIndex, 0, count - 1);
    const Page& page = pages[pageIndex];

    SceneObject& root = scene.create("Gallery");
    SceneObject& camObj = scene.create("Main Camera");
    camObj.tag = std::string(Camera::kMainTag);
    camObj.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObj.add<Camera>();
    cam.background = kBackground;
    auto& ctl = root.add<GalleryController>();
    // The controller needs both values to wrap around at the ends; with its default count of 1
    // every turn would lead to the first page.
    ctl.page = pageIndex;
    ctl.pageCount = count;

    std::string title = "Gallery " + std::to_string(pageIndex + 1) + "/" + std::to_string(count) +
                        ": " + page.title;
    if (!page.sprites.empty()) title += " (" + std::to_string(page.sprites.size()) + ")";
    title += "    Left/Right: pages";
    // Has no parent, so frameLayout can place it in world units apart from the layout being
    // measured.
    SceneObject& header = label(scene, nullptr, {0, 4.85f}, title, 0.24f, Color::white());

    if (!page.layout.empty()) {
        if (auto l = Layout::named(page.layout)) {
            SceneObject& built = l->build(scene, &root);
            frameLayout(built, cam, header);
        }
        // Layout pages end here, without grid or samples.
        return;
    }
    SceneObject& grid = scene.create("Grid", &root);
    for (size_t i = 0; i < page.sprites.size(); ++i) {
        int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // Columns are centred on x = 0, from -7.2 to 7.2; the rows lie at 3.45, 1.6, -0.25 and
        // -2.1.
        Vec2 centre{(col - (kColumns - 1) / 2.f) * kCellW, 3.45f - row * kCellH};
        spriteCell(scene, &grid, *page.sprites[i], centre);
    }
    samples(scene, &root);
}

void registerGalleryScene(Engine& engine) {
    // The variable counts pages from 1, so "3" asks for index 2. Text that is no number reads as 0
    // and ends up at the first page; an unset or empty variable changes nothing.
    if (const char* p = std::getenv("PARABUS_GALLERY_PAGE"); p && *p)
        GalleryController::requestedPage = std::max(std::atoi(p) - 1, 0);
    // requestedPage is read at each build, not at registration, which is how the controller's page
    // turns take effect.
    engine.scenes().add(
        "Gallery", [](Scene& scene) { buildGallery(scene, GalleryController::requestedPage); });
}

}  // namespace pb
