/*
 * Picks the folder for saved data, and reads and replaces files whole. Both WriteFileAtomic
 * overloads create a temporary file, then hand its descriptor to WriteAndReplace, which writes,
 * flushes and renames it over the target. A write, flush or rename that fails removes the
 * temporary and leaves the old file in place. Reads and writes report failure by returning false
 * with a reason in error.
 */
#include "engine/platform/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

std::string DefaultDataPath() {
    // The XDG data home, as desktop players expect; HOME as the fallback, the working folder last.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/wendry2";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/wendry2";
    return "wendry2-data";
}

// Reads errno at the time of the call, so it has to run before any close or unlink that could
// change it.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

void Storage::SetPersistentDataPath(const std::string& folder) { OverridePath() = folder; }

// An empty override means the default folder. A failure to create the folder is not reported here;
// the path is returned either way.
std::string Storage::PersistentDataPath() {
    std::string path = OverridePath().empty() ? DefaultDataPath() : OverridePath();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

bool Storage::ReadFile(const std::string& path, std::string& contents, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = Errno("cannot open", path);
        return false;
    }
    std::string data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    // Assigned only after the whole file was read, so a failed read leaves the caller's string as
    // it was.
    contents = std::move(data);
    return true;
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& contents,
                              std::string& error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The temporary must be in the same folder: rename is only atomic within one file system.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the X characters inside temp itself, so temp names the real file from here
    // on.
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = Errno("cannot create a temporary file for", path);
        return false;
    }
    return WriteAndReplace(fd, temp, path, contents, error);
}

bool Storage::WriteFileAtomic(const std::string& path, const std::string& contents,
                              const std::string& temp, std::string& error) {
    // O_EXCL makes this fail when temp already exists, rather than overwrite it. The caller must
    // choose a name on the same file system as path, or the rename fails.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno("cannot create", temp);
        return false;
    }
    return WriteAndReplace(fd, temp, path, contents, error);
}

bool Storage::WriteAndReplace(int fd, const std::string& temp, const std::string& path,
                              const std::string& contents, std::string& error) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // One write may take fewer bytes than asked: if 4096 of 10000 are accepted, the loop goes
        // on with the other 5904.
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            error = Errno("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        error = Errno("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    // A read-only old file is replaced all the same: rename needs only the folder's permission.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    // Flush the folder too, so the rename itself survives a power cut.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so the working folder is opened. The new file is already in
    // place, so failing to open or flush the folder does not change the result.
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
