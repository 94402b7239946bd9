/*
 * Gives the engine tests a component that reports its hooks, so that their order can be checked as
 * positions in one list. Recorders of several objects write to the same Journal, which they hold
 * by reference; it has to outlive the engine, whose shutdown still calls hooks.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Loop.h"

namespace pbtest {

// Writes every hook it gets into a shared journal: "<name>.<hook>".
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    bool has(const std::string& s) const {
        for (auto& l : lines)
            if (l == s) return true;
        return false;
    }
    // Gives the first match, or -1 if the line was never written.
    int indexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public pb::Component {
  public:
    Recorder(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
    void onCreate() override { j_.add(name_ + ".create"); }
    void onEnable() override { j_.add(name_ + ".enable"); }
    void onDisable() override { j_.add(name_ + ".disable"); }
    void onStart() override { j_.add(name_ + ".start"); }
    void onPhysicsStep() override { ++steps; }
    void onFrame() override {
        ++frames;
        // Only the first frame is journalled; later ones, like physics steps, are just counted.
        if (frames == 1) j_.add(name_ + ".firstFrame");
    }
    void onDestroy() override { j_.add(name_ + ".destroy"); }
    int frames = 0;
    int steps = 0;

  private:
    Journal& j_;
    std::string name_;
};

}  // namespace pbtest
