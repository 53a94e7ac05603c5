/*
 * Holds one scenario file's text with a compact index of its lines and of the fields a reader
 * found in it. set_text resets everything and splits the text into lines with line_end_length,
 * keeping each line's start and kind of line end so printed can rebuild the text. Fields are
 * appended through add_field and found by binary search over their starts, so they must arrive in
 * ascending start order. Each field keeps a 32-bit start, a 16-bit length (longer lengths go to a
 * side list) and its role, part and index packed in 16 bits. field unpacks a field and parses its
 * number on demand.
 */
#include "model/syntax_tree.h"

#include <algorithm>
#include <limits>

#include "model/line_ends.h"
#include "model/number_field.h"

namespace sb {
namespace {

// A field's role, part and index in 16 bits: 4, 2 and 5 of them.
std::uint16_t pack(FieldRole role, FilePart part, int index) {
  // An index above 31 is stored as 31. Example: role 3, part 1, index 2 packs to 3 | 16 | 128 =
  // 147.
  const auto i = static_cast<unsigned>(std::clamp(index, 0, 31));
  return static_cast<std::uint16_t>(static_cast<unsigned>(role) |
                                    (static_cast<unsigned>(part) << 4) | (i << 6));
}

}  // namespace

void SyntaxTree::set_text(std::string text) {
  text_ = std::move(text);
  line_starts_.clear();
  line_ends_.clear();
  starts_.clear();
  lengths_.clear();
  kinds_.clear();
  long_fields_.clear();
  complete_ = false;
  // Offsets are kept in 32 bits: a larger file is not recorded.
  closed_ = text_.size() >= kLargestText;
  // A text this large is closed at once, with no lines or fields, so close later returns early and
  // complete_ stays false.
  if (closed_) return;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text_.size();) {
    const std::size_t n = line_end_length(text_, i);
    if (n == 0) {
      ++i;
      continue;
    }
    line_starts_.push_back(static_cast<std::uint32_t>(start));
    // The line end is recorded separately so printed can restore it exactly.
    line_ends_.push_back(n == 2 ? LineEnd::kCrLf : text_[i] == '\n' ? LineEnd::kLf : LineEnd::kCr);
    i += n;
    start = i;
  }
  // This adds the last line when it has no line end, or one empty line for an empty text. "a\nb"
  // gives starts {0, 2} with ends {kLf, kNone}, while "a\n" gives a single line.
  if (start < text_.size() || line_starts_.empty()) {
    line_starts_.push_back(static_cast<std::uint32_t>(start));
    line_ends_.push_back(LineEnd::kNone);
  }
  line_starts_.shrink_to_fit();
  line_ends_.shrink_to_fit();
}

SyntaxLine SyntaxTree::line(std::size_t n) const {
  // Out of range gives an empty line at the end of the text.
  if (n >= line_count()) return {text_.size(), text_.size(), LineEnd::kNone};
  SyntaxLine l;
  l.start = line_starts_[n];
  l.line_end = line_ends_[n];
  const std::size_t next = n + 1 < line_count() ? line_starts_[n + 1] : text_.size();
  const std::size_t end_bytes = l.line_end == LineEnd::kCrLf   ? 2
                                : l.line_end == LineEnd::kNone ? 0
                                                               : 1;
  l.end = next - end_bytes;
  return l;
}

std::string_view SyntaxTree::line_text(std::size_t n) const {
  const SyntaxLine l = line(n);
  return std::string_view(text_).substr(l.start, l.end - l.start);
}

std::size_t SyntaxTree::line_at(std::size_t offset) const {
  if (line_starts_.empty()) return 0;
  const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  return it == line_starts_.begin() ? 0 : static_cast<std::size_t>(it - line_starts_.begin()) - 1;
}

std::string SyntaxTree::printed() const {
  std::string out;
  out.reserve(text_.size());
  for (std::size_t n = 0; n < line_count(); ++n) {
    out += line_text(n);
    switch (line(n).line_end) {
      case LineEnd::kCrLf:
        out += "\r\n";
        break;
      case LineEnd::kLf:
        out += '\n';
        break;
      case LineEnd::kCr:
        out += '\r';
        break;
      case LineEnd::kNone:
        break;
    }
  }
  return out;
}

SyntaxField SyntaxTree::field(std::size_t i) const {
  SyntaxField f;
  if (i >= field_count()) return f;
  f.start = starts_[i];
  f.end = end_of(i);
  const unsigned k = kinds_[i];
  f.role = static_cast<FieldRole>(k & 0xF);
  f.part = static_cast<FilePart>((k >> 4) & 0x3);
  f.index = static_cast<int>(k >> 6);
  if (f.role == FieldRole::kNumber) {
    // A field that is not a number, or is too large, reads as 0 here, since parse_number_field
    // gives value 0 then.
    f.number = parse_number_field(std::string_view(text_).substr(f.start, f.end - f.start)).value;
  }
  return f;
}

