/*
 * Polls the audio system each frame and shows its progress as a whole percentage, cut rather than
 * rounded: 0.409 reads 40%.
 */
#include "scenery/SoundLoadingIndicator.h"

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/ui/Text.h"

namespace pb {

void SoundLoadingIndicator::onFrame() {
    Text* t = text.get();
    if (!t) return;
    AudioSystem* audio = AudioSystem::current();
    bool loading = audio && audio->loading();
    t->setEnabled(loading);
    if (loading)
        t->setText("Tuning the instruments... " +
                   std::to_string(static_cast<int>(audio->loadingProgress() * 100)) + "%");
}

}  // namespace pb
