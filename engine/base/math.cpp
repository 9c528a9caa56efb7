/*
 * Prints vectors as bracketed component lists and colours with an rgba prefix, leaving number
 * formatting to the stream's current settings.
 */
#include "engine/base/math.h"

#include <ostream>

namespace engine {

void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
