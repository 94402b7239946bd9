#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace pb {

// The advertising service of this build. There is no advertising network on
// desktops, so the service shows full-screen adverts of the game's own: the
// game hands it a presenter that draws a card, and the card tells the service
// whether it was watched to the end or closed early. Everything a real
// service does is kept: it must be initialised with a game identifier before
// any placement is ready, nothing is ready without the network, and every
// answer (ready, started, finished with its result, error) comes on the game
// thread at the start of a later frame, never inside the call that asked.
//
// Headless runs and tests can decide the outcome of every advert at once
// (--ad-result): no card is drawn and the advert ends the frame after it
// started.
class LocalAdService : public EngineSystem {
  public:
    // As the service reports them.
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    // How adverts end: the player decides on the card, or the run decided.
    enum class Outcome { Player, Finished, Skipped, Failed };

    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void onAdsReady(const std::string& placement) = 0;
        virtual void onAdsDidStart(const std::string& placement) = 0;
        virtual void onAdsDidFinish(const std::string& placement, ShowResult result) = 0;
        virtual void onAdsDidError(const std::string& message) = 0;
    };

    // Draws the advert of `placement` over the current scene and returns true,
    // or false when it cannot; the card later calls presentationEnded with
    // the session it was given.
    using Presenter = std::function<bool(const std::string& placement, uint64_t session)>;

    struct Config {
        // The placements set up for the game (a real service's dashboard).
        std::vector<std::string> placements;
        Outcome outcome = Outcome::Player;
    };

    explicit LocalAdService(Config config);

    void setListener(Listener* listener) { listener_ = listener; }
    Listener* listener() const { return listener_; }
    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    void setOutcome(Outcome outcome) { config_.outcome = outcome; }
    Outcome outcome() const { return config_.outcome; }

    // Starts the service; its placements are ready from the next frame on
    // (each reported through onAdsReady). An empty identifier is an error.
    void initialize(const std::string& gameId, bool testMode);
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // Initialised, loaded, on the network, a placement of the game, and no
    // advert on show.
    bool isReady(const std::string& placement) const;
    // Shows the placement: started, then finished with the result; an advert
    // that cannot be shown reports an error instead.
    void show(const std::string& placement);
    // The card of `session` was closed: watched to the end, or early.
    void presentationEnded(uint64_t session, bool watchedToEnd);

    // An advert is between its show request and its finish or error.
    bool showing() const { return showing_; }
    // The session of the card on show, 0 when none is drawn.
    uint64_t presenting() const { return presenting_; }
    size_t pendingCallbacks() const { return pending_.size(); }
    // Adverts that reached their finish, of each result, for tools and tests.
    int finishedCount(ShowResult r) const { return finished_[static_cast<int>(r)]; }

    // Delivers the answers of earlier frames at the start of the frame.
    void input(Engine& engine) override;
    // A card goes with its scene: the advert was not watched to the end.
    void sceneLoaded(Engine& engine) override;

  private:
    struct Callback {
        uint64_t frame = 0;
        std::function<void()> call;
    };
    void later(std::function<void()> call);
    void finish(const std::string& placement, ShowResult result);
    void fail(const std::string& message);
    bool knows(const std::string& placement) const;

    Config config_;
    Listener* listener_ = nullptr;
    Presenter presenter_;
    bool initialized_ = false;
    uint64_t readyFromFrame_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    bool showing_ = false;
    std::string showingPlacement_;
    uint64_t presenting_ = 0;
    uint64_t nextSession_ = 1;
    std::deque<Callback> pending_;
    uint64_t lastFrameSeen_ = 0;
    int finished_[3] = {0, 0, 0};
};

}  // namespace pb
