#include "game/level/magic_jar.h"

// MagicJar holds only its authored field; BallToPortal reads it.
