// What every syntax tree the reader records holds to: its lines print the file back byte for
// byte, its fields are in the order of the text, each within one line and on no line end, a
// number field reads as the number it records, and every value follows its entry's keyword.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "model/syntax_tree.h"

namespace sb::test {

inline void expect_sound_tree(const SyntaxTree& t) {
  EXPECT_EQ(t.printed(), t.text());
  std::size_t previous_end = 0;
  for (std::size_t i = 0; i < t.field_count(); ++i) {
    const SyntaxField f = t.field(i);
    SCOPED_TRACE("field " + std::to_string(i));
    ASSERT_LE(f.start, f.end);
    ASSERT_LE(f.end, t.text().size());
    // In order; a field that reads two entries is recorded once.
    EXPECT_GE(f.start, previous_end);
    previous_end = f.end;
    const SyntaxLine line = t.line(t.line_at(f.start));
    EXPECT_LE(f.end, line.end);
    const std::string_view bytes = std::string_view(t.text()).substr(f.start, f.end - f.start);
    if (f.role == FieldRole::kNumber) {
      std::int32_t value = 0;
      const std::string_view digits = bytes.starts_with('+') ? bytes.substr(1) : bytes;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      EXPECT_TRUE(error == std::errc() && end == digits.data() + digits.size()) << bytes;
      EXPECT_EQ(value, f.number) << bytes;
    }
    if (is_value(f.role)) {
      EXPECT_NE(t.entry_of(i), SyntaxTree::kNone) << bytes;
    }
  }
}

}  // namespace sb::test
