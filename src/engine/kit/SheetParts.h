// The engine's own parts of a scene sheet entry, beside its sprite and text:
//   "animator": {"realTime": false, "clips": [<clip>, ...]}   (a clip as AnimationClip::FromJson
//               reads it; checked whole here, since FromJson only logs and skips)
//   "emitter":  {"sprite": "particle", "burst": 36, "rate": 0, "duration": 0, "life": [min, max],
//                "speed": [min, max], "angle": 90, "spread": 360, "gravity": [x, y],
//                "spin": [min, max], "size": [start, end], "colors": [<colour>, ...],
//                "endTint": <colour>, "box": [w, h], "drag": 1.2, "layer": "fx", "order": 2,
//                "playOnEnable": true, "worldSpace": true, "maxParticles": 2000}
//   "collider": {"size": [w, h], "shape": "box" or "circle", "radius": 0.5, "trigger": false}
// Every key inside is optional; the defaults are the component's own.
#pragma once
#include <cstddef>
#include <string>

#include "engine/core/JsonValue.h"
#include "engine/core/Math.h"

namespace engine {
class SceneSheet;
}

namespace engine::kit {

// Registers "animator", "emitter" and "collider" on a sheet (every SceneSheet does so itself).
void AddSheetParts(SceneSheet& sheet);

// The value checks and readers the sheet's keys share.
bool IsNumbers(const JsonValue& v, std::size_t least, std::size_t most);
// [r, g, b, a] numbers or "#RRGGBBAA".
bool IsColor(const JsonValue& v);
Color ToColor(const JsonValue& v);
Vec2 ToVec2(const JsonValue& v);

}  // namespace engine::kit
