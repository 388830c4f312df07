# cmake -DINPUT=file -DOUTPUT=file.cpp -P embed_bytes.cmake
# Writes tavmoor::layouts::programIcon() returning a copy of INPUT's bytes.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line. CMake's regular expressions have no {n}
# repetition, so one line's pattern is spelled out.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line_of_bytes)
string(REGEX REPLACE "(${line_of_bytes})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from the program icon; do not edit.
#include \"layouts/layouts.h\"

#include <iterator>

namespace tavmoor::layouts {
namespace {
constexpr std::uint8_t kIcon[${size}] = {
${bytes}
};
} // namespace

toolkit::IcoFile programIcon() { return {std::begin(kIcon), std::end(kIcon)}; }

} // namespace tavmoor::layouts
")
