/*
 * Makes type names readable with the C++ ABI's demangler and can cut them down to their last
 * component.
 */
#include "di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Di {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = TypeName(type);
    // The last "::" outside template brackets and parentheses ("(anonymous namespace)").
    std::size_t start = 0;
    // For "A::B<C::D>" the first "::" sets start to 3; the second lies at depth 1 and is skipped,
    // giving "B<C::D>".
    int depth = 0;
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

} // namespace Di
