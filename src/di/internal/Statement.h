#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Di {
class DiContainer;
class InjectContext;
} // namespace Di

namespace Di::Internal {

/// Turns a pointer to the concrete object into a pointer to one contract (a static_cast
/// through the real types, so multiple inheritance adjusts correctly).
using Caster = void* (*)(void*);

enum class Source { None, New, Instance, Factory };
enum class Scope { Transient, Single };

/// One binding statement (one Bind... call): the contracts it answers, in order, and
/// how it makes its object. All contracts of a statement share its single instance.
struct Statement {
    std::size_t order = 0;
    std::string id;
    std::vector<const std::type_info*> contracts;
    std::vector<Caster> casters; ///< parallel to contracts; empty until the concrete type is known
    const std::type_info* concrete = nullptr;
    Source source = Source::None;
    Scope scope = Scope::Transient;
    bool nonLazy = false;
    /// Makes the concrete object (type-erased). Null when the concrete type cannot be
    /// constructed by the container (abstract, or no usable constructor).
    std::function<std::shared_ptr<void>(InjectContext&)> make;
    /// Runs once per made object, after it is stored (so it may resolve this binding).
    std::function<void(void*, DiContainer&)> afterCreate;
    std::shared_ptr<void> instance; ///< the single (or bound) instance once made
    bool rootsBuilt = false;
};

} // namespace Di::Internal
