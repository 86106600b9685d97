#pragma once

#include "core/InplaceFunction.h"
#include "core/Recycler.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Varnel::Core {

/// A pair of result and fault callbacks listening to one async token.
///
/// A responder has identity, not value: copies share one identity, so a copy
/// handed to AsyncToken::RemoveResponder removes the responder that was added.
/// `Responder<>` (T = string) is what sign-in listeners use.
template <class T = std::string> class Responder {
public:
    /// Held in place: a responder is made per game-services event.
    using Callback = InplaceFunction<void(const T&)>;

    /// `fault` may be empty: the responder is then skipped when a fault fires.
    /// (type_identity keeps T out of deduction, so `Responder r(onResult)` means Responder<std::string>.)
    explicit Responder(std::type_identity_t<Callback> result, std::type_identity_t<Callback> fault = {})
        : _callbacks(std::allocate_shared<Callbacks>(RecyclingAllocator<Callbacks>{},
                                                     Callbacks{std::move(result), std::move(fault)})) {}

    const Callback& Result() const { return _callbacks->result; }
    const Callback& Fault() const { return _callbacks->fault; }

    /// Identity: true for copies of the same responder, false for two responders made alike.
    bool operator==(const Responder& other) const { return _callbacks == other._callbacks; }

private:
    struct Callbacks {
        Callback result;
        Callback fault;
    };
    std::shared_ptr<const Callbacks> _callbacks;
};

} // namespace Varnel::Core
