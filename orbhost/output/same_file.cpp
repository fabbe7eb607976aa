#include "orbhost/output/same_file.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <system_error>

namespace orbhost {

namespace {

// The path as it will be made: its folder's links resolved as far as the folder is there,
// ".." and "." taken away. A link at the name itself stays, as it is replaced, not followed.
std::filesystem::path FullPath(const std::filesystem::path& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed)
        return path.lexically_normal();
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(absolute.parent_path(), failed);
    if (failed)
        return absolute.lexically_normal();
    return (folder / absolute.filename()).lexically_normal();
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code failed;
    if (a == b)
        return true;
    const bool same = std::filesystem::equivalent(a, b, failed);
    return same && !failed;
}

} // namespace

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code failed;
    const bool aThere = std::filesystem::exists(a, failed);
    const bool bThere = std::filesystem::exists(b, failed);
    if (aThere && bThere) {
        const bool same = std::filesystem::equivalent(a, b, failed);
        return same && !failed;
    }
    if (aThere || bThere)
        return false;
    const std::filesystem::path fullA = FullPath(a), fullB = FullPath(b);
    return SameFolder(fullA.parent_path(), fullB.parent_path()) &&
           host::NameKey(host::PathText(fullA.filename())) ==
               host::NameKey(host::PathText(fullB.filename()));
}

} // namespace orbhost