std::size_t SyntaxTree::end_of(std::size_t i) const {
  // Stored lengths saturate at kLongField, and the true length sits in long_fields_. That list is
  // sorted by field index because add_field appends in index order.
  if (lengths_[i] != kLongField) return starts_[i] + std::size_t{lengths_[i]};
  const auto it =
      std::lower_bound(long_fields_.begin(), long_fields_.end(), static_cast<std::uint32_t>(i),
                       [](const std::pair<std::uint32_t, std::uint32_t>& e, std::uint32_t k) {
                         return e.first < k;
                       });
  return starts_[i] + std::size_t{it != long_fields_.end() ? it->second : 0};
}

std::size_t SyntaxTree::first_field_from(std::size_t offset) const {
  // This finds the first field that starts at or after the offset.
  return static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), offset) -
                                  starts_.begin());
}

std::size_t SyntaxTree::field_at(std::size_t offset) const {
  // The last field that starts at or before the offset.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  if (it == starts_.begin()) return kNone;
  std::size_t i = static_cast<std::size_t>(it - starts_.begin()) - 1;
  // An offset equal to the field's end still counts as in it, as a cursor just after the field.
  return offset <= end_of(i) ? i : kNone;
}

bool is_value(FieldRole role) {
  return role == FieldRole::kNumber || role == FieldRole::kText || role == FieldRole::kBadValue;
}

std::size_t SyntaxTree::entry_of(std::size_t i) const {
  if (i >= field_count()) return kNone;
  const SyntaxField f = field(i);
  if (f.role == FieldRole::kKeyword) return i;
  // An entry's values follow its keyword field, numbered from 1.
  if (!is_value(f.role) || f.index < 1 || static_cast<std::size_t>(f.index) > i) return kNone;
  // Example: a value with index 3 at field 13 belongs to the keyword at field 10, if field 10 is
  // one.
  const std::size_t k = i - static_cast<std::size_t>(f.index);
  return field(k).role == FieldRole::kKeyword ? k : kNone;
}

std::size_t SyntaxTree::values_end(std::size_t keyword) const {
  std::size_t i = keyword + 1;
  int expected = 1;
  // This stops at the first field that is not the next value in the run 1, 2, 3…. For a keyword at
  // 10 with values at 11 and 12 and a keyword at 13, it returns 13.
  for (; i < field_count(); ++i, ++expected) {
    const SyntaxField f = field(i);
    if (!is_value(f.role) || f.index != expected) break;
  }
  return i;
}

FilePart SyntaxTree::part_at(std::size_t offset) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  if (it == starts_.begin()) return FilePart::kNone;
  // The part of the last field starting at or before the offset, even when the offset lies past
  // that field's end.
  return field(static_cast<std::size_t>(it - starts_.begin()) - 1).part;
}

void SyntaxTree::add_field(const SyntaxField& f) {
  const std::size_t length = f.end - f.start;
  if (length >= kLongField) {
    // The key is the index this field is about to take.
    long_fields_.emplace_back(static_cast<std::uint32_t>(starts_.size()),
                              static_cast<std::uint32_t>(length));
  }
  starts_.push_back(static_cast<std::uint32_t>(f.start));
  lengths_.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(length, kLongField)));
  kinds_.push_back(pack(f.role, f.part, f.index));
}

void SyntaxTree::set_last_role(FieldRole role) {
  if (kinds_.empty()) return;
  const SyntaxField f = field(last_field());
  // The field is re-packed so that its part and index are kept.
  kinds_.back() = pack(role, f.part, f.index);
}

void SyntaxTree::set_last_index(int index) {
  if (kinds_.empty()) return;
  const SyntaxField f = field(last_field());
  kinds_.back() = pack(f.role, f.part, index);
}

void SyntaxTree::set_last_part(FilePart part) {
  if (kinds_.empty()) return;
  const SyntaxField f = field(last_field());
  kinds_.back() = pack(f.role, part, f.index);
}

void SyntaxTree::drop_from(std::size_t offset) {
  const std::size_t keep = first_field_from(offset);
  starts_.resize(keep);
  lengths_.resize(keep);
  kinds_.resize(keep);
  while (!long_fields_.empty() && long_fields_.back().first >= keep) long_fields_.pop_back();
}

unsigned SyntaxTree::claim() {
  // Each call returns a new, larger number and makes it the owner.
  owner_ = ++next_reader_;
  return owner_;
}

void SyntaxTree::close(bool complete) {
  // Only the first close after set_text takes effect.
  if (closed_) return;
  closed_ = true;
  complete_ = complete;
  starts_.shrink_to_fit();
  lengths_.shrink_to_fit();
  kinds_.shrink_to_fit();
  long_fields_.shrink_to_fit();
}

std::size_t SyntaxTree::memory() const {
  // This counts the capacity of each buffer, not its size.
  return sizeof(*this) + file.capacity() + text_.capacity() +
         line_starts_.capacity() * sizeof(std::uint32_t) + line_ends_.capacity() * sizeof(LineEnd) +
         starts_.capacity() * sizeof(std::uint32_t) + lengths_.capacity() * sizeof(std::uint16_t) +
         kinds_.capacity() * sizeof(std::uint16_t) +
         long_fields_.capacity() * sizeof(std::pair<std::uint32_t, std::uint32_t>);
}

}  // namespace sb
