#include "platform/device/Haptics.h"

#include <SDL.h>

#include "platform/device/Device.h"

namespace pb {
namespace {

// How strong (0..1) and how long one impact is: a light tap, a firmer thump.
struct Pulse {
    float strength;
    Uint32 ms;
};
constexpr Pulse kPulses[2] = {{0.35f, 40}, {0.75f, 90}};

// The motor in use: a haptic device, or else a game controller that rumbles.
SDL_Haptic* haptic = nullptr;
SDL_GameController* pad = nullptr;

bool openMotor() {
    if (haptic || pad) return true;
    if (SDL_WasInit(SDL_INIT_HAPTIC) || SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptic = h;
            else if (h)
                SDL_HapticClose(h);
        }
    }
    if (haptic) return true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE)
                pad = c;
            else if (c)
                SDL_GameControllerClose(c);
        }
    }
    return pad != nullptr;
}

}  // namespace

bool Haptics::supported() {
    return Device::hapticsSupported();
}

void Haptics::impact(Impact kind) {
    if (!enabled_) return;
    // Headless runs have no motor to turn; they count what a player would feel.
    if (Device::headless()) {
        if (supported()) ++given_[static_cast<int>(kind)];
        return;
    }
    if (!openMotor()) return;
    ++given_[static_cast<int>(kind)];
    const Pulse& p = kPulses[static_cast<int>(kind)];
    bool ok = true;
    if (haptic) {
        ok = SDL_HapticRumblePlay(haptic, p.strength, p.ms) == 0;
    } else if (pad) {
        auto level = static_cast<Uint16>(p.strength * 0xFFFF);
        ok = SDL_GameControllerRumble(pad, level, level, p.ms) == 0;
    }
    // A device pulled out: look for another one next time.
    if (!ok) close();
}

void Haptics::close() {
    if (haptic) SDL_HapticClose(haptic);
    if (pad) SDL_GameControllerClose(pad);
    haptic = nullptr;
    pad = nullptr;
}

}  // namespace pb
