// A value, or the message saying why there is none: how the core reports every failure a
// user can cause (a damaged file, a garbled answer, a mistyped value, a bad CSV line).
// Exceptions stay for broken preconditions and errno stays inside the platform layer.
//
// The shape is C++23's std::expected<T, std::string>, so that the move to it is a rename once
// every compiler the build uses (GCC, clang for the sanitizers, MinGW) ships it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace sv {

// The failing half of a Result: the message, in the words the user will read.
struct Failure {
    std::string message;
};

template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool has_value() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    // Asking a failed Result for its value is a fault in the caller, not in the input.
    T& value() & { return checked(); }
    const T& value() const& { return const_cast<Result*>(this)->checked(); }
    T&& value() && { return std::move(checked()); }
    T& operator*() & { return checked(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &checked(); }
    const T* operator->() const { return &value(); }

    // The message of a failed Result; empty when it holds a value.
    const std::string& error() const noexcept {
        static const std::string none;
        return has_value() ? none : std::get<1>(state_);
    }
    // The same failure, to hand on from a function of another result type.
    Failure failure() const { return Failure{error()}; }

  private:
    T& checked() {
        if (!has_value()) throw std::logic_error("a failed result has no value: " + error());
        return std::get<0>(state_);
    }

    std::variant<T, std::string> state_;
};

// Success with nothing to return, or a failure.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)), failed_(true) {}

    bool has_value() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return has_value(); }
    const std::string& error() const noexcept { return error_; }
    Failure failure() const { return Failure{error_}; }

  private:
    std::string error_;
    bool failed_ = false;
};

} // namespace sv
