#pragma once

#include <vector>

namespace pb {

// The enabled components of one kind, in the order they were enabled, for the
// systems that drive them every frame. Removal leaves a hole that is closed
// after the next walk, so components may come and go while it runs. T keeps
// its own place in the member `Index` (-1 when not listed), so one class can
// be on two lists.
template <class T, int T::*Index>
class LiveList {
  public:
    void add(T* t) {
        if (t->*Index >= 0) return;
        compact();
        t->*Index = static_cast<int>(items_.size());
        items_.push_back(t);
    }
    void remove(T* t) {
        if (t->*Index < 0) return;
        items_[t->*Index] = nullptr;
        t->*Index = -1;
        holes_ = true;
    }
    // Calls f for each one listed when the walk began and still listed.
    template <class F>
    void forEach(F&& f) {
        ++walking_;
        size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* t = items_[i]) f(*t);
        --walking_;
        compact();
    }
    void compact() {
        if (!holes_ || walking_) return;
        size_t w = 0;
        for (T* t : items_)
            if (t) {
                t->*Index = static_cast<int>(w);
                items_[w++] = t;
            }
        items_.resize(w);
        holes_ = false;
    }
    // With holes (nullptr) until compacted.
    const std::vector<T*>& items() const { return items_; }
    size_t count() const {
        size_t n = 0;
        for (T* t : items_)
            n += t != nullptr;
        return n;
    }

  private:
    std::vector<T*> items_;
    bool holes_ = false;
    int walking_ = 0;
};

}  // namespace pb
