#pragma once

#include <cstring>
#include <string>

// Libraries the game needs only now and then (the SVG library on a raster-cache miss,
// the sound mixer with a sound device, the font library when text is drawn, the image
// library for a screenshot) are opened when first needed rather than by the dynamic
// loader at start: together they pull in some fifty more shared objects, whose mapping
// and binding a start would pay for every time.
namespace Engine {

/// One system library, opened by its soname and never closed (such libraries keep
/// process-wide state). Any thread.
class SharedLibrary {
public:
    /// Throws std::runtime_error naming `what` (e.g. "the SVG library"), the soname and
    /// the loader's reason when it cannot be opened.
    SharedLibrary(const char* soname, const char* what);

    /// Points `function` at the library's `name` (or at one of the libraries it needs);
    /// throws std::runtime_error naming both when it is missing.
    template <class Function> void Bind(Function& function, const char* name) const {
        static_assert(sizeof(Function) == sizeof(void*));
        void* symbol = Symbol(name);
        std::memcpy(&function, &symbol, sizeof function);
    }

private:
    void* Symbol(const char* name) const;
    void* _handle = nullptr;
    std::string _soname;
    std::string _what;
};

} // namespace Engine

namespace Engine {

/// The one `Table` of the process (see ROACH_LIBRARY_TABLE), its library opened by the
/// first call; threads may race to it. A call that throws leaves the next one to try again.
template <class Table> const Table& LoadedLibrary() {
    static const Table table;
    return table;
}

} // namespace Engine

// A table of a library's functions, each a member named and typed like the function
// itself, bound when the table is made: FUNCTIONS(X) lists them as X(name) X(name) ...
#define ROACH_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define ROACH_LIBRARY_BIND(name) library.Bind(name, #name);
#define ROACH_LIBRARY_TABLE(Table, soname, what, FUNCTIONS)                                                  \
    struct Table {                                                                                           \
        FUNCTIONS(ROACH_LIBRARY_MEMBER)                                                                      \
        Table() {                                                                                            \
            ::Engine::SharedLibrary library(soname, what);                                                   \
            FUNCTIONS(ROACH_LIBRARY_BIND)                                                                    \
        }                                                                                                    \
    };
