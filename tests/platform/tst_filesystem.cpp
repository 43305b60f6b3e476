// The system's file layer, checked the same way on every system: it builds with
// the standard library alone, so the Windows build runs under Wine on Linux.
//
//   tst_filesystem             runs every check in a fresh temporary folder
//   tst_filesystem lock PATH   (the second process) exits 0 when it took the
//                              lock on PATH, 3 when another process holds it

#include "platform/filesystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char **environ;
#endif

namespace fs = std::filesystem;
using namespace ferovine::platform;

namespace {

int failures = 0;

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "ÉCHEC %s:%d: %s\n", __FILE__, __LINE__, #condition);            \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

std::string self;

std::string utf8(const fs::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path fromUtf8(const std::string &text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string contents(FileHandle file, const std::string &path)
{
    std::string data(size_t(fileSize(file, path)), '\0');
    data.resize(size_t(readAt(file, data.data(), std::int64_t(data.size()), 0, path)));
    return data;
}

void writeAll(FileHandle file, const std::string &data, std::int64_t offset)
{
    std::int64_t done = 0;
    while (done < std::int64_t(data.size())) {
        int error = 0;
        const std::int64_t n =
            writeSomeAt(file, data.data() + done, std::int64_t(data.size()) - done, offset + done, error);
        CHECK(n > 0 && error == 0);
        if (n <= 0)
            return;
        done += n;
    }
}

// Expects `call` to throw SystemError with `code`.
void expectFailure(const std::function<void()> &call, int code)
{
    try {
        call();
        CHECK(!"no failure");
    } catch (const SystemError &e) {
        CHECK(e.code() == code);
        CHECK(std::strlen(e.what()) > 0);
    }
}

// Runs this program again as `tst_filesystem lock PATH`; returns its exit code.
int lockInOtherProcess(const std::string &path)
{
#ifdef _WIN32
    auto wide = [](const std::string &text) {
        std::wstring result(size_t(text.size()), L'\0');
        const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(),
                                          int(result.size()));
        result.resize(size_t(n > 0 ? n : 0));
        return result;
    };
    std::wstring command = L"\"" + wide(self) + L"\" lock \"" + wide(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
#else
    std::vector<std::string> args{self, "lock", path};
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

void appendSyncAndReadAtOffsets(const fs::path &dir)
{
    // An accented name with a euro sign: the path goes through as UTF-8.
    const std::string path = utf8(dir / u8"Soirée d'été — 5 €.box");
    const FileHandle file = openFile(path, OpenMode::ReadWriteCreate);
    CHECK(file != noFile);
    writeAll(file, "0123456789", 0);
    writeAll(file, "abcdef", 10);
    CHECK(syncData(file) == 0);
    CHECK(fileSize(file, path) == 16);
    CHECK(fs::exists(fromUtf8(path)));
    CHECK(exists(path));

    char buffer[8] = {};
    CHECK(readAt(file, buffer, 4, 8, path) == 4);
    CHECK(std::string(buffer, 4) == "89ab");
    // At the end of the file a read gives what is there, then nothing.
    CHECK(readAt(file, buffer, 8, 12, path) == 4);
    CHECK(std::string(buffer, 4) == "cdef");
    CHECK(readAt(file, buffer, 8, 16, path) == 0);
    // Writing in the middle leaves the rest.
    writeAll(file, "XY", 3);
    CHECK(contents(file, path) == "012XY56789abcdef");
    closeFile(file);

    // Opened again, the bytes are there; ReadWriteCreate keeps them.
    const FileHandle again = openFile(path, OpenMode::ReadWriteCreate);
    CHECK(contents(again, path) == "012XY56789abcdef");
    closeFile(again);
    const FileHandle reader = openFile(path, OpenMode::ReadOnly);
    CHECK(contents(reader, path) == "012XY56789abcdef");
    closeFile(reader);
}

void truncateAndCreateModes(const fs::path &dir)
{
    const std::string path = utf8(dir / "cut.box");
    FileHandle file = openFile(path, OpenMode::ReadWriteCreate);
    writeAll(file, "frame-1 frame-2 torn", 0);
    truncate(file, 15, path);
    CHECK(fileSize(file, path) == 15);
    CHECK(contents(file, path) == "frame-1 frame-2");
    // Written on after the cut, from its end.
    writeAll(file, "!", 15);
    CHECK(contents(file, path) == "frame-1 frame-2!");
    closeFile(file);

    file = openFile(path, OpenMode::WriteCreateTruncate);
    CHECK(fileSize(file, path) == 0);
    closeFile(file);

    expectFailure([&] { openFile(path, OpenMode::WriteCreateNew); }, EEXIST);
    expectFailure([&] { openFile(utf8(dir / "absent.box"), OpenMode::ReadOnly); }, ENOENT);
    expectFailure([&] { openFile(utf8(dir / "absent.box"), OpenMode::ReadWrite); }, ENOENT);
    closeFile(noFile); // nothing happens
}

void replaceExistingFile(const fs::path &dir)
{
    const std::string box = utf8(dir / "cartes.box");
    const std::string compacted = utf8(dir / "cartes.boxc");
    FileHandle file = openFile(box, OpenMode::ReadWriteCreate);
    writeAll(file, "old and long contents", 0);
    CHECK(syncData(file) == 0);
    closeFile(file);
    // The compacted copy replaces the box (closed first: Windows cannot replace an open file).
    const FileHandle copy = openFile(compacted, OpenMode::WriteCreateTruncate);
    writeAll(copy, "new", 0);
    CHECK(syncData(copy) == 0);
    closeFile(copy);
    replace(compacted, box);
    syncDirectory(utf8(dir));

    CHECK(!exists(compacted));
    file = openFile(box, OpenMode::ReadWrite);
    CHECK(contents(file, box) == "new");
    closeFile(file);

    expectFailure([&] { replace(utf8(dir / "absent"), box); }, ENOENT);
    removeIfExists(box);
    CHECK(!exists(box));
    removeIfExists(box); // already gone: no failure
}

void lockRefusesSecondProcess(const fs::path &dir)
{
    const std::string lock = utf8(dir / u8"cartes é.lock");
    const FileHandle held = tryLock(lock);
    CHECK(held != noFile);
    CHECK(lockInOtherProcess(lock) == 3);
    // The holder deletes the file, then lets go: the next one takes a fresh lock.
    removeIfExists(lock);
    closeFile(held);
    CHECK(lockInOtherProcess(lock) == 0);
    const FileHandle again = tryLock(lock);
    CHECK(again != noFile);
    closeFile(again);
}

} // namespace

int main(int argc, char **argv)
{
    self = argv[0];
#ifdef _WIN32
    {
        wchar_t module[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(nullptr, module, DWORD(std::size(module)));
        self = utf8(fs::path(std::wstring(module, n)));
    }
#else
    self = fs::absolute(argv[0]).string();
#endif
    if (argc == 3 && std::string(argv[1]) == "lock") {
        std::string path = argv[2];
#ifdef _WIN32
        // argv is in the ANSI code page there; the path is taken from the wide command line.
        int count = 0;
        wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (wide && count == 3)
            path = utf8(fs::path(wide[2]));
        LocalFree(wide);
#endif
        const FileHandle lock = tryLock(path);
        if (lock == noFile)
            return 3;
        closeFile(lock);
        return 0;
    }

    const fs::path dir = fs::temp_directory_path() / ("ferovine-filesystem-" + std::to_string(
#ifdef _WIN32
                                                                                  GetCurrentProcessId()
#else
                                                                                  getpid()
#endif
                                                                                      ));
    fs::remove_all(dir);
    fs::create_directories(dir);
    try {
        appendSyncAndReadAtOffsets(dir);
        truncateAndCreateModes(dir);
        replaceExistingFile(dir);
        lockRefusesSecondProcess(dir);
    } catch (const SystemError &e) {
        std::fprintf(stderr, "ÉCHEC : %s (errno %d)\n", e.what(), e.code());
        ++failures;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (failures == 0)
        std::printf("couche fichiers : toutes les vérifications passent\n");
    return failures == 0 ? 0 : 1;
}
