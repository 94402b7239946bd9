/*
 * Turns raw input from SDL, replayed scripts and injected events into the touches, named-control
 * presses and joystick position of one frame. Whatever the origin, events collect in pending_;
 * input() adds the scheduled ones that are due, applies them in order, then gives the pointers
 * their phases and hands them to the router. Named controls remember who holds them, so two
 * sources can hold one control and it is let go with the last. An event that would change the same
 * touch, control or joystick twice in a frame waits in pending_ for the next. Recording writes
 * events as they are applied, but sums up pointer moves and the stick once at the end of the
 * frame.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/ControlTarget.h"
#include "platform/input/PointerHooks.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Camera.h"

namespace pb {
namespace {

using K = InputEvent::Kind;
using Src = InputEvent::Source;

// Script times are written to a tenth of a millisecond; an event belongs to
// the first frame that is not earlier than it by more than this.
constexpr double kTimeSlack = 0.0005;

// An exact test with no dead zone: a stick at (0.001, 0) counts as held.
bool isZero(Vec2 v) {
    return v.x == 0 && v.y == 0;
}

// Slots in stickSources_, which are also the order of priority: the lowest slot that is not zero
// steers. A source other than the keyboard or gamepad shares slot 0.
int stickIndex(Src s) {
    switch (s) {
        case Src::Keyboard:
            return 1;
        case Src::Gamepad:
            return 2;
        default:
            return 0;
    }
}

ControlTarget* usable(ControlTarget* t) {
    return t && t->controlUsable() ? t : nullptr;
}

// The first usable control of that name in scene order; failing that, the
// control on the active object of that name.
ControlTarget* findControl(Scene& scene, std::string_view name, bool focusLoss = false) {
    // The name alone is not enough here: a control that takes no presses is passed over, so a
    // usable one of the same name further on still gets them. focusLoss narrows this search only.
    for (SceneObject* root : scene.roots())
        for (ControlTarget* t : root->getAllInChildren<ControlTarget>())
            if (t->controlName() == name && t->controlUsable() &&
                (!focusLoss || t->pressedOnFocusLoss()))
                return t;
    // Here the name is the scene object's, and the control on it may carry another controlName.
    if (SceneObject* o = scene.find(name))
        for (ControlTarget* t : o->getAll<ControlTarget>())
            if (usable(t)) return t;
    return nullptr;
}

// A control that was pressed hears its release even if it has stopped
// taking presses since (the pause disabled the fire button meanwhile).
ControlTarget* asTarget(const Ref<Component>& r) {
    return dynamic_cast<ControlTarget*>(r.get());
}

// Objects without a ControlTarget are pressed through pointer hooks, which want a pointer. This
// one carries the reserved control id and no position.
Pointer controlPointer() {
    Pointer p;
    p.id = Pointer::kControlId;
    return p;
}

}  // namespace

InputSystem::InputSystem() : InputSystem(Options{}) {}

// sdl_ is built from options_, so options_ has to stay declared before it in the class. The script
// is read in the body because playScriptFile needs the scheme's words from options_.
InputSystem::InputSystem(Options options)
    : options_(std::move(options)), sdl_(std::make_unique<SdlInput>(options_.controls.bindings)) {
    if (!options_.playScript.empty()) playScriptFile(options_.playScript);
    if (!options_.recordScript.empty()) startRecording(options_.recordScript);
}

InputSystem::~InputSystem() {
    stopRecording();
}

InputSystem* InputSystem::current() {
    return Engine::exists() ? Engine::current().system<InputSystem>() : nullptr;
}

// With no live engine the time is 0, so a script started then has its entries due at their own
// times on the engine's clock.
double InputSystem::now() const {
    return Engine::exists() ? Engine::current().clock().realTime() : 0.0;
}

// ---- screen -----------------------------------------------------------------

Vec2 InputSystem::screenSize() const {
    // Both sides must be positive for the override to count; (0, 0) or a single zero side falls
    // through to the renderer's size.
    if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
    // The renderer keeps the output size here; touches arrive in the same pixels.
    return Camera::screenSize();
}

void InputSystem::setScreenSize(Vec2 pixels) {
    screenOverride_ = pixels;
}

// Script positions may be fractions of the screen while device positions are pixels; the event's
// flag tells which. On an 800 x 600 screen the fraction (0.5, 0.25) becomes (400, 150).
Vec2 InputSystem::toPixels(const InputEvent& e) const {
    if (!e.fraction) return e.position;
    Vec2 s = screenSize();
    return {e.position.x * s.x, e.position.y * s.y};
}

Vec2 InputSystem::toFraction(Vec2 p) const {
    Vec2 s = screenSize();
    return {p.x / s.x, p.y / s.y};
}

// ---- state ------------------------------------------------------------------

const Pointer* InputSystem::touch(int id) const {
    for (const Pointer& p : touches_)
        if (p.id == id) return &p;
    return nullptr;
}

// An entry in held_ may have no target, since a press that found nothing on screen is kept too.
// The name therefore counts as held whether or not a control answered it.
bool InputSystem::controlHeld(std::string_view name) const {
    auto it = held_.find(name);
    return it != held_.end() && !it->second.holders.empty();
}

// Counts first holds only: a second source that joins a control already held adds nothing. input()
// clears the counts before it applies the frame's events.
int InputSystem::presses(std::string_view name) const {
    auto it = controlPresses_.find(name);
    return it == controlPresses_.end() ? 0 : it->second;
}

namespace {
int countOf(const std::map<int, int>& counts, int code) {
    auto it = counts.find(code);
    return it == counts.end() ? 0 : it->second;
}
}  // namespace

int InputSystem::keyPresses(std::string_view keyName) const {
    // The view need not end in a zero byte, which SDL's C function requires, hence the temporary
    // string. An unknown name counts as never pressed.
    SDL_Scancode code = SDL_GetScancodeFromName(std::string(keyName).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? 0 : countOf(devicePresses_.keys, code);
}

int InputSystem::gamepadButtonPresses(std::string_view name) const {
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    return b == SDL_CONTROLLER_BUTTON_INVALID ? 0 : countOf(devicePresses_.buttons, b);
}

bool InputSystem::keyHeld(std::string_view keyName) const {
    SDL_Scancode code = SDL_GetScancodeFromName(std::string(keyName).c_str());
    return code != SDL_SCANCODE_UNKNOWN && sdl_->keyHeld(code);
}

bool InputSystem::gamepadButtonHeld(std::string_view name) const {
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    return b != SDL_CONTROLLER_BUTTON_INVALID && sdl_->gamepadButtonHeld(b);
}

bool InputSystem::gamepadConnected() const {
    return sdl_->gamepadConnected();
}

KeyBindings& InputSystem::bindings() {
    return sdl_->bindings();
}

// ---- injection ----------------------------------------------------------------

void InputSystem::inject(InputEvent event) {
    pending_.push_back(std::move(event));
}

// Keeps timeline_ sorted by due time, which takeDue relies on. scheduleOrder_ breaks ties, so of
// two events due at 2.0 the one scheduled first is applied first.
void InputSystem::injectAfter(double delay, InputEvent event) {
    Scheduled s{now() + delay, scheduleOrder_++, std::move(event)};
    auto at = std::upper_bound(timeline_.begin(), timeline_.end(), s,
                               [](const Scheduled& a, const Scheduled& b) {
                                   return a.due < b.due || (a.due == b.due && a.order < b.order);
                               });
    timeline_.insert(at, std::move(s));
}

void InputSystem::touchDown(int id, Vec2 p) {
    inject(InputEvent::pointer(K::PointerDown, id, p));
}

void InputSystem::touchMove(int id, Vec2 p) {
    inject(InputEvent::pointer(K::PointerMove, id, p));
}

void InputSystem::touchUp(int id, Vec2 p) {
    inject(InputEvent::pointer(K::PointerUp, id, p));
}

// With a hold of 0 both events reach the same frame, and processPending moves the up to the frame
// after.
void InputSystem::tap(Vec2 p, double hold, int id) {
    touchDown(id, p);
    injectAfter(hold, InputEvent::pointer(K::PointerUp, id, p));
}

void InputSystem::press(std::string c) {
    inject(InputEvent::controlEvent(K::ControlPress, std::move(c)));
}

void InputSystem::release(std::string c) {
    inject(InputEvent::controlEvent(K::ControlRelease, std::move(c)));
}

void InputSystem::click(std::string c) {
    press(c);
    release(std::move(c));
}

void InputSystem::setStick(Vec2 v) {
    inject(InputEvent::stick(v));
}

void InputSystem::focusLost() {
    inject(InputEvent::focusLost());
}

// Only translates the event into pending_; nothing changes until the next input(). The screen size
// is passed on each time because it may have changed since the last event.
void InputSystem::handleSdlEvent(const SDL_Event& event) {
    sdl_->setFallbackScreen(screenSize());
    sdl_->translate(event, pending_);
}

// ---- scripts ------------------------------------------------------------------

void InputSystem::playScript(const InputScript& script) {
    // Entry times count from now(), and the entries merge into whatever is already on the
    // timeline, so scripts can overlap.
    for (const auto& e : script.entries())
        injectAfter(e.time, e.event);
}

bool InputSystem::playScriptFile(const std::string& path) {
    std::string error;
    auto script = InputScript::loadFile(path, &error, options_.controls.scriptWords);
    // A script that fails to load schedules nothing, not even the lines before the bad one.
    if (!script) {
        Log::error(error);
        return false;
    }
    playScript(*script);
    return true;
}

bool InputSystem::startRecording(const std::string& path) {
    // The running recording is closed first, even if the new file then cannot be opened.
    stopRecording();
    auto out = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*out) {
        Log::error("Could not write the input recording " + path);
        return false;
    }
    *out << "# Parabus input, recorded while playing (times in seconds, positions as screen "
            "fractions)\n";
    record_ = std::move(out);
    recordStart_ = now();
    // The present stick and touch positions are the baseline, so recordFrameEnd writes only what
    // changes from here on.
    recordedStick_ = stick_;
    for (auto& ps : pointers_)
        ps.recordedPosition = ps.pointer.position;
    return true;
}

void InputSystem::stopRecording() {
    if (!record_) return;
    // Dropping the stream also closes the file. record_ being null is what marks that nothing is
    // recorded.
    record_->flush();
    record_.reset();
}

void InputSystem::record(const InputEvent& e) {
    if (!record_) return;
    InputEvent copy = e;
    if (copy.kind == K::PointerDown || copy.kind == K::PointerMove || copy.kind == K::PointerUp) {
        // A mouse dragged far off the window is written at the farthest place
        // a script may name, so the recording always reads back.
        Vec2 f = toFraction(toPixels(e));
        constexpr auto lo = static_cast<float>(InputScript::kMinFraction);
        constexpr auto hi = static_cast<float>(InputScript::kMaxFraction);
        // At 800 pixels wide, a mouse at x = 2400 gives 3.0 and is written as 2. Infinity or NaN,
        // as from dividing by a screen size of 0, becomes 0, because clamp would let NaN through.
        auto place = [&](float v) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.f; };
        copy.position = {place(f.x), place(f.y)};
        copy.fraction = true;
    }
    *record_ << InputScript::formatLine(frameTime_ - recordStart_, copy) << '\n';
}

// Writes at most one move per touch and one stick line a frame, however many events came in.
// Touches that ended are skipped, since their up line already holds the last position.
void InputSystem::recordFrameEnd() {
    if (!record_) return;
    for (auto& ps : pointers_) {
        if (ps.pointer.ended() || ps.pointer.position == ps.recordedPosition) continue;
        ps.recordedPosition = ps.pointer.position;
        record(InputEvent::pointer(K::PointerMove, ps.pointer.id, ps.pointer.position));
    }
    if (!(stick_ == recordedStick_)) {
        recordedStick_ = stick_;
        record(InputEvent::stick(stick_));
    }
}

// ---- the frame ----------------------------------------------------------------

void InputSystem::input(Engine& engine) {
    // One time for the whole frame: it decides which scheduled events are due and stamps each
    // recorded line, so everything recorded in a frame shares a time.
    frameTime_ = now();
    // Touches that ended last frame go only now, so an ended touch is visible for exactly one
    // frame. It must happen before new events, which may press the same id again.
    std::erase_if(pointers_, [](const PointerState& ps) { return ps.pointer.ended(); });
    // Taken before the events are applied, so that deltas and the choice between Moved and
    // Stationary cover exactly this frame.
    for (auto& ps : pointers_)
        ps.previous = ps.pointer.position;

    controlPresses_.clear();
    if (options_.readDevice) readDevice(engine);
    // Taken after the device is read, so this frame's presses are included. Unlike
    // controlPresses_, these counts do not wait when processPending defers an event.
    devicePresses_ = sdl_->takePresses();
    // Due script events join behind the device events just read, and both are applied in one pass.
    takeDue();
    processPending(engine);

    // A stick held while no joystick could take it (a paused battle, a scene
    // being built) reaches the joystick as soon as there is one.
    // A joystick switched off meanwhile has let go by itself (and is pressed
    // again when it comes back).
    if (stickTarget_ && !usable(asTarget(stickTarget_))) stickTarget_.reset();
    if (!isZero(stick_) && !stickTarget_) {
        if (ControlTarget* t = findControl(engine.scene(), options_.controls.stickControl)) {
            stickTarget_ = dynamic_cast<Component*>(t);
            t->controlPressed();
            t->controlAxis(stick_);
        }
    }

    // touches_ is a copy for readers. It keeps the phase Began for the whole frame, although the
    // loop at the end already moves the working pointers on to Stationary.
    touches_.clear();
    for (auto& ps : pointers_) {
        Pointer& p = ps.pointer;
        if (p.phase != Pointer::Phase::Began && p.phase != Pointer::Phase::Ended) {
            p.phase =
                p.position == ps.previous ? Pointer::Phase::Stationary : Pointer::Phase::Moved;
        }
        // A new touch has no previous frame, so its delta runs from the press: down at (100, 200)
        // and moved to (110, 200) in the same frame gives (10, 0).
        p.delta = p.phase == Pointer::Phase::Began ? p.position - p.pressPosition
                                                   : p.position - ps.previous;
        touches_.push_back(p);
    }
    routePointers(engine);
    recordFrameEnd();
    // Next frame a touch that began is held, unless something ends it.
    for (auto& ps : pointers_)
        if (ps.pointer.began()) ps.pointer.phase = Pointer::Phase::Stationary;
}

void InputSystem::readDevice(Engine& engine) {
    // Without SDL's video there is no window to read. This is asked every frame, so reading starts
    // once the video is up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!gamepadInit_) {
        // Set before the attempt, so a failing controller subsystem is not tried again every
        // frame.
        gamepadInit_ = true;
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    sdl_->setFallbackScreen(screenSize());
    SDL_Event e;
    while (SDL_PollEvent(&e))
        sdl_->translate(e, pending_);
    if (sdl_->quitRequested()) engine.requestQuit();
    if (sdl_->takeBackgrounded()) engine.suspend();
}

void InputSystem::takeDue() {
    // A frame at 1.9998 s already takes an event due at 2.0, as the limit is 2.0003. Without the
    // slack, rounding in a recorded time could push an event one frame late.
    double limit = frameTime_ + kTimeSlack;
    size_t n = 0;
    // The timeline is sorted, so the due events are a prefix and the count can stop at the first
    // later one.
    while (n < timeline_.size() && timeline_[n].due <= limit)
        ++n;
    for (size_t i = 0; i < n; ++i)
        pending_.push_back(std::move(timeline_[i].event));
    timeline_.erase(timeline_.begin(), timeline_.begin() + static_cast<long>(n));
}

// Names the thing an event acts on; events with the same key keep their order and change it once a
// frame. The first letter keeps the groups apart: pointer 1 is "p1", a control called "1" is "c1".
std::string InputSystem::deferKey(const InputEvent& e) const {
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            return "p" + std::to_string(e.pointerId);
        case K::ControlPress:
        case K::ControlRelease:
            return "c" + e.control;
        case K::StickAxis:
            return "s";
        // An empty key means the event is never held back: a focus loss and the wheel act at once.
        case K::FocusLost:
        case K::Wheel:
            break;
    }
    return {};
}

// Says whether applying the event now would start or end something. It reads the current state, so
// it must be asked just before apply, not for the whole queue in advance.
bool InputSystem::isTransition(const InputEvent& e) const {
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerUp:
            return true;
        // Only the first hold and the last release change what the game sees.
        case K::ControlPress:
            return !controlHeld(e.control);
        case K::ControlRelease: {
            auto it = held_.find(e.control);
            if (it == held_.end()) return false;
            const auto& h = it->second.holders;
            return h.size() == 1 && h.count({e.source, e.sourceDetail});
        }
        case K::StickAxis: {
            // Works out the stick as effectiveStick would after this event. With the keyboard at
            // (1, 0), a gamepad returning to zero changes nothing; only going between zero and not
            // zero counts, so steering is never delayed.
            Vec2 s[3] = {stickSources_[0], stickSources_[1], stickSources_[2]};
            s[stickIndex(e.source)] = e.axis;
            Vec2 eff;
            for (Vec2 v : s)
                if (!isZero(v)) {
                    eff = v;
                    break;
                }
            return isZero(eff) != isZero(stick_);
        }
        default:
            return false;
    }
}

// Each touch and each control changes state at most once a frame: a press and
// its release in the same frame (a fast tap, a scripted click) are split over
// two frames, so every component sees the press.
void InputSystem::processPending(Engine& engine) {
    std::vector<InputEvent> queue;
    // Swapping leaves pending_ empty, so events that hooks inject during apply land there and wait
    // for the next frame instead of growing this queue.
    queue.swap(pending_);
    std::set<std::string> transitioned, deferred;
    std::vector<InputEvent> keep;
    for (size_t i = 0; i < queue.size(); ++i) {
        InputEvent e = queue[i];
        std::string key = deferKey(e);
        // Once one event of a key waits, the later ones wait too, even mere moves. For down, up,
        // down on one touch, the frames get one event each, in order.
        if (!key.empty() && deferred.count(key)) {
            keep.push_back(std::move(e));
            continue;
        }
        bool transition = isTransition(e);
        if (transition && transitioned.count(key)) {
            deferred.insert(key);
            keep.push_back(std::move(e));
            continue;
        }
        std::vector<InputEvent> expansion;
        apply(engine, e, expansion);
        if (transition) transitioned.insert(key);
        // Follow-up events go directly behind their cause and pass through the same checks. The
        // pause release after a focus loss is therefore deferred by a frame, like any quick click.
        queue.insert(queue.begin() + static_cast<long>(i) + 1, expansion.begin(), expansion.end());
    }
    // Whatever hooks injected while we ran goes after what had to wait.
    keep.insert(keep.end(), pending_.begin(), pending_.end());
    // The deferred events lead the next frame's queue, because that frame's device and script
    // events are appended behind them.
    pending_ = std::move(keep);
}

void InputSystem::apply(Engine& engine, const InputEvent& e, std::vector<InputEvent>& expansion) {
    // Ended pointers are ignored, as they stay in the list until the next frame.
    auto find = [&](int id) -> PointerState* {
        for (auto& ps : pointers_)
            if (ps.pointer.id == id && !ps.pointer.ended()) return &ps;
        return nullptr;
    };
    switch (e.kind) {
        case K::PointerDown: {
            // A second down for a touch that is already down is dropped and not recorded.
            if (find(e.pointerId)) break;
            PointerState ps;
            ps.pointer.id = e.pointerId;
            ps.pointer.phase = Pointer::Phase::Began;
            ps.pointer.position = ps.pointer.pressPosition = ps.previous = toPixels(e);
            ps.recordedPosition = ps.pointer.position;
            pointers_.push_back(ps);
            record(e);
            break;
        }
        case K::PointerMove:
            if (PointerState* ps = find(e.pointerId)) ps->pointer.position = toPixels(e);
            break;
        case K::PointerUp:
            if (PointerState* ps = find(e.pointerId)) {
                ps->pointer.position = toPixels(e);
                ps->pointer.phase = Pointer::Phase::Ended;
                ps->pointer.canceled = e.canceled;
                ps->recordedPosition = ps->pointer.position;
                // A cancel comes from a recorded focus loss, which replays it.
                if (!e.canceled) record(e);
            }
            break;
        case K::ControlPress:
            pressControl(engine, e);
            // The pause press made by a focus loss is not written: the recorded focus line makes
            // it again on replay.
            if (e.source != Src::Focus) record(e);
            break;
        case K::ControlRelease:
            releaseControl(e);
            if (e.source != Src::Focus) record(e);
            break;
        case K::StickAxis:
            setStickSource(engine, e.source, e.axis);
            break;
        case K::Wheel:
            record(e);
            if (PointerRouter* router = engine.system<PointerRouter>())
                router->wheel(toPixels(e), e.axis);
            break;
        case K::FocusLost: {
            record(e);
            // Nothing held survives: the releases of keys and fingers may
            // never come once another window has the focus.
            for (auto& ps : pointers_) {
                if (ps.pointer.ended()) continue;
                InputEvent up =
                    InputEvent::pointer(K::PointerUp, ps.pointer.id, ps.pointer.position);
                up.canceled = true;
                expansion.push_back(up);
            }
            // The map is emptied before the callbacks run, so controlHeld already says no while
            // controls hear their release. The clear is needed because a moved-from map may still
            // hold something.
            auto held = std::move(held_);
            held_.clear();
            for (auto& [name, h] : held) {
                if (ControlTarget* t = asTarget(h.target)) {
                    t->controlReleased();
                } else if (SceneObject* o = h.object.get()) {
                    // Only the up hook runs here, without releasedAsButton, so losing focus does
                    // not count as a click on the object.
                    PointerHooks::up(*o, controlPointer());
                }
            }
            // All sources are zeroed first; otherwise the call below, which sets only the script's
            // slot, would fall back to a key or gamepad still steering.
            for (int i = 0; i < 3; ++i)
                stickSources_[i] = {};
            setStickSource(engine, Src::Script, {});
            sdl_->releaseAll();
            const std::string& pause = options_.controls.pauseControl;
            if (!pause.empty()) {
                expansion.push_back(InputEvent::controlEvent(K::ControlPress, pause, Src::Focus));
                expansion.push_back(InputEvent::controlEvent(K::ControlRelease, pause, Src::Focus));
            }
            break;
        }
    }
}

// Adds the source to the control's holders and presses it only for the first one. The detail tells
// apart holders from one source, so each has its own entry.
void InputSystem::pressControl(Engine& engine, const InputEvent& e) {
    HeldControl& h = held_[e.control];
    bool already = !h.holders.empty();
    h.holders.insert({e.source, e.sourceDetail});
    if (already) return;
    ++controlPresses_[e.control];
    if (ControlTarget* t = findControl(engine.scene(), e.control, e.source == Src::Focus)) {
        // The target found now is remembered, so the release goes to the same control even if the
        // name would find another by then.
        h.target = dynamic_cast<Component*>(t);
        t->controlPressed();
    } else if (SceneObject* o = engine.scene().find(e.control)) {
        h.object = o;
        PointerHooks::down(*o, controlPointer());
    } else if (e.source == Src::Script) {
        Log::error("Input: nothing to press named " + e.control);
    }
}

void InputSystem::releaseControl(const InputEvent& e) {
    auto it = held_.find(e.control);
    if (it == held_.end()) return;
    HeldControl& h = it->second;
    // If a key and a gamepad button both hold "jump", letting go of the key leaves one holder and
    // the control stays down.
    h.holders.erase({e.source, e.sourceDetail});
    if (!h.holders.empty()) return;
    // The entry leaves held_ before the callbacks, so code they run sees the control as up.
    HeldControl done = std::move(h);
    held_.erase(it);
    if (ControlTarget* t = asTarget(done.target)) {
        t->controlReleased();
    } else if (SceneObject* o = done.object.get()) {
        PointerHooks::up(*o, controlPointer());
        // A click counts only if the object is still active after the up hook.
        if (o->activeInHierarchy()) PointerHooks::releasedAsButton(*o);
    }
}

// Sources are not added together: the first that is not zero, in the order script, keyboard,
// gamepad, wins outright.
Vec2 InputSystem::effectiveStick() const {
    for (Vec2 v : stickSources_)
        if (!isZero(v)) return v;
    return {};
}

void InputSystem::setStickSource(Engine& engine, Src source, Vec2 value) {
    // Scripts are checked when read; this keeps a test's or a tool's NaN
    // from ever reaching the physics through the joystick.
    auto axis = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f; };
    value = {axis(value.x), axis(value.y)};
    stickSources_[stickIndex(source)] = value;
    Vec2 old = stick_;
    stick_ = effectiveStick();
    // The joystick hears only of changes in the winning value; a change in a source that is
    // overruled is stored but not sent.
    if (!(stick_ == old)) driveStick(engine);
}

// Treats the on-screen joystick like a held control: pressed when the stick leaves zero, given
// each new value, and released at zero.
void InputSystem::driveStick(Engine& engine) {
    ControlTarget* t = asTarget(stickTarget_);
    if (isZero(stick_)) {
        if (t) {
            // The axis returns to zero before the release, so the joystick is centred when it
            // hears that it was let go.
            t->controlAxis({});
            t->controlReleased();
        }
        stickTarget_.reset();
        return;
    }
    if (!t) {
        t = findControl(engine.scene(), options_.controls.stickControl);
        // With no joystick to take it, stick_ still keeps the value, and input() looks for one
        // again every frame.
        if (!t) return;
        stickTarget_ = dynamic_cast<Component*>(t);
        t->controlPressed();
    }
    t->controlAxis(stick_);
}

// The router decides at the press whether it takes a touch. One it declined is not offered again,
// even if it later moves over something that would want it.
void InputSystem::routePointers(Engine& engine) {
    PointerRouter* router = engine.system<PointerRouter>();
    for (auto& ps : pointers_) {
        Pointer p = ps.pointer;
        p.delta = p.phase == Pointer::Phase::Began ? p.position - p.pressPosition
                                                   : p.position - ps.previous;
        if (p.began()) {
            ps.owned = router && router->pointerBegan(p);
        } else if (ps.owned && router) {
            if (p.ended())
                router->pointerEnded(p);
            else
                router->pointerHeld(p);
        }
    }
}

void InputSystem::suspend(Engine&) {
    // Pushes buffered lines out to the file, as the process may be ended while it is suspended.
    if (record_) record_->flush();
}

// Forgets holds without calling any release. stick_ and its sources are kept, which is why the
// next input() finds no target and presses the new scene's joystick.
void InputSystem::sceneLoaded(Engine&) {
    // The old scene's controls are gone; keys still held press the new
    // scene's controls when pressed again, the stick at once.
    held_.clear();
    stickTarget_.reset();
}

}  // namespace pb
