// The ranges authored physical values must stay in, declared on their fields with
// FieldList::Limits so that loading and `gravball --check` refuse a value outside them.
// Wide enough for any level, narrow enough that no authored value overflows Box2D's float
// arithmetic (a box of 1e19 m has no finite inertia; one of 1e30 m breaks ray casts).
#pragma once

namespace engine::physics_limits {

constexpr double kMaxDistance = 1e5;      // metres: offsets, outline points, ray lengths
constexpr double kMaxSize = 1e4;          // metres: sizes and radii
constexpr double kMaxMass = 1e6;          // kilograms; densities in kg/m² likewise
constexpr double kMaxForce = 1e6;         // newtons, newton-metres
constexpr double kMaxSpeed = 1e4;         // metres per second
constexpr double kMaxDamping = 1e4;       // per second
constexpr double kMaxGravityScale = 1e3;  // a factor of the world's gravity

// Densities and masses other than 0 are at least these (FieldList::AwayFromZero), and
// the physics treats smaller ones as these too. The smallest shape the colliders build
// is larger than Box2D's linear slop (half-sides of 0.005 m, an area of 1e-4 m²), so a
// body's mass stays at least 1e-7 kg and its inverse mass and rotational inertia stay
// ordinary floats; a subnormal density made Box2D's mass a NaN and its own assertion
// (m_I > 0) abort the program.
constexpr double kMinDensity = 1e-3;  // kilograms per square metre
constexpr double kMinMass = 1e-4;     // kilograms

}  // namespace engine::physics_limits
