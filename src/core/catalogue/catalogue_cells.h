#pragma once
// How the catalogue's number cells read. Integers and decimals allow blanks
// around them and one sign ("+5", " -2.5\t"; not "+-5"); a decimal has "." as
// its point, an optional exponent, and must be a finite float. A speed list is a
// JSON array of numbers, each read as a double and kept as a float. The usual
// shapes are read on the spot, exactly as the general readers would read them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace tilefall::catalogue_cells {

bool ParseInt32(std::string_view cell, int32_t& out);
bool ParseDecimal(std::string_view cell, float& out);
// False for anything but an array of numbers (nested arrays and objects included).
bool ParseFloatList(std::string_view cell, std::vector<float>& out);

}  // namespace tilefall::catalogue_cells
