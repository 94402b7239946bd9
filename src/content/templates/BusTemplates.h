#pragma once

namespace pb {

class Engine;

// The five bus templates "Bus0" to "Bus4": a bus hanging from its parachute by
// a joint, its driver figures and its weapon mount.
void registerBusTemplates(Engine& engine);

}  // namespace pb
