#pragma once

#include "platform/file_calls.h"

#include <cerrno>
#include <set>
#include <string>
#include <unistd.h>

namespace sv::testing {

// Thrown where the process would have died; nothing after it reaches the disk.
struct SimulatedCrash {};

// The real file calls, numbered from 1, with one call (or every call of one kind) made to
// fail with EIO, or to stop the program as a crash would: that call and every later one do
// nothing, and the files it had open are closed as the system would on its death.
class FaultyFileCalls final : public platform::FileCalls {
  public:
    enum class Fault { None, Fail, Crash };

    FaultyFileCalls() = default;
    FaultyFileCalls(int faultyCall, Fault fault) : faultyCall_(faultyCall), fault_(fault) {}
    // Fails every call of the kind ("hardLink", "readAll", ...).
    explicit FaultyFileCalls(std::string failingKind) : failingKind_(std::move(failingKind)) {}
    ~FaultyFileCalls() override { closeOpenFiles(); }

    int callCount() const { return count_; }
    // The kind of the call that failed or crashed, empty when none did.
    const std::string& faultyKind() const { return faultyKind_; }

    int createExclusive(const std::filesystem::path& path, unsigned mode, int& fd) override {
        if (const int error = enter("createExclusive")) return error;
        const int error = FileCalls::createExclusive(path, mode, fd);
        if (error == 0) open_.insert(fd);
        return error;
    }
    int setMode(int fd, unsigned mode) override {
        return pass("setMode", [&] { return FileCalls::setMode(fd, mode); });
    }
    int writeAll(int fd, const unsigned char* bytes, std::size_t size) override {
        return pass("writeAll", [&] { return FileCalls::writeAll(fd, bytes, size); });
    }
    int syncFile(int fd) override {
        return pass("syncFile", [&] { return FileCalls::syncFile(fd); });
    }
    int closeFile(int fd) override {
        if (const int error = enter("closeFile")) return error;
        open_.erase(fd);
        return FileCalls::closeFile(fd);
    }
    int modeOf(const std::filesystem::path& path, unsigned& mode) override {
        return pass("modeOf", [&] { return FileCalls::modeOf(path, mode); });
    }
    int readAll(const std::filesystem::path& path, std::vector<unsigned char>& bytes) override {
        return pass("readAll", [&] { return FileCalls::readAll(path, bytes); });
    }
    int hardLink(const std::filesystem::path& existing,
                 const std::filesystem::path& link) override {
        return pass("hardLink", [&] { return FileCalls::hardLink(existing, link); });
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return pass("rename", [&] { return FileCalls::rename(from, to); });
    }
    int remove(const std::filesystem::path& path) override {
        return pass("remove", [&] { return FileCalls::remove(path); });
    }
    int syncFolder(const std::filesystem::path& folder) override {
        return pass("syncFolder", [&] { return FileCalls::syncFolder(folder); });
    }

  private:
    // Returns the error this call gets instead of running, or 0 to run it.
    int enter(const char* kind) {
        if (dead_) return EIO;
        ++count_;
        const bool faulty =
            kind == failingKind_ || (fault_ != Fault::None && count_ == faultyCall_);
        if (!faulty) return 0;
        faultyKind_ = kind;
        if (fault_ != Fault::Crash) return EIO;
        dead_ = true;
        closeOpenFiles();
        throw SimulatedCrash{};
    }
    template <typename Call> int pass(const char* kind, Call&& call) {
        if (const int error = enter(kind)) return error;
        return call();
    }
    void closeOpenFiles() {
        for (const int fd : open_)
            ::close(fd);
        open_.clear();
    }

    int faultyCall_ = 0;
    Fault fault_ = Fault::None;
    std::string failingKind_;
    std::string faultyKind_;
    int count_ = 0;
    bool dead_ = false;
    std::set<int> open_;
};

} // namespace sv::testing
