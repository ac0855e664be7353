#pragma once

#include <cstddef>

namespace quill
{

// Whether `length` bytes are text the framework's strings can hold safely: well-formed UTF-8 with no NUL,
// no overlong forms, no surrogates and nothing above U+10FFFF. Its string code trusts what it is given: a
// broken lead byte makes its scans run past the end of the buffer, and an overlong NUL makes a copy
// write past its allocation. Everything from outside (saved states, typed entries, command lines) is checked
// with this before it becomes a juce::String.
bool isWellFormedUtf8(const char* text, std::size_t length) noexcept;

} // namespace quill
