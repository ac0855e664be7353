#pragma once

#include <cstddef>

namespace quill
{

// Whether a saved state's XML text is something this plug-in ever writes: valid UTF-8 holding an optional
// XML declaration and one element tree of elements and quoted attributes, with only white space between
// elements (no text, comments, CDATA or processing instructions inside). The framework's XML reader can
// read past the end of invalid UTF-8 and can loop forever on some malformed input, so damaged data is
// turned away before it gets there. Linear in the length; nesting deeper than 32 is refused.
bool isReadableStateText(const char* text, std::size_t length) noexcept;

} // namespace quill
