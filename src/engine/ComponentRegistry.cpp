#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Engine {
namespace {
// Filled during static initialisation by ROACH_REGISTER_COMPONENT; a function-local
// static so the order of translation units does not matter.
std::map<std::string, ComponentRegistry::Entry, std::less<>>& Entries() {
    static std::map<std::string, ComponentRegistry::Entry, std::less<>> entries;
    return entries;
}
} // namespace

void ComponentRegistry::Add(Entry entry) {
    auto& entries = Entries();
    if (entries.count(entry.name))
        throw std::logic_error("ComponentRegistry: '" + entry.name + "' is registered twice");
    std::string name = entry.name;
    entries.emplace(std::move(name), std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, e] : Entries())
        names.push_back(name);
    return names;
}

} // namespace Engine
