#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Turns the gallery's pages from the keyboard: Right or Page Down for the
// next page, Left or Page Up for the previous one.
class GalleryController : public Component {
  public:
    int page = 0;
    int pageCount = 1;
    static int requestedPage;  // the page the next gallery build shows

    void onFrame() override;
};

}  // namespace pb
