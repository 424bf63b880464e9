// The services' objects of the game scene: the ad controller, the remote configuration and
// the push receiver, set up from content/services.json. Copies made by a reload remove themselves.
#pragma once

namespace engine {
class Scene;
}

void BuildServiceObjects(engine::Scene& scene);
