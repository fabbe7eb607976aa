// The DLL's own operator new and delete, on the C run-time's heap. A Windows DLL links its
// own copy of the C++ run-time's, and that one throws on failure: it brings the exception
// machinery and its demangler, most of the DLL's size, for one small block per window. As
// with the uncaught exception before, a failed allocation ends the process.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    void* const block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        std::abort();
    return block;
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
