#include "app/Game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "abilities/EnergyState.h"
#include "app/BattleState.h"
#include "app/Pilot.h"
#include "content/AdSettings.h"
#include "content/Content.h"
#include "content/Controls.h"
#include "content/PhysicsLayers.h"
#include "levels/ContinueButton.h"
#include "levels/DeathmatchLevelController.h"
#include "levels/RCONTROL.h"
#include "levels/SecondChanceButton.h"
#include "levels/campaignLevelController.h"
#include "menus/MenuPage.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/device/Paths.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "platform/engine/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalGameService.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/UISystem.h"
#include "prefs/PrefKeys.h"
#include "progression/ShopRules.h"
#include "services/PlayGamesManager.h"
#include "state/FirstRun.h"
#include "state/PlayerController.h"

namespace pb {

std::string Game::defaultDataDir() {
    char* p = SDL_GetPrefPath("Parabus", "parabus");
    if (!p) return {};
    std::string dir(p);
    SDL_free(p);
    return dir;
}

std::string Game::storePath(const std::string& dataDir) {
    if (dataDir.empty()) return {};
    std::string d = dataDir;
    if (d.back() != '/') d += '/';
    return d + "prefs.sqlite";
}

Game::Game(Options options, std::unique_ptr<PreferenceStore> store)
    : options_(std::move(options)), store_(std::move(store)) {
    Random::seed(options_.seed.value_or(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    Device::setHeadless(options_.headless);
    if (options_.lang == "ru") Device::setLanguageOverride(Device::Language::Russian);
    if (options_.lang == "en") Device::setLanguageOverride(Device::Language::English);
    Device::setOfflineOverride(options_.offline);

    if (!store_) {
        std::string dir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
        if (dir.empty()) {
            Log::error("No data folder is available; progress is kept in memory for this run only");
            store_ = PreferenceStore::openMemory();
        } else {
            store_ = PreferenceStore::openFile(storePath(dir));
        }
    }
    Prefs::use(store_.get());

    engine_ = std::make_unique<Engine>();
    addSystems();
    registerContent(*engine_);

    // The main menu's play button runs the first-run check; it runs here too,
    // before any scene reads the store, so that a run started in any scene
    // finds the starting values (it acts only once).
    CheckIfFirstTime();
    applySets();
    store_->commit();
    // The vibration switch as stored; the settings window changes it later.
    Haptics::setEnabled(keys::Vibration.get() == keys::kOn);

    std::string start = options_.scene.empty() ? defaultSceneName() : options_.scene;
    // Every load that starts a battle begins with whole schools (a battle
    // started before any mode was chosen plays the campaign: the set-up sees
    // to it).
    if (start == "Scene" || start == "Rush") PlayerController::SetFullHpSchool();
    if (!engine_->loadSceneNow(start)) {
        Log::error("Starting in the scene " + defaultSceneName() + " instead");
        engine_->loadSceneNow(defaultSceneName());
    }
}

void Game::addSystems() {
    // In frame order: input first; the world draws before the UI over it;
    // the store commits last.
    InputSystem::Options input;
    input.playScript = options_.inputScript;
    input.recordScript = options_.recordScript;
    input.readDevice = !options_.headless;
    input.controls = gameControls();
    engine_->addSystem(std::make_unique<InputSystem>(input));
    // The built-in pilot plays through the same controls, right after them.
    if (options_.autoplay) engine_->addSystem(std::make_unique<Pilot>());

    auto& physics = engine_->addSystem(std::make_unique<PhysicsWorld>());
    loadPhysicsLayers(physics.layers());

    RenderConfig render;
    render.headless = options_.headless;
    if (options_.windowW > 0) render.windowSize = {options_.windowW, options_.windowH};
    render.fullscreen = options_.fullscreen;
    auto& renderer = engine_->addSystem(std::make_unique<RenderSystem>(render));
    if (options_.physicsDebug)
        renderer.debugLines = [&physics](std::vector<Line>& out) {
            for (const auto& s : physics.debugSegments())
                out.push_back({s.a, s.b});
        };
    engine_->addSystem(std::make_unique<UISystem>());

    AudioSystem::Config audio;
    audio.headless = options_.headless;
    audio.mute = options_.mute;
    audio.catalogueFile = assetPath("sounds/catalogue.json");
    audio.musicFile = assetPath("sounds/music.json");
    if (std::string audioDir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
        !audioDir.empty())
        audio.cacheDir = std::filesystem::path(audioDir) / "sound-cache";
    engine_->addSystem(std::make_unique<AudioSystem>(audio));
    // The game service keeps its own file beside the store's; a store that
    // lives in memory (tests, no data folder) gets a service in memory too.
    std::string dir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    if (store_->persistent() && !dir.empty())
        engine_->addSystem(LocalGameService::openFile(
            (std::filesystem::path(dir) / LocalGameService::kFileName).string()));
    else
        engine_->addSystem(LocalGameService::openMemory());
    // Adverts of the game's own; a run can decide how every advert ends.
    LocalAdService::Config ads;
    ads.placements = AdSettings::shipped().placements;
    if (options_.adResult == "finished") ads.outcome = LocalAdService::Outcome::Finished;
    if (options_.adResult == "skipped") ads.outcome = LocalAdService::Outcome::Skipped;
    if (options_.adResult == "failed") ads.outcome = LocalAdService::Outcome::Failed;
    auto& adService = engine_->addSystem(std::make_unique<LocalAdService>(ads));
    addStateWriter([](nlohmann::json& s) { s["gameService"] = PlayGamesManager::stateJson(); });
    addStateWriter([&adService](nlohmann::json& s) {
        using R = LocalAdService::ShowResult;
        s["ads"] = {{"initialized", adService.initialized()},
                    {"gameId", adService.gameId()},
                    {"testMode", adService.testMode()},
                    {"finished", adService.finishedCount(R::Finished)},
                    {"skipped", adService.finishedCount(R::Skipped)},
                    {"failed", adService.finishedCount(R::Failed)}};
    });
    addStateWriter([this](nlohmann::json& s) {
        const std::string& name = engine_->scenes().current();
        if (name != "Scene" && name != "Rush") return;
        Scene& scene = engine_->scene();
        SceneObject* results = scene.findWithTag("ContinueButton");
        ContinueButton* button = results ? results->get<ContinueButton>() : nullptr;
        s["results"] = button ? button->stateJson() : nlohmann::json{{"shown", false}};
        s["secondChance"] = SecondChanceButton::stateJson(scene);
    });
    addStateWriter([this](nlohmann::json& s) {
        const std::string& scene = engine_->scenes().current();
        if (scene == "Scene" || scene == "Rush") s["battle"] = battleStateJson(engine_->scene());
    });
    addStateWriter([this](nlohmann::json& s) {
        if (engine_->scenes().current() != "Scene") return;
        s["energy"] = energyStateJson(engine_->scene());
        s["abilities"] = abilitiesStateJson(engine_->scene());
    });
    addStateWriter(
        [this](nlohmann::json& s) { s["menu"] = MenuPage::stateJson(engine_->scene()); });
    addStateWriter([](nlohmann::json& s) { s["shop"] = shop::stateJson(); });
    addStateWriter([this](nlohmann::json& s) {
        if (engine_->scenes().current() != "Scene") return;
        if (SceneObject* holder = engine_->scene().findWithTag("rushController"))
            if (auto* campaign = holder->get<campaignLevelController>())
                s["battle"]["campaign"] = campaign->stateJson();
        for (SceneObject* root : engine_->scene().roots())
            if (auto* dm = root->get<DeathmatchLevelController>(); dm && root->activeInHierarchy())
                s["battle"]["deathmatch"] = dm->stateJson();
    });
    addStateWriter([this](nlohmann::json& s) {
        if (engine_->scenes().current() != "Rush") return;
        for (SceneObject* root : engine_->scene().roots())
            if (auto* rush = root->get<RCONTROL>()) s["battle"]["rush"] = rush->stateJson();
    });

    engine_->addSystem(std::make_unique<StoreSystem>(*store_));
}

Game::~Game() {
    engine_->suspend();
    engine_.reset();
    store_->commit();
    Prefs::use(nullptr);
}

void Game::applySets() {
    for (const auto& s : options_.sets) {
        if (auto* i = std::get_if<int>(&s.value))
            store_->setInt(s.key, *i);
        else if (auto* f = std::get_if<float>(&s.value))
            store_->setFloat(s.key, *f);
        else
            store_->setString(s.key, std::get<std::string>(s.value));
    }
}

int Game::run() {
    // The picture is of the run's last frame; windowed play without a frame
    // limit shoots the first frame drawn.
    if (!options_.screenshot.empty())
        if (auto* r = engine_->system<RenderSystem>()) {
            if (options_.frames)
                r->requestScreenshot(options_.screenshot, *options_.frames);
            else
                r->requestScreenshot(options_.screenshot);
        }
    if (options_.headless)
        Loop::runFixed(*engine_, options_.frames.value_or(600));
    else
        Loop::runRealTime(*engine_, options_.frames.value_or(0));
    engine_->suspend();
    if (!options_.stateFile.empty() && !writeState(options_.stateFile)) return 1;
    return engine_->exitStatus();
}

std::string Game::jsonText(const nlohmann::json& j, int indent) {
    // Stored text is whatever bytes the file held: a byte that is not UTF-8
    // becomes U+FFFD instead of stopping the writer.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// The same replacement for a key or value held in the tree itself, so that
// whoever writes the tree out (prefs dump, a test) gets valid text.
std::string validText(const std::string& s) {
    bool ascii = std::all_of(s.begin(), s.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return s;
    return nlohmann::json::parse(Game::jsonText(nlohmann::json(s))).get<std::string>();
}

}  // namespace

nlohmann::json Game::prefsJson(const PreferenceStore& store) {
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& e : store.entries()) {
        nlohmann::json v;
        PrefType type = PrefType::Int;
        switch (e.type()) {
            case PreferenceStore::Type::Int:
                v = {{"type", "int"}, {"value", std::get<int>(e.value)}};
                break;
            case PreferenceStore::Type::Float:
                type = PrefType::Float;
                v = {{"type", "float"}, {"value", std::get<float>(e.value)}};
                break;
            case PreferenceStore::Type::String:
                type = PrefType::String;
                v = {{"type", "string"}, {"value", validText(std::get<std::string>(e.value))}};
                break;
        }
        // A key the game does not know, or holds as another type, is never
        // read back as it is: say so beside its value.
        if (const PrefKeyInfo* listed = PrefKeys::find(e.key); !listed)
            v["unknown"] = true;
        else if (listed->type != type)
            v["listedType"] = PrefKeys::typeName(listed->type);
        prefs[validText(e.key)] = std::move(v);
    }
    return prefs;
}

nlohmann::json Game::state() const {
    nlohmann::json s;
    s["scene"] = engine_->scenes().current();
    s["frames"] = engine_->clock().frameCount();
    s["time"] = engine_->clock().time();
    s["prefs"] = prefsJson(*store_);
    s["battle"] = nlohmann::json::object();
    for (const auto& w : stateWriters_)
        w(s);
    return s;
}

bool Game::writeState(const std::string& path) const {
    std::ofstream out(path);
    if (out) out << jsonText(state(), 2) << '\n';
    if (!out) {
        Log::error("Could not write the state file " + path);
        return false;
    }
    return true;
}

}  // namespace pb
