#pragma once

#include <vector>

namespace pb {

class Drawable;

// Every enabled Drawable, and the same in drawing order. The sort is redone
// only after something was added, removed or moved to another layer or order.
class DrawList {
  public:
    static void add(Drawable* d);
    static void remove(Drawable* d);
    static void markDirty();
    // Back to front, without holes.
    static const std::vector<Drawable*>& sorted();
    static size_t count();

  private:
    struct Lists;
    static Lists& lists();
};

}  // namespace pb
