/*
 * Carries out the file operations of the platform layer with Win32 calls. UTF-8 paths are turned
 * into UTF-16 on the way in, and Windows errors are turned into errno values on the way out. Most
 * failures are thrown as SystemError, but writeSomeAt() and syncData() hand the errno value back
 * to the caller. Reads and writes carry their own offset, so they do not depend on where the
 * handle's file pointer stands. Locking rests on two things together: a lock on an open handle,
 * and proof that the handle's file is still the one at the path.
 */
#include "filesystem.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>

namespace ferovine::platform {

namespace {

// The errno value closest to a Windows error, so that callers name the same
// reasons on both systems.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EWOULDBLOCK;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NO_UNICODE_TRANSLATION:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENODEV;
    default:
        // An error not listed above is reported as EIO, so a caller that must tell a new reason
        // apart needs a case for it here.
        return EIO;
    }
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    // The first call only measures. As the length is passed explicitly, no terminator is counted
    // in the size. A failed conversion gives an empty string instead of throwing, because this
    // runs while an error message is being built.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr,
                            nullptr);
    return result;
}

std::string reasonOf(DWORD error)
{
    wchar_t *buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
    // the cast of a pointer to a pointer and the LocalFree() below. IGNORE_INSERTS is needed
    // because system messages may hold placeholders such as %1, for which no arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "Windows error " + std::to_string(error) : utf8(text);
}

[[noreturn]] void fail(const char *what, const std::string &path, DWORD error)
{
    throw SystemError(std::string(what) + ' ' + path + ": " + reasonOf(error), errnoOf(error));
}

// UTF-16 path for the wide functions. Separators become backslashes, and an
// absolute path too long for the classic limit gets the \\?\ prefix.
std::wstring widePath(const std::string &path)
{
    if (path.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), int(path.size()),
                                         nullptr, 0);
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail here, with EINVAL, instead of naming a
    // different file through replacement characters.
    if (size <= 0)
        fail("Could not convert the path", path, ERROR_NO_UNICODE_TRANSLATION);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), int(path.size()), wide.data(), size);
    for (wchar_t &c : wide)
        if (c == L'/')
            c = L'\\';
    const bool driveAbsolute = wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\';
    if (driveAbsolute && wide.size() >= MAX_PATH - 12)
        wide.insert(0, L"\\\\?\\");
    return wide;
}

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileHandle fileOf(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

OVERLAPPED at(std::int64_t offset)
{
    OVERLAPPED position{};
    // The offset is split into two 32-bit halves: 5 GiB is 0x140000000, which gives Offset
    // 0x40000000 and OffsetHigh 1.
    position.Offset = DWORD(std::uint64_t(offset) & 0xffffffffu);
    position.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    return position;
}

// Every handle lets other handles read, write, delete and rename the file, as
// POSIX does: the store replaces a box that is open, and deletes its lock file
// while holding it.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openWide(const std::string &path, DWORD access, DWORD disposition)
{
    // Without FILE_FLAG_OVERLAPPED, reads and writes finish before they return, even when given an
    // OVERLAPPED. Null security attributes keep child processes from inheriting the handle.
    return CreateFileW(widePath(path).c_str(), access, shareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

FileHandle openFile(const std::string &path, OpenMode mode)
{
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
    case OpenMode::ReadOnly: access = GENERIC_READ; break;
    case OpenMode::ReadWrite: break;
    case OpenMode::ReadWriteCreate: disposition = OPEN_ALWAYS; break;
    case OpenMode::WriteCreateTruncate: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    // CREATE_NEW fails when the file exists, which reaches the caller as EEXIST.
    case OpenMode::WriteCreateNew: access = GENERIC_WRITE; disposition = CREATE_NEW; break;
    }
    const HANDLE handle = openWide(path, access, disposition);
    if (handle == INVALID_HANDLE_VALUE)
        fail("Could not open", path, GetLastError());
    return fileOf(handle);
}

void closeFile(FileHandle file)
{
    if (file != noFile)
        CloseHandle(handleOf(file));
}

std::int64_t fileSize(FileHandle file, const std::string &path)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handleOf(file), &size))
        fail("Could not read the size of", path, GetLastError());
    return size.QuadPart;
}

