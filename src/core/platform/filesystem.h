#pragma once

// The operating system's files, as the box store needs them: reads and writes at
// offsets, a data flush, a cut, an atomic replacement and an exclusive lock taken
// without waiting. One implementation per system (filesystem_posix.cpp,
// filesystem_windows.cpp), chosen when building; both keep the same contract.
// Standard C++ only, so that the layer builds and is tested alone on either system.
//
// Paths are UTF-8. Every failure throws SystemError, whose message names the
// operation, the path and the system's reason, and whose code is the matching
// errno value (ENOSPC for a full disk on both systems), so that callers can name
// the reason to the user.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ferovine::platform {

// A file descriptor on POSIX systems, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle noFile = -1;

class SystemError : public std::runtime_error {
public:
    SystemError(const std::string &message, int code) : std::runtime_error(message), m_code(code) {}
    // An errno value.
    int code() const { return m_code; }

private:
    int m_code;
};

enum class OpenMode {
    ReadOnly,            // the file must exist
    ReadWrite,           // the file must exist
    ReadWriteCreate,     // created empty when missing, kept otherwise
    WriteCreateTruncate, // created or emptied
    WriteCreateNew,      // created; fails with EEXIST when it exists
};

FileHandle openFile(const std::string &path, OpenMode mode);
// Closing noFile does nothing.
void closeFile(FileHandle file);
std::int64_t fileSize(FileHandle file, const std::string &path);
// Reads up to `size` bytes at `offset`; returns fewer only at the end of the file.
std::int64_t readAt(FileHandle file, char *data, std::int64_t size, std::int64_t offset,
                    const std::string &path);
// One write at `offset`; returns the number of bytes written (possibly fewer than
// `size`), or -1 with `error` set to an errno value. Callers retry short writes.
std::int64_t writeSomeAt(FileHandle file, const char *data, std::int64_t size, std::int64_t offset,
                         int &error);
// Flushes the file's data (and its size) to the disk; returns 0 or an errno value.
int syncData(FileHandle file);
void truncate(FileHandle file, std::int64_t size, const std::string &path);
// Makes a created, renamed or deleted entry of `dir` durable (best effort; on
// Windows the replacement itself is written through).
void syncDirectory(const std::string &dir);
bool exists(const std::string &path);
// Moves `from` over `to`, replacing it atomically when it exists.
void replace(const std::string &from, const std::string &to);
// Deletes the file if it exists.
void removeIfExists(const std::string &path);

// Opens (creating) the lock file and takes an exclusive lock on it without
// waiting. Returns noFile when another process holds it. The holder deletes the
// file before closing it; a lock taken on a file no longer at its path is
// retried.
FileHandle tryLock(const std::string &lockPath);

} // namespace ferovine::platform
