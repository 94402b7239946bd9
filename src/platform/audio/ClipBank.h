#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/Clip.h"
#include "platform/audio/SoundCatalogue.h"

namespace pb {

// The clips of the catalogue. Lengths are known from the catalogue at once;
// samples arrive when load() or startLoading() has rendered them or read them
// from the cache. Headless runs never load: the null mixer needs only lengths.
class ClipBank {
  public:
    struct Options {
        bool music = true;  // false skips the seven tracks (the slow part)
        int threads = 0;    // 0 picks from the machine, at most 4
    };
    struct Stats {
        int rendered = 0;
        int fromCache = 0;
        double seconds = 0.0;  // wall time of the whole load
    };

    explicit ClipBank(SoundCatalogue catalogue);
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    const SoundCatalogue& catalogue() const { return catalogue_; }
    bool has(std::string_view name) const { return catalogue_.find(name) != nullptr; }
    // Length in seconds without rendering; 0 for an unknown name.
    double clipSeconds(std::string_view name) const;

    // Renders on worker threads; the game thread polls progress() and ready().
    void startLoading(const std::filesystem::path& cacheDir, Options options);
    void startLoading(const std::filesystem::path& cacheDir) { startLoading(cacheDir, Options{}); }
    // The same, waiting for the end.
    void load(const std::filesystem::path& cacheDir, Options options);
    void load(const std::filesystem::path& cacheDir) { load(cacheDir, Options{}); }
    void wait();

    // 0..1, weighted by clip length; 1 once every requested clip is in.
    float progress() const;
    bool ready() const { return ready_.load(); }
    Stats stats() const;

    // Null until that clip is loaded.
    std::shared_ptr<const Clip> clip(std::string_view name) const;

    // Renders one entry now, ignoring any cache (tests, tools).
    static std::vector<float> renderEntry(const SoundCatalogue& catalogue,
                                          const SoundCatalogue::Entry& entry);

  private:
    void work(size_t worker);

    SoundCatalogue catalogue_;
    std::map<std::string, size_t, std::less<>> index_;  // first entry of each name
    std::vector<std::shared_ptr<const Clip>> clips_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::unique_ptr<class ClipCache> cache_;
    std::vector<size_t> queue_;
    std::atomic<size_t> next_{0};
    std::atomic<size_t> running_{0};
    std::atomic<double> doneWeight_{0.0};
    double totalWeight_ = 0.0;
    std::atomic<bool> ready_{false};
    std::atomic<int> rendered_{0};
    std::atomic<int> fromCache_{0};
    double startTime_ = 0.0;
    std::atomic<double> seconds_{0.0};
};

}  // namespace pb
