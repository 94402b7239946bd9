#include "platform/render/GalleryController.h"

#include "platform/engine/Engine.h"
#include "platform/input/Presses.h"

namespace pb {

int GalleryController::requestedPage = 0;

void GalleryController::onFrame() {
    // Every press counts, however quick: turning a page rebuilds the scene,
    // a slow frame, and the presses made meanwhile all arrive in the next.
    const Presses* in = engine().system<Presses>();
    if (!in) return;
    int turn = in->keyPresses("Right") + in->keyPresses("PageDown") - in->keyPresses("Left") -
               in->keyPresses("PageUp");
    if (turn == 0 || pageCount <= 0) return;
    requestedPage = ((page + turn) % pageCount + pageCount) % pageCount;
    engine().scenes().load(engine().scenes().current());
}

}  // namespace pb
