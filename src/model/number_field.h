// What a number field of a scenario text file reads as: an optional sign and decimal digits
// that fit a signed 32-bit integer. The one rule for the reader and for the syntax tree.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace sb {

struct NumberField {
  enum class Outcome { kNumber, kNotANumber, kTooLarge };
  Outcome outcome = Outcome::kNotANumber;
  std::int32_t value = 0;
};

inline NumberField parse_number_field(std::string_view token) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  if (i == token.size()) return {};
  std::int64_t value = 0;
  for (; i < token.size(); ++i) {
    if (!digit(token[i])) return {};
    value = value * 10 + (token[i] - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
  }
  for (; i < token.size(); ++i) {
    if (!digit(token[i])) return {};
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return {NumberField::Outcome::kTooLarge, 0};
  }
  return {NumberField::Outcome::kNumber, static_cast<std::int32_t>(value)};
}

}  // namespace sb
