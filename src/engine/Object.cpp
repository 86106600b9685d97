#include "engine/Object.h"

namespace Engine {
namespace {
int NextInstanceId() {
    // Runtime objects count down from -1, so ids never collide and are never reused.
    static int next = -1;
    return next--;
}
} // namespace

Object::Object() : _instanceId(NextInstanceId()), _life(std::make_shared<int>(0)) {}

Object::~Object() = default;

} // namespace Engine
