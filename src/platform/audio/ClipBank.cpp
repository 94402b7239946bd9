/*
 * Loads the catalogue's clips on worker threads while the game thread watches progress.
 * startLoading() fills queue_ with entry indices, and each worker claims the next one through the
 * atomic next_, reads it from the cache or renders it, and publishes it in clips_ under the mutex.
 * The last worker to finish sets ready_. The queue, the cache and the total weight are read
 * without a lock, so they may change only while no worker runs.
 */
#include "platform/audio/ClipBank.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/audio/ClipCache.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

// A steady clock, so setting the system time cannot distort the measured duration.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ClipBank::ClipBank(SoundCatalogue catalogue) : catalogue_(std::move(catalogue)) {
    const auto& entries = catalogue_.entries();
    // One slot per entry, null until loaded. For a repeated name try_emplace keeps the first
    // index, and later duplicates are never queued.
    clips_.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        index_.try_emplace(entries[i].name, i);
}

ClipBank::~ClipBank() {
    // Quitting while clips are still being made: the workers take no new ones
    // (those not made yet are made on the next start), only finish their own.
    next_.store(queue_.size());
    // The threads use this object's members, and destroying a joinable std::thread ends the
    // program, so they are joined first.
    wait();
}

double ClipBank::clipSeconds(std::string_view name) const {
    const auto* e = catalogue_.find(name);
    return e ? e->seconds() : 0.0;
}

// Sources are tried in order: the recipe, then the music track; an entry with neither gives
// silence of its stated length.
std::vector<float> ClipBank::renderEntry(const SoundCatalogue& catalogue,
                                         const SoundCatalogue::Entry& entry) {
    if (entry.recipe) return Synth::render(*entry.recipe);
    if (const MusicTrack* t = catalogue.track(entry.track)) return Sequencer::render(*t);
    return std::vector<float>(entry.lengthSamples, 0.0f);
}

void ClipBank::startLoading(const std::filesystem::path& cacheDir, Options options) {
    // Joins the workers of an earlier load before the state they read is rebuilt.
    wait();
    cache_ = std::make_unique<ClipCache>(cacheDir);
    const auto& entries = catalogue_.entries();
    queue_.clear();
    // Effects first so menus can click early, then the menu theme, then the rest.
    for (const auto& [name, i] : index_)
        if (!entries[i].isMusic && !clips_[i]) queue_.push_back(i);
    if (options.music) {
        std::vector<size_t> music;
        for (const auto& [name, i] : index_)
            if (entries[i].isMusic && !clips_[i]) music.push_back(i);
        // Comparing the two tests with > puts the true one first. The sort is stable, so the other
        // tracks keep the name order of index_.
        std::stable_sort(music.begin(), music.end(), [&](size_t a, size_t b) {
            return (entries[a].name == "MainTheme") > (entries[b].name == "MainTheme");
        });
        queue_.insert(queue_.end(), music.begin(), music.end());
    }
    totalWeight_ = 0.0;
    // The extra 1 gives even an empty clip some weight, so a non-empty queue never has a total of
    // zero.
    for (size_t i : queue_)
        totalWeight_ += static_cast<double>(entries[i].lengthSamples) + 1.0;
    doneWeight_ = 0.0;
    next_ = 0;
    rendered_ = 0;
    fromCache_ = 0;
    ready_ = queue_.empty();
    startTime_ = now();
    seconds_ = 0.0;
    if (queue_.empty()) return;

    int threads = options.threads;
    if (threads <= 0) {
        const int hw = static_cast<int>(std::thread::hardware_concurrency());
        // Leaves one hardware thread for the game: 8 give 4 workers, 2 give 1. An unknown count is
        // reported as 0, which also gives 1.
        threads = std::clamp(hw - 1, 1, 4);
    }
    threads = std::min<int>(threads, static_cast<int>(queue_.size()));
    // Set before the first thread starts; otherwise a quick worker could count down to zero while
    // others were still to come.
    running_ = static_cast<size_t>(threads);
    for (int w = 0; w < threads; ++w)
        workers_.emplace_back([this, w] { work(w); });
}

void ClipBank::load(const std::filesystem::path& cacheDir, Options options) {
    startLoading(cacheDir, options);
    wait();
}

void ClipBank::wait() {
    for (auto& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
}

float ClipBank::progress() const {
    if (ready_.load()) return 1.0f;
    if (totalWeight_ <= 0.0) return 0.0f;
    return static_cast<float>(std::min(1.0, doneWeight_.load() / totalWeight_));
}

ClipBank::Stats ClipBank::stats() const {
    return {rendered_.load(), fromCache_.load(), seconds_.load()};
}

std::shared_ptr<const Clip> ClipBank::clip(std::string_view name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return nullptr;
    // Guards only the slot, since index_ does not change after construction. The returned pointer
    // shares ownership, so the samples stay alive while the caller holds it.
    std::lock_guard lock(mutex_);
    return clips_[it->second];
}

void ClipBank::work(size_t) {
    const auto& entries = catalogue_.entries();
    for (;;) {
        // fetch_add returns the old value, so no two workers get the same position.
        const size_t k = next_.fetch_add(1);
        if (k >= queue_.size()) break;
        const auto& e = entries[queue_[k]];
        auto clip = std::make_shared<Clip>();
        clip->name = e.name;
        clip->sampleRate = Synth::kSampleRate;
        if (auto cached = cache_->read(e.name, e.hash, e.lengthSamples)) {
            clip->samples = std::move(*cached);
            ++fromCache_;
        } else {
            clip->samples = Clip::toPcm(renderEntry(catalogue_, e));
            cache_->write(e.name, e.hash, clip->samples);
            ++rendered_;
        }
        {
            std::lock_guard lock(mutex_);
            clips_[queue_[k]] = std::move(clip);
        }
        const double w = static_cast<double>(e.lengthSamples) + 1.0;
        double done = doneWeight_.load();
        // A failed exchange reloads `done` with the current value, so no other worker's addition
        // is lost.
        while (!doneWeight_.compare_exchange_weak(done, done + w)) {
        }
    }
    // fetch_sub returns the count before the subtraction, so 1 marks the last worker. It stores
    // seconds_ before ready_, so whoever sees ready_ reads the final time.
    if (running_.fetch_sub(1) == 1) {
        seconds_ = now() - startTime_;
        ready_ = true;
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.2f", seconds_.load());
        Log::info("AUDIO READY: " + std::to_string(rendered_.load()) + " rendered, " +
                  std::to_string(fromCache_.load()) + " from cache in " + secs + " s");
    }
}

}  // namespace pb
