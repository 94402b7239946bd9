#pragma once

// Opaque names for the simulation's own objects. Public headers keep only
// these, so game code that includes a physics header never sees the
// simulation library; the .cpp files turn them back into the real types.
namespace pb::detail {
struct NativeBody;
struct NativeFixture;
struct NativeJoint;
}  // namespace pb::detail
