/*
 * Writes text or a picture under a temporary name beside its target and renames it into place only
 * once the writing has succeeded. Both writers pass their outcome to Commit, which does the
 * renaming or the clean-up.
 */
#include "host/program/live/whole_file.h"

#include "host/program/png_writer.h"

#include <fstream>

namespace orbhost {

namespace {

std::filesystem::path PartialOf(const std::filesystem::path& path) {
    std::filesystem::path partial = path;
    partial += ".partial";
    return partial;
}

// Puts the written partial file in its place, or removes it.
bool Commit(bool written, const std::filesystem::path& path) {
    const std::filesystem::path partial = PartialOf(path);
    std::error_code failed;
    if (written)
        std::filesystem::rename(partial, path, failed);
    if (written && !failed)
        return true;
    std::filesystem::remove(partial, failed);
    return false;
}

} // namespace

bool WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    bool written = false;
    {
        std::ofstream out(PartialOf(path), std::ios::binary);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, and a full disk may show only then, so the stream's state is
        // read afterwards.
        out.close();
        written = static_cast<bool>(out);
    }
    return Commit(written, path);
}

bool WriteWholePng(const std::filesystem::path& path, const Image& image) {
    return Commit(WritePng(PartialOf(path), image), path);
}

} // namespace orbhost
