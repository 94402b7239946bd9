#pragma once

namespace pb {

class Layers;

// Fills the layer table from assets/data/physics-layers.json. A missing or
// broken file is reported and leaves every layer meeting every other.
void loadPhysicsLayers(Layers& layers);

}  // namespace pb
