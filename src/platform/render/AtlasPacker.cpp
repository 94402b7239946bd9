/*
 * Assigns each rectangle a page and a position by tracking the outline of what is already placed.
 * pack goes through the rectangles in sorted order, asks each shared page in turn for a spot with
 * find, and commits it with place, which does not check the spot again. Results are written under
 * the input index, so sorting does not show outside. Pages start at full size and are cut down
 * once everything is placed.
 */
#include "platform/render/AtlasPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace pb {

namespace {

// The top outline of everything placed on a page so far.
class Skyline {
  public:
    // Starts as one flat segment at height 0. The segments stay ordered by x, touch each other and
    // span the full width; find and place both rely on this.
    Skyline(int w, int h) : w_(w), h_(h) { segs_.push_back({0, 0, w}); }

    // The lowest spot for a w x h rectangle, leftmost on ties; false if none.
    bool find(int w, int h, int& outX, int& outY) const {
        int bestY = std::numeric_limits<int>::max(), bestX = 0;
        for (size_t i = 0; i < segs_.size(); ++i) {
            int x = segs_[i].x;
            // Segments run from left to right, so no later one leaves enough room either.
            if (x + w > w_) break;
            int y = 0, covered = 0;
            // The rectangle rests on the highest segment below it. With heights 10 over x 0-4 and
            // 6 over x 4-10, one 5 wide lands at y = 10 from x = 0 but at y = 6 from x = 4.
            for (size_t j = i; j < segs_.size() && covered < w; ++j) {
                y = std::max(y, segs_[j].y);
                covered = segs_[j].x + segs_[j].w - x;
            }
            if (y + h > h_) continue;
            // The strict comparison keeps the leftmost spot when heights are equal.
            if (y < bestY) {
                bestY = y;
                bestX = x;
            }
        }
        if (bestY == std::numeric_limits<int>::max()) return false;
        outX = bestX;
        outY = bestY;
        return true;
    }

    // Rebuilds the outline with the rectangle's far edge in it. Any gap between the rectangle and
    // lower segments beneath it is given up and not filled later.
    void place(int x, int y, int w, int h) {
        std::vector<Seg> next;
        next.reserve(segs_.size() + 2);
        bool inserted = false;
        auto insert = [&] {
            if (!inserted) next.push_back({x, y + h, w});
            inserted = true;
        };
        for (const Seg& s : segs_) {
            int s0 = s.x, s1 = s.x + s.w;
            if (s1 <= x) {
                next.push_back(s);
            } else if (s0 >= x + w) {
                insert();
                next.push_back(s);
            } else {
                // Under the new rectangle: keep only the parts sticking out.
                if (s0 < x) next.push_back({s0, s.y, x - s0});
                // Placing 3 x 4 at x = 2 on a flat outline 10 wide leaves three segments: 0-2 at
                // height 0, 2-5 at 4 and 5-10 at 0.
                insert();
                if (s1 > x + w) next.push_back({x + w, s.y, s1 - (x + w)});
            }
        }
        // Has an effect only when every old segment ended at or before x.
        insert();
        // Merge neighbours of the same height.
        segs_.clear();
        for (const Seg& s : next) {
            if (!segs_.empty() && segs_.back().y == s.y && segs_.back().x + segs_.back().w == s.x)
                segs_.back().w += s.w;
            else
                segs_.push_back(s);
        }
        usedW_ = std::max(usedW_, x + w);
        usedH_ = std::max(usedH_, y + h);
    }

    int usedW() const { return usedW_; }
    int usedH() const { return usedH_; }

  private:
    struct Seg {
        int x, y, w;
    };
    int w_, h_;
    int usedW_ = 0, usedH_ = 0;
    std::vector<Seg> segs_;
};

}  // namespace

AtlasPacker::Result AtlasPacker::pack(const std::vector<Size>& sizes, int pageSize) {
    Result r;
    r.places.resize(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices, not sizes, so results can go back to the input positions. The stable sort
    // keeps equal sizes in input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });

    std::vector<Skyline> pages;
    std::vector<int> pageOf;  // index into r.pages for each skyline
    for (size_t i : order) {
        Size s = sizes[i];
        if (s.w > pageSize || s.h > pageSize) {
            // An oversized rectangle gets a page of exactly its own size. The -1 and the empty
            // skyline only keep pages and pageOf the same length, and -1 makes later loops skip
            // the page.
            r.places[i] = {static_cast<int>(r.pages.size()), 0, 0};
            r.pages.push_back(s);
            pageOf.push_back(-1);
            pages.emplace_back(0, 0);
            continue;
        }
        bool placed = false;
        for (size_t p = 0; p < pages.size() && !placed; ++p) {
            if (pageOf[p] < 0) continue;
            int x, y;
            if (pages[p].find(s.w, s.h, x, y)) {
                pages[p].place(x, y, s.w, s.h);
                r.places[i] = {pageOf[p], x, y};
                placed = true;
            }
        }
        if (!placed) {
            pages.emplace_back(pageSize, pageSize);
            pageOf.push_back(static_cast<int>(r.pages.size()));
            r.pages.push_back({pageSize, pageSize});
            // Cannot overflow the new page, since anything larger than pageSize was handled above.
            pages.back().place(0, 0, s.w, s.h);
            r.places[i] = {pageOf.back(), 0, 0};
        }
    }
    // Shared pages shrink to what they hold (a power of two keeps old GPUs happy).
    for (size_t p = 0; p < pages.size(); ++p) {
        if (pageOf[p] < 0) continue;
        // Rounds up to a power of two but not past the page size: 300 used becomes 512, while 2500
        // on a 3000 page stays at 3000. Places remain valid because pages are cut only on the far
        // sides.
        auto fit = [&](int used) {
            int v = 1;
            while (v < used)
                v *= 2;
            return std::min(v, pageSize);
        };
        r.pages[pageOf[p]] = {fit(pages[p].usedW()), fit(pages[p].usedH())};
    }
    return r;
}

}  // namespace pb
