/*
 * Stores a callable in a byte buffer inside the object and reaches it through a table of function
 * pointers picked when the callable is put in. The table pointer doubles as the empty flag: null
 * means the buffer holds no object. Constructors fill the buffer and set the pointer, copies and
 * moves go through the table, and Reset ends the target's life before the buffer is used again.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Varnel::Core {

// Declared only, so a Signature that is not of the form R(Args...) names an incomplete type.
template <class Signature, std::size_t Capacity = 48> class InplaceFunction;

/// A copyable callable like std::function, but holding its target in place (up to
/// Capacity bytes; a larger target does not compile) instead of on the heap. Made per
/// game-services event: a command's callbacks capture the command's shared pointer,
/// which std::function would always put on the heap. Made from an empty std::function
/// or a null function pointer, it is empty too. Calling an empty one throws
/// std::bad_function_call.
template <class R, class... Args, std::size_t Capacity> class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    // Shutting out D == InplaceFunction keeps copies of a non-const object on the copy
    // constructor, which would otherwise lose to this template.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "the callable is larger than the room kept for it");
        static_assert(alignof(D) <= alignof(std::max_align_t), "the callable is over-aligned");
        // Only these kinds are tested for null; any other callable, such as a lambda, counts as a
        // target.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!f)
                return;
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
        _ops = &OpsOf<D>;
    }

    InplaceFunction(const InplaceFunction& other) : _ops(other._ops) {
        if (_ops)
            _ops->copy(_storage, other._storage);
    }
    InplaceFunction(InplaceFunction&& other) noexcept : _ops(other._ops) {
        if (_ops) {
            _ops->move(_storage, other._storage);
            other.Reset();
        }
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            // The copy is made first, so if the target's copy constructor throws, this object
            // keeps its old target.
            InplaceFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other._ops) {
                _ops = other._ops;
                _ops->move(_storage, other._storage);
                other.Reset();
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    R operator()(Args... args) const {
        if (!_ops)
            throw std::bad_function_call();
        // The target is called as non-const, so a mutable lambda can change its captures through a
        // const InplaceFunction.
        return _ops->call(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

private:
    template <class T> struct IsStdFunction : std::false_type {};
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    static constexpr Ops OpsOf{
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept { ::new (to) D(std::move(*static_cast<D*>(from))); },
        [](void* self) noexcept { static_cast<D*>(self)->~D(); }};

    void Reset() noexcept {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }

    // Uninitialised until a target is placed. With a maximum alignment of 16 and 8-byte pointers,
    // the default object takes 64 bytes: 48 + 8, rounded up to a multiple of 16.
    alignas(std::max_align_t) unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

} // namespace Varnel::Core
