/*
 * Keeps a name-to-factory map that refuses bad registrations up front, so a later lookup by name
 * either runs a usable factory or throws.
 */
#include "di/InstallerRegistry.h"

#include <stdexcept>

namespace Di {

void InstallerRegistry::Register(std::string name, Factory factory) {
    if (name.empty())
        throw std::invalid_argument("InstallerRegistry: an installer needs a name");
    if (!factory)
        throw std::invalid_argument("InstallerRegistry: installer '" + name + "' has no factory");
    // Checked explicitly because emplace would silently keep the first factory and drop this one.
    if (_factories.count(name))
        throw std::invalid_argument("InstallerRegistry: installer '" + name + "' is registered twice");
    _factories.emplace(std::move(name), std::move(factory));
}

bool InstallerRegistry::Contains(std::string_view name) const {
    // The map's transparent std::less<> lets a string_view be looked up without building a
    // std::string.
    return _factories.find(name) != _factories.end();
}

std::unique_ptr<Installer> InstallerRegistry::Create(std::string_view name) const {
    auto it = _factories.find(name);
    if (it == _factories.end()) {
        std::string known;
        // Names come in map order, so "B" registered before "A" still reads "A, B".
        for (const auto& [n, f] : _factories)
            known += (known.empty() ? "" : ", ") + n;
        throw std::invalid_argument("no installer named '" + std::string(name) +
                                    "' (known: " + (known.empty() ? "none" : known) + ")");
    }
    auto installer = it->second();
    // A null result is a logic_error, unlike the invalid_argument for an unknown name.
    if (!installer)
        throw std::logic_error("InstallerRegistry: the factory of '" + it->first + "' made nothing");
    return installer;
}

std::vector<std::string> InstallerRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : _factories)
        out.push_back(n);
    return out;
}

} // namespace Di
