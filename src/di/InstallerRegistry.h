#pragma once

#include "di/Installer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Di {

/// Maps installer names, as scene files write them ("installers": ["LevelsInstaller"]),
/// to factories. The game fills one registry at start-up with Register calls; it is an
/// object, not a process-wide table, so tests build their own.
class InstallerRegistry {
public:
    using Factory = std::function<std::unique_ptr<Installer>()>;

    /// Throws std::invalid_argument for an empty name, an empty factory or a name taken.
    void Register(std::string name, Factory factory);
    template <class T> void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<Installer>(std::make_unique<T>()); });
    }

    bool Contains(std::string_view name) const;
    /// A new installer; throws std::invalid_argument naming the unknown name and the known ones.
    std::unique_ptr<Installer> Create(std::string_view name) const;
    /// Registered names, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
};

} // namespace Di
