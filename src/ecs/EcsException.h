#pragma once

#include <stdexcept>
#include <string>

namespace Ecs {

/// Every error of the framework: a message that says what went wrong and a hint that says what
/// to do instead. what() gives both, the hint on its own line.
class EcsException : public std::runtime_error {
public:
    EcsException(std::string message, std::string hint = {})
        : std::runtime_error(hint.empty() ? message : message + "\n" + hint), _message(std::move(message)),
          _hint(std::move(hint)) {}

    const std::string& Message() const { return _message; }
    const std::string& Hint() const { return _hint; }

private:
    std::string _message;
    std::string _hint;
};

/// Adding a component the entity already has.
class EntityAlreadyHasComponentException : public EcsException {
public:
    using EcsException::EcsException;
};

/// Reading or removing a component the entity does not have.
class EntityDoesNotHaveComponentException : public EcsException {
public:
    using EcsException::EcsException;
};

/// Changing or destroying an entity that is already destroyed.
class EntityIsNotEnabledException : public EcsException {
public:
    using EcsException::EcsException;
};

/// Retaining twice by one owner, or releasing by an owner that does not hold the entity.
class EntityOwnershipException : public EcsException {
public:
    using EcsException::EcsException;
};

/// Asking a group of more than one entity for its single entity.
class GroupSingleEntityException : public EcsException {
public:
    using EcsException::EcsException;
};

/// A matcher that cannot be built (combining a matcher of several components).
class MatcherException : public EcsException {
public:
    using EcsException::EcsException;
};

/// A component object of another class than the one its index stands for, or an index outside
/// the context's component slots.
class ComponentTypeException : public EcsException {
public:
    using EcsException::EcsException;
};

/// A unique component set on a context that already has an entity with it.
class UniqueComponentException : public EcsException {
public:
    using EcsException::EcsException;
};

} // namespace Ecs