std::int64_t readAt(FileHandle file, char *data, std::int64_t size, std::int64_t offset,
                    const std::string &path)
{
    std::int64_t done = 0;
    while (done < size) {
        OVERLAPPED position = at(offset + done);
        // One call takes a 32-bit length, so large reads go in steps of at most 1 GiB: 2.5 GiB
        // takes at least three.
        const DWORD want = DWORD(std::min<std::int64_t>(size - done, 1 << 30));
        DWORD got = 0;
        if (!ReadFile(handleOf(file), data + done, want, &got, &position)) {
            const DWORD error = GetLastError();
            // Reading at or past the end with an explicit offset fails with this error instead of
            // succeeding with zero bytes. Both forms end the loop, and the caller sees a count
            // below `size`.
            if (error == ERROR_HANDLE_EOF)
                break;
            fail("Could not read", path, error);
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::int64_t writeSomeAt(FileHandle file, const char *data, std::int64_t size, std::int64_t offset,
                         int &error)
{
    // Makes a single attempt of at most 1 GiB. The result may be less than `size`, and the caller
    // must then go on from the new offset.
    OVERLAPPED position = at(offset);
    const DWORD want = DWORD(std::min<std::int64_t>(size, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(handleOf(file), data, want, &written, &position)) {
        error = errnoOf(GetLastError());
        return -1;
    }
    error = 0;
    return written;
}

int syncData(FileHandle file)
{
    // FlushFileBuffers() needs a handle with write access; one opened ReadOnly gives EACCES.
    return FlushFileBuffers(handleOf(file)) ? 0 : errnoOf(GetLastError());
}

void truncate(FileHandle file, std::int64_t size, const std::string &path)
{
    LARGE_INTEGER position;
    position.QuadPart = size;
    // SetEndOfFile() cuts at the file pointer, so the pointer has to be moved first. A `size`
    // beyond the present end lengthens the file.
    if (!SetFilePointerEx(handleOf(file), position, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(file)))
        fail("Could not cut", path, GetLastError());
}

void syncDirectory(const std::string &)
{
    // Windows has no flush of a folder entry; replace() writes through instead.
}

bool exists(const std::string &path)
{
    // True for folders too. Any failure to read the attributes counts as absent, but a path that
    // is not valid UTF-8 throws.
    return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void replace(const std::string &from, const std::string &to)
{
    // Without MOVEFILE_COPY_ALLOWED, both paths must be on the same volume.
    if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail("Could not rename", from, GetLastError());
}

void removeIfExists(const std::string &path)
{
    if (!DeleteFileW(widePath(path).c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            fail("Could not delete", path, error);
    }
}

FileHandle tryLock(const std::string &lockPath)
{
    // The returned handle owns the lock, and closing it releases the lock. noFile means that
    // another handle holds it; other failures throw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Not emptied at opening: another process may hold a lock on it.
        const HANDLE handle = openWide(lockPath, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // A lock file being deleted by its holder cannot be opened until it is gone.
            if (error == ERROR_ACCESS_DENIED && attempt + 1 < 100) {
                // Waits 1 ms up to 99 times, so a lasting denial is still thrown on the last
                // attempt.
                Sleep(1);
                continue;
            }
            fail("Could not lock", lockPath, error);
        }
        OVERLAPPED whole{};
        // The range starts at 0 and has the greatest possible length, so it also covers an empty
        // file.
        if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                        MAXDWORD, &whole)) {
            const DWORD error = GetLastError();
            CloseHandle(handle);
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
                return noFile;
            fail("Could not lock", lockPath, error);
        }
        // Still the file at the path? (Its holder may have deleted it meanwhile.)
        BY_HANDLE_FILE_INFORMATION held;
        BY_HANDLE_FILE_INFORMATION current;
        const HANDLE atPath = CreateFileW(widePath(lockPath).c_str(), 0, shareAll, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Suppose A deletes the file while holding it, after B has opened it. B could then lock
        // the deleted file while C locks a new one at the same path. Comparing volume and file
        // index exposes this, and as both handles are open, the index cannot have been reused.
        const bool same = atPath != INVALID_HANDLE_VALUE &&
                          GetFileInformationByHandle(handle, &held) &&
                          GetFileInformationByHandle(atPath, &current) &&
                          held.dwVolumeSerialNumber == current.dwVolumeSerialNumber &&
                          held.nFileIndexHigh == current.nFileIndexHigh &&
                          held.nFileIndexLow == current.nFileIndexLow;
        if (atPath != INVALID_HANDLE_VALUE)
            CloseHandle(atPath);
        if (same)
            return fileOf(handle);
        CloseHandle(handle);
    }
    fail("Could not lock", lockPath, ERROR_LOCK_VIOLATION);
}

} // namespace ferovine::platform
