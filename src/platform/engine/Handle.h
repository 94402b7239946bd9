#pragma once

#include <cstdint>

namespace pb {

// Objects and components are tracked in one table of slots with generation
// counts, so a handle to something destroyed reads as missing instead of
// dangling, and a reused slot never answers an old handle.
class Tracked {
  public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    static Tracked* lookup(uint32_t slot, uint32_t generation);

  private:
    uint32_t slot_;
    uint32_t generation_;
};

// A weak reference to a tracked object (a SceneObject or a Component).
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* p) {  // NOLINT: implicit on purpose, handles are made from pointers everywhere
        if (p) {
            slot_ = p->slot();
            generation_ = p->generation();
        }
    }
    Handle(T& p) : Handle(&p) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Tracked::lookup(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const {
        return slot_ == o.slot_ && generation_ == o.generation_;
    }
    void reset() { slot_ = generation_ = 0; }

  private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace pb
