#include "engine/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace Engine {

SharedLibrary::SharedLibrary(const char* soname, const char* what) : _soname(soname), _what(what) {
    // Global, so that a library opened later that needs this one shares its one copy.
    _handle = ::dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
    if (!_handle) {
        const char* why = ::dlerror();
        throw std::runtime_error("cannot load " + _what + " (" + _soname +
                                 "): " + (why ? why : "unknown error"));
    }
}

void* SharedLibrary::Symbol(const char* name) const {
    ::dlerror();
    void* symbol = ::dlsym(_handle, name);
    if (!symbol)
        throw std::runtime_error(_what + " (" + _soname + ") has no " + name + "; is it too old?");
    return symbol;
}

} // namespace Engine
