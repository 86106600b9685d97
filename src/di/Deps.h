#pragma once

namespace Di {

/// The dependencies a class declares for the container, in constructor-parameter order.
/// See DiContainer.h for the whole scheme; each entry is one of:
///   T                 a required binding of T (no id)
///   Id<T, Tag>        a required binding of T with the id Tag::Value
///   Optional<X>       X (T or Id<T, Tag>) when bound, else null; the parameter is a T*
///   All<X>            every binding of X, in binding order; the parameter is a std::vector<T*>
template <class... D> struct Deps {};

/// An id given as a type, so it can appear in a Deps list:
///     struct LevelNumberId { static constexpr const char* Value = "level"; };
///     using Deps = Di::Deps<Di::Id<int, LevelNumberId>>;
template <class T, class Tag> struct Id {};

template <class X> struct Optional {};

template <class X> struct All {};

} // namespace Di
