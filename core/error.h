#pragma once
// Input/output and conversion failures of the platform. The application's
// event boundary shows the message and abandons the action that caused it.
#include <stdexcept>
#include <string>

namespace vx {

class VxError : public std::runtime_error {
public:
    explicit VxError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vx
