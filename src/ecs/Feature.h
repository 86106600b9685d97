#pragma once

#include "ecs/Systems.h"

#include <string>

namespace Ecs {

/// A named group of systems that is itself a member of a larger list. The name is for readers.
class Feature : public Systems {
public:
    Feature() = default;
    explicit Feature(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

private:
    std::string _name;
};

} // namespace Ecs
