/*
 * Stands in for an advertising network by queueing its answers and delivering them from input() on
 * a later frame. show() claims the one advert slot; the queued start then either ends the advert
 * by the configured outcome or gives the presenter a session number. presentationEnded() with that
 * number leads to finish(), which frees the slot and tells the listener.
 */
#include "platform/services/LocalAdService.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace pb {

LocalAdService::LocalAdService(Config config) : config_(std::move(config)) {}

void LocalAdService::later(std::function<void()> call) {
    // The stamp is what holds the call back until a later frame; with no engine, the last frame
    // input() saw is used.
    uint64_t frame = Engine::exists() ? Engine::current().clock().frameCount() : lastFrameSeen_;
    pending_.push_back({frame, std::move(call)});
}

bool LocalAdService::knows(const std::string& placement) const {
    return std::find(config_.placements.begin(), config_.placements.end(), placement) !=
           config_.placements.end();
}

void LocalAdService::initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) {
        fail("The advertising service needs a game identifier");
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    // A repeated call updates the identifier and mode but does not announce the placements again.
    if (initialized_) return;
    initialized_ = true;
    uint64_t now = Engine::exists() ? Engine::current().clock().frameCount() : lastFrameSeen_;
    // The placements load in the background; they are ready a frame later.
    readyFromFrame_ = now + 1;
    later([this] {
        if (!Device::networkReachable()) return;
        for (const std::string& p : config_.placements)
            if (listener_) listener_->onAdsReady(p);
    });
}

bool LocalAdService::isReady(const std::string& placement) const {
    if (!initialized_ || showing_ || !knows(placement) || !Device::networkReachable()) return false;
    uint64_t now = Engine::exists() ? Engine::current().clock().frameCount() : lastFrameSeen_;
    return now >= readyFromFrame_;
}

void LocalAdService::show(const std::string& placement) {
    if (!isReady(placement)) {
        fail("Placement " + placement + " is not ready");
        return;
    }
    // Set at once, not in the queued start, so a second show() in the same frame is refused.
    showing_ = true;
    showingPlacement_ = placement;
    later([this, placement] {
        if (listener_) listener_->onAdsDidStart(placement);
        switch (config_.outcome) {
            case Outcome::Finished:
                // Queued while the start is being delivered, so it waits one more frame: asked for
                // in frame 10, started in 11, finished in 12.
                later([this, placement] { finish(placement, ShowResult::Finished); });
                return;
            case Outcome::Skipped:
                later([this, placement] { finish(placement, ShowResult::Skipped); });
                return;
            case Outcome::Failed:
                later([this, placement] { finish(placement, ShowResult::Failed); });
                return;
            case Outcome::Player:
                break;
        }
        uint64_t session = nextSession_++;
        if (presenter_ && presenter_(placement, session)) {
            // The session counts as on show only after the presenter has returned true, so the
            // card must report its end later than that.
            presenting_ = session;
            return;
        }
        later([this] {
            showing_ = false;
            fail("No advert could be drawn");
        });
    });
}

void LocalAdService::presentationEnded(uint64_t session, bool watchedToEnd) {
    // A repeated or late report carries a number that no longer matches and is ignored.
    if (session == 0 || session != presenting_) return;
    presenting_ = 0;
    std::string placement = showingPlacement_;
    later([this, placement, watchedToEnd] {
        finish(placement, watchedToEnd ? ShowResult::Finished : ShowResult::Skipped);
    });
}

void LocalAdService::finish(const std::string& placement, ShowResult result) {
    // Freed before the listener is told, so it can ask for the next advert from its callback.
    showing_ = false;
    ++finished_[static_cast<int>(result)];
    if (listener_) listener_->onAdsDidFinish(placement, result);
}

void LocalAdService::fail(const std::string& message) {
    later([this, message] {
        Log::error(message);
        if (listener_) listener_->onAdsDidError(message);
    });
}

void LocalAdService::input(Engine& engine) {
    uint64_t now = engine.clock().frameCount();
    lastFrameSeen_ = now;
    // Only the answers of earlier frames; a callback that asks again is
    // answered on a later frame, not in this loop.
    std::vector<Callback> due;
    // Calls are queued in frame order, so the first one from this frame ends the loop.
    while (!pending_.empty() && pending_.front().frame < now) {
        due.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    for (auto& c : due)
        c.call();
}

void LocalAdService::sceneLoaded(Engine&) {
    if (presenting_ != 0) presentationEnded(presenting_, false);
}

}  // namespace pb
