/*
 * Measures the time since onStart on the real clock and redraws the ring and number from it each
 * frame. At zero it switches the card to collecting; Close or the later timeout then leads to end,
 * which reports to the service and destroys the card.
 */
#include "services/AdCountdown.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace pb {

void AdCountdown::onStart() {
    startedAt_ = engine().clock().realTime();
}

float AdCountdown::timeLeft() const {
    // Before onStart the whole time counts as left.
    if (startedAt_ < 0) return seconds;
    double elapsed = engine().clock().realTime() - startedAt_;
    return std::clamp(seconds - static_cast<float>(elapsed), 0.f, seconds);
}

void AdCountdown::onFrame() {
    if (ended_) return;
    float left = timeLeft();
    if (UiImage* r = ring.get()) r->fillAmount = seconds > 0 ? left / seconds : 0;
    // Rounded up, so 4.2 seconds show as 5 and 0 is never shown.
    if (Text* t = secondsText.get())
        t->setText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "");
    if (left > 0) return;
    if (Text* t = closeLabel.get()) t->setText("COLLECT");
    for (const ObjectRef& o : shownAtEnd)
        if (SceneObject* x = o.get()) x->setActive(true);
    for (const ObjectRef& o : hiddenAtEnd)
        if (SceneObject* x = o.get()) x->setActive(false);
    double past = engine().clock().realTime() - startedAt_ - seconds;
    if (past >= closesItselfAfter) end(true);
}

void AdCountdown::Close() {
    if (!ended_) end(timeLeft() <= 0);
}

void AdCountdown::end(bool watchedToEnd) {
    // Set first, because onFrame and Close both test it to avoid a second report.
    ended_ = true;
    if (auto* ads = engine().system<LocalAdService>())
        ads->presentationEnded(session, watchedToEnd);
    scene().destroy(&object());
}

}  // namespace pb
