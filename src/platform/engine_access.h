#pragma once
// The engine services that the pieces engine.h is made of (components, scene
// objects, the frame-time reader) call back into. engine.h includes their headers,
// so their sources reach the running engine (`Engine::Instance()`) through these
// functions instead of through engine.h; engine.cpp defines them.
#include <functional>
#include <string>

namespace tilefall::platform {

class Component;
class GameObject;
class RoutineRunner;
class Scene;
struct FrameTime;

namespace engine_access {

// The routines started on scene objects.
RoutineRunner& Routines();

// The update list: a component is on it from the moment it is attached until it
// is destroyed or its object goes.
void RegisterComponent(Component* component);
void UnregisterComponent(Component* component);
// Puts a component on the per-frame update list or takes it off, after its
// enabled state, start or suspension changed.
void RefreshUpdating(Component* component);
// Destroys a component: its callbacks run now, it is let go at the end of the frame.
void Destroy(Component* component);

// The scene whose builder runs now (nullptr between builds): the lifecycle
// callbacks of its objects wait until it is laid out.
const Scene* SceneBeingBuilt();

// Delayed named calls on scene objects (game time).
void Invoke(GameObject* owner, const std::string& name, double delaySeconds, std::function<void()> call);
void CancelInvoke(const GameObject* owner, const std::string& name);
void CancelAllInvokes(const GameObject* owner);
bool IsInvoking(const GameObject* owner, const std::string& name);

// The frame time of the running engine.
const FrameTime& Time();
void SetTimeScale(float scale);

}  // namespace engine_access
}  // namespace tilefall::platform
