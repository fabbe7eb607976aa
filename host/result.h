// What a fallible function of the host hands back: its value, or a one-line text of why
// there is none. The one way a host function reports failure.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace host {

// The value of a function that only succeeds or fails.
struct Done {};

// Why a function failed, as one line; converts to a Result of any type.
struct Failure {
    std::string text;
};

template <typename T = Done> class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.text)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Empty while there is a value.
    const std::string& error() const { return error_; }

  private:
    std::optional<T> value_;
    std::string error_;
};

} // namespace host
