#pragma once

#include <memory>

namespace pb {

class ContentKit;
class Engine;
struct WeaponTuning;

// The five bus templates "Bus0" to "Bus4": a bus hanging from its parachute by
// a joint, its driver figures and its weapon mount (data/buses.json).
void registerBusTemplates(Engine& engine, const std::shared_ptr<ContentKit>& kit,
                          const std::shared_ptr<const WeaponTuning>& weapons);

}  // namespace pb
