#pragma once

#include <string>
#include <typeinfo>

namespace Di {

/// The readable (demangled) name of a type, for error messages: "Gameplay::Game::LevelData".
std::string TypeName(const std::type_info& type);

template <class T> std::string TypeName() {
    return TypeName(typeid(T));
}

/// The type's own name without its namespaces or enclosing classes (template arguments
/// stay whole): "GameInstaller" for Gameplay::Game::GameInstaller.
std::string ShortTypeName(const std::type_info& type);

} // namespace Di
