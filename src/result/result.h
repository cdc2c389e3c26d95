// A value, or the message saying why there is none: how the core reports every failure a
// user can cause (a damaged file, a garbled answer, a mistyped value, a bad CSV line).
// Exceptions stay for broken preconditions and errno stays inside the platform layer.
//
// The shape is C++23's std::expected<T, std::string> (std::expected<T, F> where a failure
// carries more than its message), so that the move to it is a rename once
// every compiler the build uses (GCC, clang for the sanitizers, MinGW) ships it.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace sv {

// The failing half of a Result: the message, in the words the user will read.
struct Failure {
    std::string message;
};

// A function whose callers need more than the message (whether a file was missing, the
// system's reason alone) fails with a type derived from Failure: Result<T, ThatFailure>. Its
// failure() hands on as a plain Failure to any other Result.
template <class T, class F = Failure> class [[nodiscard]] Result {
    static_assert(std::is_base_of_v<Failure, F>, "a failure holds the message the user reads");

  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(F failure) : state_(std::in_place_index<1>, std::move(failure)) {}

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
        return has_value() ? none : std::get<1>(state_).message;
    }
    // The same failure, to hand on from a function of another result type.
    F failure() const { return has_value() ? F{} : std::get<1>(state_); }

  private:
    T& checked() {
        if (!has_value()) throw std::logic_error("a failed result has no value: " + error());
        return std::get<0>(state_);
    }

    std::variant<T, F> state_;
};

// Success with nothing to return, or a failure.
template <class F> class [[nodiscard]] Result<void, F> {
    static_assert(std::is_base_of_v<Failure, F>, "a failure holds the message the user reads");

  public:
    Result() = default;
    Result(F failure) : failure_(std::move(failure)), failed_(true) {}

    bool has_value() const noexcept { return !failed_; }
    explicit operator bool() const noexcept { return has_value(); }
    const std::string& error() const noexcept { return failure_.message; }
    F failure() const { return failure_; }

  private:
    F failure_{};
    bool failed_ = false;
};

// For a function whose caller must check its input first: a failure that reaches it is the
// caller's fault, thrown as std::invalid_argument with the check's message.
inline void requireChecked(const Result<void>& check) {
    if (!check) throw std::invalid_argument(check.error());
}

} // namespace sv
